/*
 * Sorts the requests by time once, then walks them with an index that only moves forward, so each
 * is tried at most once.
 */
#include "frontend/headless/screenshots.h"

#include <algorithm>

#include "platform/headless/headless_movie_player.h"
#include "platform/headless/headless_window.h"

namespace q {

Screenshots::Screenshots(std::vector<ScreenshotRequest> requests) : requests_(std::move(requests)) {
    // Stable, so requests for the same millisecond keep the order they were given in.
    std::stable_sort(requests_.begin(), requests_.end(),
                     [](const ScreenshotRequest& a, const ScreenshotRequest& b) { return a.ms < b.ms; });
}

Status Screenshots::take_due(uint32_t now, bool all, const HeadlessWindow& window, HeadlessMoviePlayer* movies) {
    while (next_ < requests_.size() && (all || requests_[next_].ms <= now)) {
        // Advances before saving, so a failed request isn't retried.
        const ScreenshotRequest& r = requests_[next_++];
        if (movies) movies->catch_up(r.ms);
        if (Status saved = window.save_screenshot(r.file); !saved) return saved;
    }
    return {};
}

}  // namespace q
