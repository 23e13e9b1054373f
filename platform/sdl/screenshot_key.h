// The screenshot key (F12) of the window: the game's 640x480 picture as a PNG in
// the screenshot folder, the same bytes a headless screenshot of that moment
// gives, and a short note over the picture saying where it went.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sdl/game_area.h"

namespace q {

class ScreenshotKey {
public:
    // F12 pressed (not a key repeat).
    static bool is_key(const SDL_Event& e);
    // Writes `image` (top-down 640x480 0xAARRGGBB words) into `folder` and shows
    // the note with the file's path, or the error.
    void take(const std::vector<uint32_t>& image, const std::string& folder);
    // Inside the ImGui frame: the note while it lasts.
    void draw(const GameArea& area);
    // The longest the main loop may wait before the note must be wiped.
    uint32_t clamp_wait(uint32_t timeout_ms) const;
    // True once after the note's time ran out: the window must be drawn again.
    bool take_wipe();
    const std::string& last_path() const { return path_; }

private:
    std::string note_;
    std::string path_;
    uint32_t until_ = 0;
    bool shown_ = false;
};

}  // namespace q
