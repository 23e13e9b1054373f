// State of the script's flow side that the context record does not carry:
// click-position waits and mouse tracking per context, the choice menu, the
// expression work buffers, the read flags of the current scenario and the
// random generator.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/text/choice_screen.h"

namespace q {

constexpr int kChoiceItemBytes = 80;  // 79 bytes of text and the terminator

// Mouse buttons as the click-position wait and mouse tracking report them.
enum MouseButton : uint8_t { kMouseLeft = 1, kMouseRight = 2 };

// Indices into ContextFlow::tracking_vars.
enum TrackingVar : uint8_t {
    kTrackX, kTrackY, kTrackButtons,
    kTrackPressX, kTrackPressY, kTrackPressKind,
    kTrackReleaseX, kTrackReleaseY, kTrackReleaseKind,
};

struct ContextFlow {
    // Click-position wait (0x48); the wait flag itself is ScriptContext::click_position_wait.
    uint8_t click_state = 0;                 // 0 none, 1 left pressed, 2 right pressed
    int32_t press_x = 0, press_y = 0;
    std::array<uint16_t, 3> click_vars{};    // x, y, button
    // Mouse tracking (0x4A); the switch is ScriptContext::tracking.
    std::array<uint16_t, 9> tracking_vars{};
};

struct ChoiceMenu {
    bool open = false;
    uint8_t count = 0;
    uint8_t width = 0;                       // middle pieces of each item bar
    std::array<std::array<char, kChoiceItemBytes>, kChoiceMaxItems> items{};
    uint8_t highlighted = kNoChoiceItem;     // item under the cursor
    uint8_t shown = kNoChoiceItem;           // highlight currently drawn
    bool pressed = false;
    uint8_t pressed_item = kNoChoiceItem;
    // The keyboard's (or gamepad's) highlight, kept until the pointer moves
    // away from where it was when the key moved it.
    uint8_t key_item = kNoChoiceItem;
    int32_t key_cursor_x = 0, key_cursor_y = 0;
    // Where it lies on screen and what must be drawn again: TextState::choice_screen.
    // Sounds: channels 8 and 9 alternate; the last request is kept for the sound side.
    uint8_t last_channel = 9;
    uint32_t hover_sounds = 0, select_sounds = 0;
};

// One token of a conditional expression, decoded from its 5 bytes.
struct ExprToken {
    uint8_t type = 0;
    int32_t value = 0;
};

// The two work buffers of 0x40: grow-only, released by 0x110.
struct ExpressionBuffers {
    std::vector<ExprToken> tokens;   // the list being reduced
    std::vector<ExprToken> group;    // the group being evaluated
};

struct ReadFlagState {
    std::vector<uint8_t> bits;       // read-flag bytes of the main context's scenario
    bool already_read = false;       // the last marked message had been read before
};

struct FlowState {
    std::array<ContextFlow, 2> contexts{};
    ChoiceMenu choice;
    ExpressionBuffers expr;
    ReadFlagState read_flags;
    uint32_t random_state = 0;
};

}  // namespace q
