// The game's animated cursor on SDL: one colour cursor per frame, switched as
// the steps' times pass; the system I-beam over edit fields; the system arrow
// when the game has no cursor.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/cursor_image.h"

namespace q {

class CursorPlayer {
public:
    CursorPlayer() = default;
    CursorPlayer(const CursorPlayer&) = delete;
    CursorPlayer& operator=(const CursorPlayer&) = delete;
    ~CursorPlayer() { clear(); }

    // Makes the cursors (copied); nullptr or frames SDL refuses leave the arrow.
    void set(const CursorAnimation* anim, uint32_t now_ms);
    // Main thread, every loop turn: the frame of this moment, or the I-beam.
    void tick(uint32_t now_ms, bool over_text);
    // How long until the next frame is due (for the main loop's wait); a large
    // number when nothing animates.
    uint32_t ms_to_next(uint32_t now_ms) const;
    bool animated() const { return !cursors_.empty(); }
    int step() const { return step_; }
    void clear();

private:
    void show(SDL_Cursor* c);

    std::vector<SDL_Cursor*> cursors_;  // by frame
    std::vector<CursorStep> steps_;
    int step_ = 0;
    uint32_t step_start_ = 0;
    uint32_t cycle_ms_ = 1;  // one round of all steps
    SDL_Cursor* ibeam_ = nullptr;
    SDL_Cursor* shown_ = nullptr;
};

}  // namespace q
