// The screenshots a headless run was asked for, taken when their time comes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "common/result.h"
#include "engine/shell/command_line.h"

namespace q {

class HeadlessWindow;
class HeadlessMoviePlayer;

class Screenshots {
public:
    explicit Screenshots(std::vector<ScreenshotRequest> requests);
    // Takes every screenshot due at `now` (all of them when `all`); fails on a write error.
    // A playing movie is brought to each screenshot's time first.
    Status take_due(uint32_t now, bool all, const HeadlessWindow& window, HeadlessMoviePlayer* movies);

private:
    std::vector<ScreenshotRequest> requests_;
    size_t next_ = 0;
};

}  // namespace q
