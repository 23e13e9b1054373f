// Keys: Enter, Space, Esc, Home, End, Page Up, Page Down and Ctrl act through
// the pending key action; Alt and F4 are the system keys (Alt+F4 closes).
#include <mutex>

#include "engine/dialogs/dialog_flow.h"
#include "engine/engine.h"
#include "engine/session/play_modes.h"
#include "engine/session/close_request.h"
#include "engine/shell/input.h"
#include "engine/shell/input_parts.h"
#include "engine/shell/backlog_view.h"
#include "engine/script/choice.h"
#include "engine/script/flow_input.h"
#include "engine/shell/save_menu_items.h"
#include "engine/text/message_switches.h"
#include "engine/text/window_drag.h"

namespace q {
namespace {

KeyAction action_of(Key key) {
    switch (key) {
        case Key::Enter: return KeyAction::Enter;
        case Key::Space: return KeyAction::Space;
        case Key::Esc: return KeyAction::Esc;
        case Key::Home: return KeyAction::Home;
        case Key::End: return KeyAction::End;
        case Key::PageUp: return KeyAction::PageUp;
        case Key::PageDown: return KeyAction::PageDown;
        default: return KeyAction::None;
    }
}

// Whether the state at the press lets this key arm its action. The release does not ask again: it
// only checks that the action is still pending, so run_action has to cope with whatever changed in
// between.
bool may_arm(const Engine& eng, KeyAction a) {
    const MessageState& m = eng.text.msg;
    switch (a) {
        case KeyAction::Enter: return m.window_visible;
        case KeyAction::Space: return m.text_shown;
        case KeyAction::Esc:
        case KeyAction::End: return true;
        case KeyAction::Home:
            return !in_title_scenario(eng) && !secondary_running(eng.script) && !eng.gfx.system_layer_active &&
                   !eng.save.load_pending && !eng.save.closing;
        case KeyAction::PageUp:
        case KeyAction::PageDown: return m.window_visible && (m.waiting || eng.script.flow.choice.open);
        case KeyAction::None: return false;
    }
    return false;
}

// Esc (outside the title) and Home end the skip modes and ask whether to
// return to the title.
void run_action(Engine& eng, KeyAction a) {
    // Read once, before a branch below can show or hide the window.
    const bool hidden = window_hidden_with_text(eng);
    switch (a) {
        case KeyAction::Enter:
            // One release does one thing: close the backlog, else bring back the hidden window,
            // else pick from the choice menu. The text advances only when choice_key_pick returns
            // false.
            if (eng.text.backlog.open) close_backlog(eng);
            else if (hidden) show_message_window(eng);
            else if (!choice_key_pick(eng)) advance_or_click(eng);
            break;
        case KeyAction::Space:
            if (eng.text.msg.window_visible) hide_message_window(eng);
            else show_message_window(eng);
            break;
        case KeyAction::Esc:
            if (hidden) show_message_window(eng);
            else if (eng.text.backlog.open) close_backlog(eng);
            else if (!in_title_scenario(eng)) {
                stop_skip(eng.session);
                confirm_return_to_title(eng);
            }
            break;
        case KeyAction::Home:
            // key_press has already called stop_menu_skip for this key, so held skip is the mode
            // left to end here.
            stop_held_skip(eng.session);
            confirm_return_to_title(eng);
            break;
        case KeyAction::End: request_close(eng.session, CloseKind::Confirm); break;
        // With a choice menu open they move its highlight (so do the arrow keys and the pad's up and down).
        case KeyAction::PageUp:
            // The choice menu is offered the key first; a page is turned only when choice_key_move
            // returns false.
            if (!choice_key_move(eng, -1)) view_earlier_page(eng);
            break;
        case KeyAction::PageDown:
            if (!choice_key_move(eng, +1)) view_later_page(eng);
            break;
        case KeyAction::None: break;
    }
}

void set_held(Engine& eng, Key key, uint32_t down) {
    eng.input.held_keys[size_t(key)] = down;
}

void ctrl_press(Engine& eng, bool others) {
    const SessionState& s = eng.session;
    // Ctrl pressed while something else is held gets its flag but starts no skip, and the other
    // input's release does not start it later.
    if (!others && !window_hidden_with_text(eng) && !eng.text.backlog.open && !secondary_running(eng.script) &&
        s.skip_allowed)
        start_held_skip(eng.session);
}

// The system keys: Alt (its full-screen pop-up menu comes with full screen)
// and Alt+F4, which posts the close.
void system_key(Engine& eng, Key key, bool down) {
    eng.input.held_keys[size_t(key)] = down;
    // Alt has to be down first: F4 followed by Alt closes nothing, because the test is made only
    // at F4's press.
    if (down && key == Key::F4 && eng.input.held_keys[size_t(Key::Alt)]) request_close(eng.session, CloseKind::Confirm);
}

void key_press(Engine& eng, Key key) {
    // The system keys leave before the lines below, so they end neither menu skip nor a window
    // drag, and an armed action stays pending.
    if (key == Key::Alt || key == Key::F4) {
        system_key(eng, key, true);
        return;
    }
    // Menu skip and a drag end at the press of any other key, even one that will arm nothing.
    stop_menu_skip(eng.session);
    if (eng.text.drag.dragging) end_window_drag(eng.text);
    // The key itself is left out, so a repeated press of a key still down does not count as a
    // second input.
    const bool others = any_held(eng, key);
    set_held(eng, key, 1);
    if (key == Key::Ctrl) {
        ctrl_press(eng, others);
        return;
    }
    const KeyAction a = action_of(key);
    // With Enter held and pending, a press of Space finds others true and leaves pending at Enter.
    // Space's release then does nothing, and Enter's release still runs its action.
    if (!others && may_arm(eng, a)) eng.input.pending = a;
}

void key_release(Engine& eng, Key key) {
    if (key == Key::Alt || key == Key::F4) {
        system_key(eng, key, false);
        return;
    }
    // Cleared before the action runs, so any_held no longer counts this key during it.
    set_held(eng, key, 0);
    if (key == Key::Ctrl) {
        stop_held_skip(eng.session);
        return;
    }
    const KeyAction a = action_of(key);
    if (a == KeyAction::None || eng.input.pending != a) return;
    // Cleared first, so the action runs once and finds nothing pending.
    eng.input.pending = KeyAction::None;
    run_action(eng, a);
}

}  // namespace

void release_key_unseen(Engine& eng, Key key) {
    // The key's value indexes held_keys, so None and values beyond F4 are turned away before any
    // access.
    if (key == Key::None || size_t(key) >= size_t(kKeyCount)) return;
    std::lock_guard<std::recursive_mutex> lock(eng.engine_lock);
    if (key == Key::Alt || key == Key::F4) {
        system_key(eng, key, false);
        return;
    }
    set_held(eng, key, 0);
    if (key == Key::Ctrl) stop_held_skip(eng.session);
    const KeyAction a = action_of(key);
    if (a != KeyAction::None && eng.input.pending == a) eng.input.pending = KeyAction::None;
}

void handle_key_event(Engine& eng, const Event& ev) {
    if (ev.key == Key::None || size_t(ev.key) >= size_t(kKeyCount)) return;
    // The mutex is recursive because an action may lock it again on this thread, as
    // confirm_return_to_title does.
    std::lock_guard<std::recursive_mutex> lock(eng.engine_lock);
    if (ev.type == EventType::KeyDown) key_press(eng, ev.key);
    else if (ev.type == EventType::KeyUp) key_release(eng, ev.key);
}

}  // namespace q
