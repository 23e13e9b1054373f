// State of the message window: the page being shown, the 100-page backlog with
// its two cell stores, the glyph planes, the choice menu's images, the window's
// position and what the renderer needs to redraw only what changed. Guarded by
// the engine lock.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "common/screen_size.h"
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
    bool name_shown = false;
    uint32_t name_start = 0, name_count = 0;  // name cells
    uint32_t name_width = 0;                  // pixels: S/2 x name cells
    uint32_t text_start = 0, text_end = 0;    // text cells
    uint32_t laid_out = 0;                    // cells rasterised into the text plane (relative)
    uint32_t revealed = 0;                    // cells visible (relative)
};

struct BacklogPage {
    bool name_shown = false;
    uint32_t name_start = 0, name_end = 0;
    uint32_t name_width = 0;
    uint32_t name_count = 0;
    uint32_t text_start = 0, text_end = 0;
};

struct Backlog {
    std::array<BacklogPage, kBacklogPages> pages{};
    uint32_t steps = 0;       // pages back from the current one while viewing
    PageView saved;           // the current page while the backlog is open
    uint32_t pushes = 0;      // pages pushed so far (the next slot and the wrap follow from it)
    bool open = false;        // the player is viewing earlier pages
};

struct MessageState {
    bool text_shown = false;
    PageView page;
    uint32_t page_slot = 0;          // backlog slot whose cells the page uses
    bool page_pushed = false;        // the page is in the backlog already
    bool waiting = false;            // 0x03 / 0x04: the page waits for an advance
    bool timed_wait = false;         // 0x04, with its start and duration
    uint32_t timed_start = 0, timed_duration = 0;
    uint32_t reveal_time = 0;
    uint32_t text_colour = kWhite, default_colour = kWhite, base_colour = kWhite;
    bool dialogue_closed = false;
    bool new_page_request = false;
    bool page_finished = false;      // the last page was advanced or pushed: the next text starts a page
    bool already_read = false;
    bool window_visible = true;      // the player's Space toggle
    bool window_enabled = true;      // 0x115 / 0x116
    bool erase_on_command = false;   // 0x113 / 0x114
    bool name_erase_request = false, text_erase_request = false;
    bool no_wait = false;            // 0x0B: message waits do not hold the context
    bool erase_suppression = false;  // 0x0B: an advance requests no erase
    bool text_started = false;       // the page's first text, and when it came
    uint32_t text_start_time = 0;
    uint32_t auto_advance_time = 0;
    uint32_t char_count = 0;         // characters of the page, for auto mode
    bool stepwise = false;           // the window is being redrawn in steps (holds the context)
    bool instant_reveal = false;     // after leaving the backlog
};

// The window's displacement from the layout (the player drags it) within the
// slide room of the window box.
struct WindowPlace {
    int32_t dx = 0, dy = 0;
};

// The player dragging the window with the left button.
struct WindowDrag {
    bool dragging = false;           // the window follows the cursor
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
    bool built = false;
};

// What the frame shows of the message window and what must be drawn again.
struct MessageRender {
    bool window_dirty = false;        // text, cursor or window state changed
    bool chrome_dirty = true;         // background and pieces must be drawn again
    bool window_on_frame = false;
    ScreenRect window_rect;           // where the window was last drawn
    bool choice_on_frame = false;
    ScreenRect choice_rect;
    std::vector<uint32_t> saved;      // the window area after its background and pieces
    ScreenRect saved_rect;
    bool saved_valid = false;
    bool saved_name_shown = false;    // what the saved pieces show
    uint32_t saved_name_width = 0;
    uint8_t saved_pressed = 0;
    uint32_t cursor_frame = 0;
    // The background's alpha, colour and a row of it, recomputed when the
    // settings change.
    uint32_t bg_alpha = 0, bg_colour = 0;
    std::array<uint32_t, kScreenWidth> bg_row{};  // no window is wider than the screen
    uint8_t bg_opacity_seen = 0xFF;
    uint32_t bg_colour_seen = 0xFFFFFFFFu;
    uint32_t draws = 0;               // window redraws, for tests and the dump
    // The last render revealed a character and more follow: the game thread
    // does not sleep at its next yield, so that the text keeps its speed.
    bool reveal_continues = false;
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
    bool ready = false;                // buffers exist
};

}  // namespace q
