/*
 * Turns an animation's frames into SDL cursors and picks the one to show from the time passed.
 * set() builds the cursors and starts the first step; tick() then moves step_ and step_start_ on,
 * and ms_to_next() reads them without changing them. Every switch to an animation frame or the
 * I-beam goes through show(), which skips SDL when that cursor is already up.
 */
#include "platform/sdl/cursor_player.h"

#include <limits>

namespace q {

void CursorPlayer::clear() {
    // The arrow goes up first, so the cursors freed below are no longer in use.
    if (shown_) SDL_SetCursor(SDL_GetDefaultCursor());
    for (SDL_Cursor* c : cursors_) SDL_FreeCursor(c);
    cursors_.clear();
    steps_.clear();
    if (ibeam_) SDL_FreeCursor(ibeam_);
    ibeam_ = nullptr;
    shown_ = nullptr;
}

void CursorPlayer::set(const CursorAnimation* anim, uint32_t now_ms) {
    clear();
    if (!anim || anim->frames.empty() || anim->steps.empty()) return;
    for (const CursorFrame& f : anim->frames) {
        // The surface borrows the frame's pixels; SDL copies them into the cursor, so the surface
        // can go at once.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(f.argb.data()), f.width, f.height, 32,
                                                            f.width * 4, SDL_PIXELFORMAT_ARGB8888);
        SDL_Cursor* c = s ? SDL_CreateColorCursor(s, f.hot_x, f.hot_y) : nullptr;
        if (s) SDL_FreeSurface(s);
        // One refused frame drops them all, since steps pick cursors by frame number and a gap
        // would shift the rest.
        if (!c) {
            clear();
            return;
        }
        cursors_.push_back(c);
    }
    steps_ = anim->steps;
    cycle_ms_ = 0;
    for (const CursorStep& st : steps_) cycle_ms_ += st.duration_ms ? st.duration_ms : 1;
    // At least 1 ms a step keeps the division by cycle_ms_ valid and lets the loop in tick()
    // finish.
    for (CursorStep& st : steps_) st.duration_ms = st.duration_ms ? st.duration_ms : 1;
    step_ = 0;
    step_start_ = now_ms;
    show(cursors_[steps_[0].frame]);
}

void CursorPlayer::show(SDL_Cursor* c) {
    if (c == shown_ || !c) return;
    SDL_SetCursor(c);
    shown_ = c;
}

void CursorPlayer::tick(uint32_t now_ms, bool over_text) {
    if (over_text && !ibeam_) ibeam_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_IBEAM);
    if (cursors_.empty()) {
        show(over_text && ibeam_ ? ibeam_ : SDL_GetDefaultCursor());
        return;
    }
    // Whole steps that have passed since the current one began (a long pause
    // moves on by as many steps, as the clock says; whole rounds first).
    if (now_ms - step_start_ >= cycle_ms_) step_start_ += (now_ms - step_start_) / cycle_ms_ * cycle_ms_;
    // With steps of 100 and 50 ms begun at 1000, time 1420 first skips two rounds to 1300, then
    // passes step 0 and stops 20 ms into step 1.
    while (now_ms - step_start_ >= steps_[size_t(step_)].duration_ms) {
        step_start_ += steps_[size_t(step_)].duration_ms;
        step_ = (step_ + 1) % int(steps_.size());
    }
    show(over_text && ibeam_ ? ibeam_ : cursors_[steps_[size_t(step_)].frame]);
}

uint32_t CursorPlayer::ms_to_next(uint32_t now_ms) const {
    // A single step never changes the picture, so there is nothing to wake up for.
    if (cursors_.empty() || steps_.size() < 2) return std::numeric_limits<uint32_t>::max();
    const uint32_t passed = now_ms - step_start_;
    const uint32_t d = steps_[size_t(step_)].duration_ms;
    return passed >= d ? 0 : d - passed;
}

}  // namespace q
