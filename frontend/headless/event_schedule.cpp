/*
 * Walks the sorted entries with an index that only moves forward, so each is delivered once, even
 * when time jumps past several.
 */
#include "frontend/headless/event_schedule.h"

namespace q {

size_t EventSchedule::deliver_due(uint32_t now_ms, HeadlessWindow& window, AnswerQueue& answers,
                                  const std::function<void(const TimedEntry&)>& other) {
    size_t delivered = 0;
    // Stops at the first later entry, which is why the entries must be sorted.
    for (; next_ < entries_.size() && entries_[next_].ms <= now_ms; ++next_, ++delivered) {
        const TimedEntry& e = entries_[next_];
        switch (e.kind) {
            case TimedKind::Input: window.push_event(e.event); break;
            case TimedKind::Answer: answers.push(e.text); break;
            case TimedKind::Other:
                if (other) other(e);
                break;
        }
    }
    return delivered;
}

}  // namespace q
