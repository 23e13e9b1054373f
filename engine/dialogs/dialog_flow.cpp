/*
 * Connects the dialogs to the engine: requests open a dialog, window events change its state, and
 * serve_dialogs carries out what was answered. A press on a small dialog only leaves flags in
 * DialogState, so END and RESTART stay up until serve_dialogs runs. Changes to the panel set
 * panel_changed, and show_panel then passes the panel once to the window and the reading stream.
 */
#include "engine/dialogs/dialog_flow.h"

#include <string>

#include "common/log.h"
#include "common/sjis.h"
#include "engine/dialogs/confirm_dialogs.h"
#include "engine/dialogs/dialog_controls.h"
#include "engine/dialogs/option_flow.h"
#include "engine/engine.h"
#include "engine/script/game_requests.h"
#include "engine/script/menu_refresh.h"
#include "engine/session/play_modes.h"
#include "engine/text/save_load_items.h"
#include "engine/textout/stream_choice.h"

namespace q {
namespace {

std::string short_title(const Engine& eng) { return cp932_to_utf8(eng.res.config.short_title.data()); }

// Code that alters the panel must set panel_changed first, or neither the window nor the reading
// stream is told. The window is handed a pointer to the panel inside the engine's DialogState;
// null stands for no dialog.
void show_panel(Engine& eng) {
    DialogState& d = eng.dialogs;
    if (!d.panel_changed) return;
    d.panel_changed = false;
    const DialogPanel* shown = d.open == DialogName::None ? nullptr : &d.panel;
    if (eng.plat.window) eng.plat.window->set_dialog(shown);
    stream_dialog(eng.reading, eng.plat.reading, shown);
}

// Only marks the change; the window hears of it from the show_panel that ends serve_dialogs.
void close_panel(Engine& eng) {
    eng.dialogs.open = DialogName::None;
    eng.dialogs.panel_changed = true;
    set_dialog_open(eng.game, false);
}

void press(Engine& eng, int index) {
    DialogState& d = eng.dialogs;
    if (d.open == DialogName::Option) option_press(eng, index);
    else press_confirm_control(d, index);
}

void set_value(Engine& eng, int index, const Event& ev, bool from_text) {
    if (eng.dialogs.open != DialogName::Option) {
        press(eng, index);  // the small dialogs have only buttons
        return;
    }
    option_set(eng, index, ev.delta, ev.text, from_text);
}

// "NAME" presses, "NAME VALUE" sets; a name that no control has is said on stderr.
void dialog_words(Engine& eng, const std::string& words) {
    DialogState& d = eng.dialogs;
    int index;
    std::string value;
    if (d.open == DialogName::None) {
        log_line("dialog \"" + words + "\": no dialog is open");
        return;
    }
    if (!resolve_control_words(d.panel, words, index, value)) {
        log_line("dialog \"" + words + "\": " + d.panel.name + " has no control of that text");
        return;
    }
    // A name followed by nothing but blanks also counts as a press, so words cannot set a control
    // to empty text.
    if (value.empty()) {
        press(eng, index);
        return;
    }
    Event ev;
    ev.delta = int32_t(parse_edit_number(value));
    ev.text = value;
    set_value(eng, index, ev, true);
}

void dialog_key(Engine& eng, const Event& ev) {
    if (ev.type != EventType::KeyUp) return;  // a button acts when the key comes up
    DialogState& d = eng.dialogs;
    if (ev.key == Key::Enter) {
        if (d.open == DialogName::Option) option_enter(eng);
        else press(eng, enter_control(d));
    } else if (ev.key == Key::Esc) {
        if (d.open == DialogName::Option) option_cancel(eng);
        else press(eng, escape_control(d));
    }
}

}  // namespace

// Returns true in all cases, but opens END only when no dialog is up, so that an open panel and
// its pending answer are not overwritten.
bool ask_to_quit(Engine& eng) {
    DialogState& d = eng.dialogs;
    if (d.open == DialogName::End) return true;
    if (d.open != DialogName::None) return true;  // answer the dialog that is up first
    set_dialog_open(eng.game, true);
    open_end_dialog(d, short_title(eng), eng.shell.minimized && eng.shell.restore_full_screen);
    show_panel(eng);
    return true;
}

bool ask_title_return(Engine& eng) {
    if (eng.dialogs.open != DialogName::None) return false;
    stop_skip(eng.session);
    set_dialog_open(eng.game, true);
    open_restart_dialog(eng.dialogs, short_title(eng));
    show_panel(eng);
    return true;
}

void show_disc_error(Engine& eng) {
    set_dialog_open(eng.game, true);
    open_disc_error_dialog(eng.dialogs, short_title(eng));
    show_panel(eng);
}

bool window_disabled(const Engine& eng) {
    DialogName n = eng.dialogs.open;
    return n == DialogName::End || n == DialogName::Restart || n == DialogName::DiscError || n == DialogName::Option;
}

void handle_dialog_event(Engine& eng, const Event& ev) {
    if (eng.dialogs.open == DialogName::None) {
        // Words still go through without a dialog, so that stderr says none is open; other events
        // are dropped.
        if (ev.type == EventType::DialogWords) dialog_words(eng, ev.text);
        return;
    }
    switch (ev.type) {
        case EventType::DialogPress: press(eng, ev.id); break;
        case EventType::DialogSet:
            if (ev.id >= 0 && ev.id < eng.dialogs.panel.count) set_value(eng, ev.id, ev, !ev.text.empty());
            break;
        case EventType::DialogWords: dialog_words(eng, ev.text); break;
        case EventType::KeyDown:
        case EventType::KeyUp: dialog_key(eng, ev); break;
        default: break;
    }
    show_panel(eng);
}

// Acts on the requests that presses left, so an answer takes effect here and not inside the event.
// Each request is cleared as it is handled, and a closed panel is hidden by the show_panel at the
// end.
DialogsServed serve_dialogs(Engine& eng) {
    DialogState& d = eng.dialogs;
    DialogsServed served;
    if (d.end_close_request) {
        d.end_close_request = false;
        // Compared first so that the request closes END alone and not another dialog that has
        // taken the panel.
        if (d.open == DialogName::End) close_panel(eng);
        served.quit = d.quit_confirmed;
        d.quit_confirmed = false;
    }
    if (d.restart_close_request) {
        d.restart_close_request = false;
        if (d.open == DialogName::Restart) close_panel(eng);
        served.restart_closed = true;
        if (d.title_return_confirmed) {
            request_title_return(eng.game);
            ++d.title_returns;
            refresh_title_item(eng);
        }
        d.title_return_confirmed = false;
    }
    if (d.option_close_request) {
        d.option_close_request = false;
        if (d.open == DialogName::Option) close_panel(eng);
    }
    // Comes after the close requests, so an option dialog that has just closed gets no further
    // timer step.
    if (d.open == DialogName::Option) option_timer(eng);
    d.focus_request = false;
    show_panel(eng);
    return served;
}

}  // namespace q
