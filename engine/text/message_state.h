// State of the message window: the page being shown, the 100-page backlog with
// its two cell stores, the glyph planes, the choice menu's images, the window's
// position and what the renderer needs to redraw only what changed. Guarded by
// the engine lock.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/text/choice_screen.h"
#include "engine/text/glyph_cells.h"
#include "engine/text/glyph_planes.h"

namespace q {

constexpr uint32_t kBacklogPages = 100;
constexpr uint32_t kNameCellsPerPage = 40;
constexpr size_t kTextScratchBytes = 380;  // a message text after descrambling
constexpr size_t kNameScratchBytes = 76;   // a speaker name after descrambling
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBacklogShade = 204;    // backlog colours are scaled to 204/256
constexpr uint32_t kWaitCursorFrames = 8;
constexpr uint32_t kWaitCursorFrameMs = 100;

// The page geometry from the text block of the game data.
struct MessageGeometry {
    int lines = 0;           // L
    int chars = 0;           // N characters per line
    int glyph = 0;           // S
    int columns = 0;         // W = N + 1 full-width columns, the last one reserved
    int line_cells = 0;      // 2W
    int line_pitch = 0;      // S + 1
    uint32_t page_cells = 0; // L x 2W: the cells one page slot of the store holds
    int text_width = 0;      // W x S pixels
    int text_height = 0;     // L x (S + 1) pixels
};

// Where the page on screen (or the backlog page viewed) has its cells. Cell
// positions are indices into the cell stores.
struct PageView {
    uint32_t name_shown = 0;
    uint32_t name_start = 0, name_count = 0;  // name cells
    uint32_t name_width = 0;                  // pixels: S/2 x name cells
    uint32_t text_start = 0, text_end = 0;    // text cells
    uint32_t laid_out = 0;                    // cells rasterised into the text plane (relative)
    uint32_t revealed = 0;                    // cells visible (relative)
};

struct BacklogPage {
    uint32_t name_shown = 0;
    uint32_t name_start = 0, name_end = 0;
    uint32_t name_width = 0;
    uint32_t name_count = 0;
    uint32_t text_start = 0, text_end = 0;
};

struct Backlog {
    std::array<BacklogPage, kBacklogPages> pages{};
    uint32_t index = 0;       // the slot the next push writes
    uint32_t steps = 0;       // pages back from the current one while viewing
    PageView saved;           // the current page while the backlog is open
    uint32_t pushes = 0;      // pages pushed so far
    uint32_t open = 0;        // the player is viewing earlier pages
};

struct MessageState {
    uint32_t text_shown = 0;
    PageView page;
    uint32_t page_slot = 0;          // backlog slot whose cells the page uses
    uint32_t page_pushed = 0;        // the page is in the backlog already
    uint32_t waiting = 0;            // 0x03 / 0x04: the page waits for an advance
    uint32_t timed_wait = 0, timed_start = 0, timed_duration = 0;  // 0x04
    uint32_t reveal_time = 0;
    uint32_t text_colour = kWhite, default_colour = kWhite, base_colour = kWhite;
    uint32_t dialogue_closed = 0;
    uint32_t new_page_request = 0;
    uint32_t page_finished = 0;      // the last page was advanced or pushed: the next text starts a page
    uint32_t already_read = 0;
    uint32_t window_visible = 1;     // the player's Space toggle
    uint32_t window_enabled = 1;     // 0x115 / 0x116
    uint32_t erase_on_command = 0;   // 0x113 / 0x114
    uint32_t name_erase_request = 0, text_erase_request = 0;
    uint32_t no_wait = 0;            // 0x0B: message waits do not hold the context
    uint32_t erase_suppression = 0;  // 0x0B: an advance requests no erase
    uint32_t text_started = 0, text_start_time = 0;  // the page's first text
    uint32_t auto_advance_time = 0;
    uint32_t char_count = 0;         // characters of the page, for auto mode
    uint32_t stepwise = 0;           // the window is being redrawn in steps (holds the context)
    uint32_t instant_reveal = 0;     // after leaving the backlog
};

// The window's displacement from the layout (the player drags it) within the
// slide room of the window box.
struct WindowPlace {
    int32_t dx = 0, dy = 0;
};

// The player dragging the window with the left button.
struct WindowDrag {
    uint32_t dragging = 0;           // the window follows the cursor
    int32_t press_x = 0, press_y = 0;
    int32_t last_x = 0, last_y = 0;  // cursor position the window last moved to
};

struct ScreenRect {
    int32_t x = 0, y = 0, w = 0, h = 0;  // top-down screen coordinates
    bool empty() const { return w <= 0 || h <= 0; }
    bool operator==(const ScreenRect&) const = default;
};

// The choice menu as built when it opens: two stacked images of all item rows,
// plain (bar A) and highlighted (bar B), bottom-up like the frame.
struct ChoiceImages {
    std::vector<uint32_t> plain, lit;  // grow only
    GlyphPlane plane;                  // the item texts' coverage
    int32_t width = 0, height = 0;
    int32_t left = 0, top = 0;         // screen position at the layout's window place
    int32_t pitch = 0;                 // rows of one item
    uint32_t built = 0;
};

// What the frame shows of the message window and what must be drawn again.
struct MessageRender {
    uint32_t window_dirty = 0;        // text, cursor or window state changed
    uint32_t chrome_dirty = 1;        // background and pieces must be drawn again
    uint32_t window_on_frame = 0;
    ScreenRect window_rect;           // where the window was last drawn
    uint32_t choice_on_frame = 0;
    ScreenRect choice_rect;
    std::vector<uint32_t> saved;      // the window area after its background and pieces
    ScreenRect saved_rect;
    uint32_t saved_valid = 0;
    uint32_t saved_name_shown = 0, saved_name_width = 0;  // what the saved pieces show
    uint8_t saved_pressed = 0;
    uint32_t cursor_frame = 0;
    // The background's alpha, colour and a row of it, recomputed when the
    // settings change.
    uint32_t bg_alpha = 0, bg_colour = 0;
    std::array<uint32_t, 640> bg_row{};
    uint8_t bg_opacity_seen = 0xFF;
    uint32_t bg_colour_seen = 0xFFFFFFFFu;
    uint32_t draws = 0;               // window redraws, for tests and the dump
    // The last render revealed a character and more follow: the game thread
    // does not sleep at its next yield, so that the text keeps its speed.
    uint32_t reveal_continues = 0;
};

struct TextState {
    MessageGeometry geo;
    MessageState msg;
    Backlog backlog;
    std::vector<TextCell> text_cells;  // kBacklogPages x page_cells
    std::vector<TextCell> name_cells;  // kBacklogPages x kNameCellsPerPage
    GlyphPlane text_plane, name_plane;
    ChoiceImages choice;
    ChoiceScreen choice_screen;
    WindowPlace place;
    WindowDrag drag;
    MessageRender render;
    std::array<uint8_t, kTextScratchBytes> scratch{};  // descrambled text
    std::array<uint8_t, kNameScratchBytes> name_scratch{};
    uint32_t ready = 0;                // buffers exist
};

}  // namespace q
