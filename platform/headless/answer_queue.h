// Scripted answers for the message boxes and dialogs of a headless run, in the
// order the driver delivers them: "ok", "yes", "no" or a dialog button's text.
#pragma once
#include <deque>
#include <mutex>
#include <optional>
#include <string>

namespace q {

class AnswerQueue {
public:
    void push(std::string answer) {
        std::lock_guard<std::mutex> lock(mutex_);
        answers_.push_back(std::move(answer));
    }
    // Takes the oldest answer; nullopt when none waits.
    std::optional<std::string> take() {
        std::lock_guard<std::mutex> lock(mutex_);
        if (answers_.empty()) return std::nullopt;
        std::string a = std::move(answers_.front());
        answers_.pop_front();
        return a;
    }
    // The oldest answer without taking it.
    std::optional<std::string> peek() const {
        std::lock_guard<std::mutex> lock(mutex_);
        if (answers_.empty()) return std::nullopt;
        return answers_.front();
    }
    bool empty() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return answers_.empty();
    }

private:
    mutable std::mutex mutex_;
    std::deque<std::string> answers_;
};

}  // namespace q
