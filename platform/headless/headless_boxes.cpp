/*
 * Answers message boxes without a user: show() takes the next scripted word, if there is one, and
 * matches it to a button, or falls back to a default button. The private helpers run with mutex_
 * already held by show(), and share the memory of the last unanswered box and of the first
 * failure. Once a failure is recorded, unanswered boxes get their last button. failed() reads an
 * atomic flag, so polling it takes no lock.
 */
#include "platform/headless/headless_boxes.h"

namespace q {
namespace {

BoxAnswer first_button(BoxButtons buttons) { return buttons == BoxButtons::YesNo ? BoxAnswer::Yes : BoxAnswer::Ok; }
BoxAnswer last_button(BoxButtons buttons) { return buttons == BoxButtons::YesNo ? BoxAnswer::No : BoxAnswer::Ok; }

// The scripted word as an answer of this box; false when the box has no such button.
bool answer_for(const std::string& word, BoxButtons buttons, BoxAnswer& out) {
    if (buttons == BoxButtons::Ok && word == "ok") { out = BoxAnswer::Ok; return true; }
    if (buttons == BoxButtons::YesNo && word == "yes") { out = BoxAnswer::Yes; return true; }
    if (buttons == BoxButtons::YesNo && word == "no") { out = BoxAnswer::No; return true; }
    return false;
}

std::string describe(std::string_view caption, std::string_view text) {
    return "message box \"" + std::string(caption) + "\": \"" + std::string(text) + "\"";
}

}  // namespace

const char* box_answer_name(BoxAnswer answer) {
    switch (answer) {
        case BoxAnswer::Ok: return "ok";
        case BoxAnswer::Yes: return "yes";
        case BoxAnswer::No: return "no";
    }
    return "ok";
}

BoxAnswer HeadlessBoxes::show(std::string_view caption, std::string_view text, BoxButtons buttons) {
    std::optional<std::string> word = answers_.take();
    std::lock_guard<std::mutex> lock(mutex_);
    BoxAnswer answer = word ? scripted(*word, caption, text, buttons) : unanswered(caption, text, buttons);
    log_.push_back(BoxRecord{std::string(caption), std::string(text), box_answer_name(answer)});
    return answer;
}

BoxAnswer HeadlessBoxes::scripted(const std::string& word, std::string_view caption, std::string_view text,
                                  BoxButtons buttons) {
    // A scripted word, even one that fits no button, breaks the chain of unanswered showings that
    // unanswered() looks for.
    last_unanswered_ = false;
    BoxAnswer answer;
    if (answer_for(word, buttons, answer)) return answer;
    fail("the scripted answer \"" + word + "\" is not a button of the " + describe(caption, text));
    return last_button(buttons);
}

BoxAnswer HeadlessBoxes::unanswered(std::string_view caption, std::string_view text, BoxButtons buttons) {
    // Must be worked out before the three fields below are overwritten. A yes/no box shown twice
    // in a row unanswered gives Yes, then No and a failure; a different unanswered box in between
    // starts the count afresh.
    bool again = last_unanswered_ && last_caption_ == caption && last_text_ == text;
    last_unanswered_ = true;
    last_caption_.assign(caption);
    last_text_.assign(text);
    if (!again && failure_.empty()) return first_button(buttons);
    if (again) fail("the " + describe(caption, text) + " came back with no scripted answer");
    return last_button(buttons);
}

void HeadlessBoxes::fail(std::string message) {
    // Keeps the first reason only. The text is stored before the flag is raised, so a caller that
    // sees failed() true finds the reason in failure().
    if (failure_.empty()) failure_ = std::move(message);
    failed_.store(true, std::memory_order_release);
}

bool HeadlessBoxes::failed() const { return failed_.load(std::memory_order_acquire); }

std::string HeadlessBoxes::failure() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return failure_;
}

std::vector<BoxRecord> HeadlessBoxes::log() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return log_;
}

}  // namespace q
