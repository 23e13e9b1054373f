// The message-window renderer of the game thread's drawing step: the window
// (background, frame and name pieces, name box, text, wait cursor, backlog
// buttons) and the choice menu, redrawn only when they changed. The scene under
// them comes from the frame just composed, or else from the scene snapshot
// (the window's own background is kept after its first drawing, so a frame
// that only reveals text copies that back and blends the glyphs).
#pragma once
#include <array>

#include "engine/text/message_state.h"

namespace q {

struct Engine;
struct MessageRender;
struct TextState;

struct MessagePresent {
    // The window or the menu was drawn: a frame to present. `rect` then holds
    // every part of the frame the drawing wrote (what it restored from the
    // snapshot, the window's area, the menu's area), so that the frame can be
    // presented as those parts.
    bool whole = false;
    int rects = 0;  // without `whole`: the choice items whose highlight changed
    std::array<ScreenRect, 8> rect{};
};

// Draws what changed. `scene_composed`: the scene was composed into the frame
// in this drawing. When the frame would need the scene snapshot and it is not
// valid, asks for a full redraw and draws nothing this time.
MessagePresent render_message_layer(Engine& eng, bool scene_composed);

// The next drawing would leave the frame as it is: nothing of the window or
// the menu waits to be drawn, and the waiting cursor shows its current frame.
// (Input that changes them wakes the game thread; the cursor's next frame is
// at next_wait_cursor_frame_ms.)
bool message_layer_still(const Engine& eng);
// When, after tick time `now`, the waiting cursor shows its next frame.
uint32_t next_wait_cursor_frame_ms(uint32_t now);
// A page waits in a shown window with the backlog closed: its cursor moves.
bool wait_cursor_animates(const Engine& eng);

// Presents the rectangles of a highlight-only change (not counted as a frame).
void present_message_rects(Engine& eng, const MessagePresent& p);

// Marks everything of the window for drawing again (settings, a new font).
void invalidate_message_window(TextState& t);

// The frame under the window changed (layers cleared, presentation switched):
// the saved background no longer shows what is on screen.
void forget_saved_window(MessageRender& r);

}  // namespace q
