// Message boxes of a headless run: answered from the scripted answers, or with
// their first button; every box is logged for the state dump.
#pragma once
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "platform/headless/answer_queue.h"
#include "platform/message_box.h"

namespace q {

struct BoxRecord {
    std::string caption;  // UTF-8
    std::string text;     // UTF-8
    std::string answer;   // "ok", "yes" or "no"
};

class HeadlessBoxes final : public MessageBoxes {
public:
    explicit HeadlessBoxes(AnswerQueue& answers) : answers_(answers) {}

    // A box without a scripted answer gets its first button. When the same box
    // comes back unanswered right after an unanswered showing, the run has failed
    // (the program is looping on a question nobody answers): the box then gets
    // its last button so that the program can wind down, and failed() is set.
    // A scripted answer that is not one of the box's buttons also fails the run.
    BoxAnswer show(std::string_view caption, std::string_view text, BoxButtons buttons) override;

    bool failed() const;
    std::string failure() const;  // why, naming the box
    std::vector<BoxRecord> log() const;

private:
    BoxAnswer unanswered(std::string_view caption, std::string_view text, BoxButtons buttons);
    BoxAnswer scripted(const std::string& word, std::string_view caption, std::string_view text, BoxButtons buttons);
    void fail(std::string message);

    AnswerQueue& answers_;
    mutable std::mutex mutex_;
    std::vector<BoxRecord> log_;
    bool last_unanswered_ = false;
    std::string last_caption_, last_text_;
    std::string failure_;
    std::atomic<bool> failed_{false};  // failure_ is set; read by the driver every turn
};

const char* box_answer_name(BoxAnswer answer);

}  // namespace q
