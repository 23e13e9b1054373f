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

// What an error made by error_at(where, problem) says without its place, for
// a caller that names the place itself.
inline std::string problem_without_place(const Error& e, const std::string& where) {
    const std::string& m = e.message;
    if (!where.empty() && m.size() > where.size() + 2 && m.compare(0, where.size(), where) == 0 &&
        m.compare(where.size(), 2, ": ") == 0)
        return m.substr(where.size() + 2);
    return m;
}

// The same for a Status: ok stays ok.
inline Status problem_without_place(const Status& s, const std::string& where) {
    if (s) return {};
    return Error{problem_without_place(s.error(), where)};
}

// Returns the error of a Result or Status from the function it is in (whose
// own Result or Status takes it), and goes on when it holds none. C++ has no
// operator for an early return, so this is a macro.
#define Q_TRY(expression)                                         \
    do {                                                          \
        if (auto q_try_result_ = (expression); !q_try_result_)   \
            return q_try_result_.error();                         \
    } while (false)

}  // namespace q
