// Hands the entries of an events file to the headless window and the answer queue
// as virtual time reaches them.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "frontend/headless/events_file.h"
#include "platform/headless/answer_queue.h"
#include "platform/headless/headless_window.h"

namespace q {

class EventSchedule {
public:
    // `entries` sorted by time, as parse_events_text gives them.
    explicit EventSchedule(std::vector<TimedEntry> entries) : entries_(std::move(entries)) {}

    // Delivers every entry due at `now_ms`: input to the window, answers to the
    // queue, other verbs to `other` (skipped when it is empty). Returns how many.
    size_t deliver_due(uint32_t now_ms, HeadlessWindow& window, AnswerQueue& answers,
                       const std::function<void(const TimedEntry&)>& other = {});

    bool done() const { return next_ >= entries_.size(); }
    // Time of the next entry; only meaningful when !done().
    uint32_t next_ms() const { return done() ? 0 : entries_[next_].ms; }

private:
    std::vector<TimedEntry> entries_;
    size_t next_ = 0;
};

}  // namespace q
