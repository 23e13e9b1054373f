// The one result type of operations that can fail: a value, or an error that
// carries the message a person reads ("FILE: problem"). No exceptions.
#pragma once
#include <string>
#include <utility>
#include <variant>

namespace q {

struct Error {
    std::string message;
};

// Builds the usual message: the file (or thing) first, then what is wrong with it.
inline Error error_at(const std::string& where, const std::string& problem) {
    return Error{where.empty() ? problem : where + ": " + problem};
}

template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : v_(std::move(value)) {}
    Result(Error error) : v_(std::move(error)) {}

    bool ok() const { return v_.index() == 0; }
    explicit operator bool() const { return ok(); }
    T& value() & { return std::get<0>(v_); }
    const T& value() const& { return std::get<0>(v_); }
    T&& value() && { return std::get<0>(std::move(v_)); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() { return value(); }
    const Error& error() const { return std::get<1>(v_); }
    const std::string& message() const { return error().message; }

    // True when it holds exactly this value.
    friend bool operator==(const Result& r, const T& v) { return r.ok() && r.value() == v; }

private:
    std::variant<T, Error> v_;
};

template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error) : failed_(true), error_(std::move(error)) {}

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const Error& error() const { return error_; }
    const std::string& message() const { return error_.message; }

private:
    bool failed_ = false;
    Error error_;
};

using Status = Result<void>;

}  // namespace q
