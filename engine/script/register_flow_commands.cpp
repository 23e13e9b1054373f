// Control flow, waits, the mouse and the choice menu.
#include <array>

#include "engine/graphics/layer_ops.h"
#include "engine/script/choice.h"
#include "engine/script/command_groups.h"
#include "engine/script/control_flow.h"
#include "engine/script/handler_helpers.h"
#include "engine/script/operands.h"
#include "engine/script/waits.h"
#include "engine/engine.h"

namespace q {
namespace {

// Raises the flag on the running context only; the other context is not made to wait.
void click_wait(Engine& eng) {
    current_context(eng).click_wait = true;
    set_present(eng);
}

template <bool ClickProof>
void timed_wait_a(Engine& eng) {
    uint32_t ms = read_dword(eng);
    if (!stopped(eng)) start_wait_a(eng, running_context(eng), ms, ClickProof);
    set_present(eng);
}

// Reads the same operand as timed_wait_a but starts the other wait and closes with toggle_present.
template <bool ClickProof>
void timed_wait_b(Engine& eng) {
    uint32_t ms = read_dword(eng);
    if (!stopped(eng)) start_wait_b(eng, running_context(eng), ms, ClickProof);
    toggle_present(eng);
}

void effect_no_wait(Engine& eng) {
    uint8_t on = read_byte(eng);
    // Without this read the position would stay on the second operand, which would then be taken
    // for the next command.
    read_byte(eng);  // read and not used
    if (!stopped(eng)) {
        ScriptContext& c = current_context(eng);
        // Worked out before the assignment overwrites the old value. Only a change from exactly 1
        // to 0 counts; from 2 to 0 completes no layers.
        bool leaving = c.effect_no_wait == 1 && on == 0;
        c.effect_no_wait = on;
        if (leaving) complete_all_layers(eng.gfx);  // what it did not wait for ends now
    }
    set_present(eng);
}

// Items beyond the tenth are consumed and dropped; each item keeps 79 bytes.
void choice(Engine& eng) {
    set_present(eng);
    uint8_t count = read_raw8(eng);
    uint8_t width = read_raw8(eng);
    ChoiceMenu& menu = eng.script.flow.choice;
    // Another context still reads every item, so that its position moves past them, but leaves the
    // menu alone.
    bool opens = running_context(eng) == kMainContext;  // the menu belongs to the main context
    std::array<char, kChoiceItemBytes> text{};
    for (int i = 0; i < count && !stopped(eng); ++i) {
        size_t n = read_string_into(eng, text.data(), text.size());
        if (opens) set_choice_item(menu, i, text.data(), n);
    }
    // A list cut short by the end of the script may have stored items, but the menu does not open.
    if (opens && !stopped(eng)) open_choice_menu(eng, count, width);
}

void jump(Engine& eng) {
    uint32_t target = read_raw32(eng);
    // The target is an absolute position that replaces the one just moved by the read. It is not
    // checked here; the next read checks it against the script's end.
    if (!stopped(eng)) current_context(eng).position = target;
    toggle_present(eng);
}

void call(Engine& eng) {
    uint32_t target = read_raw32(eng);
    ScriptContext& c = current_context(eng);
    if (!stopped(eng)) {
        // The target has been read already, so the saved position lies behind it: with the operand
        // at 102, 106 is pushed. Pushing before the read would make the return land on the
        // operand.
        push_call(c, c.position);
        c.position = target;
    }
    toggle_present(eng);
}

void return_command(Engine& eng) {
    ScriptContext& c = current_context(eng);
    c.position = pop_call(c);
    toggle_present(eng);
}

void timer_start(Engine& eng) {
    current_context(eng).timer_start = eng.game.tick_time;
    toggle_present(eng);
}

void timer_advance(Engine& eng) {
    uint32_t ms = read_dword(eng);
    // Moving the start back makes the timer look older: at tick 6000, a start of 5000 less 300
    // gives 1300 elapsed instead of 1000.
    if (!stopped(eng)) current_context(eng).timer_start -= ms;
    toggle_present(eng);
}

// The three operands are raw variable numbers, not values. When this returns false, v may be
// partly zeros and must not be used.
bool read_three_vars(Engine& eng, std::array<uint16_t, 3>& v) {
    for (uint16_t& i : v) i = read_raw16(eng);
    return !stopped(eng);
}

void click_position_wait(Engine& eng) {
    std::array<uint16_t, 3> v{};
    if (read_three_vars(eng, v)) start_click_position_wait(eng, running_context(eng), v[0], v[1], v[2]);
    toggle_present(eng);
}

void sample_mouse_command(Engine& eng) {
    std::array<uint16_t, 3> v{};
    if (read_three_vars(eng, v)) sample_mouse(eng, running_context(eng), v[0], v[1], v[2]);
    toggle_present(eng);
}

void start_tracking(Engine& eng) {
    std::array<uint16_t, 9> v{};
    // Nine untagged words, 18 bytes in all, are read before tracking starts.
    for (uint16_t& i : v) i = read_raw16(eng);
    if (!stopped(eng)) start_mouse_tracking(eng, running_context(eng), v);
    toggle_present(eng);
}

void stop_tracking(Engine& eng) {
    stop_mouse_tracking(eng, running_context(eng));
    toggle_present(eng);
}

}  // namespace

void register_flow_commands(OpcodeTable& table) {
    auto& h = table.handlers;
    h[0x06] = click_wait;
    h[0x08] = timed_wait_a<true>;
    h[0x09] = timed_wait_a<false>;
    h[0x0A] = effect_no_wait;
    h[0x28] = choice;
    h[0x30] = jump;
    h[0x31] = call;
    h[0x32] = return_command;
    h[0x38] = timer_start;
    h[0x39] = timed_wait_b<true>;
    h[0x3A] = timed_wait_b<false>;
    h[0x3C] = timer_advance;
    h[0x48] = click_position_wait;
    h[0x49] = sample_mouse_command;
    h[0x4A] = start_tracking;
    h[0x4B] = stop_tracking;
}

}  // namespace q
