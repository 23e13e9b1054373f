/*
 * Builds the END, RESTART and DISCERROR panels in the one shared DialogState and turns a press
 * into an answer kept there. An opener fills the panel and then calls open_with_focus, which wipes
 * the answers of an earlier dialog. A press on END or RESTART leaves a close request and the
 * dialog stays open until serve_dialogs handles it, whereas DISCERROR closes at the press and its
 * answer waits for take_disc_error_answer. The Enter and Esc lookups give an index meant for
 * press_confirm_control.
 */
#include "engine/dialogs/confirm_dialogs.h"

#include <string>

#include "engine/dialogs/dialog_controls.h"

namespace q {
namespace {

PanelControl control(int16_t id, PanelKind kind, const char* text, int16_t x, int16_t y, int16_t w, int16_t h) {
    PanelControl c;
    c.id = id;
    c.kind = kind;
    c.text = text;
    c.x = x, c.y = y, c.w = w, c.h = h;
    return c;
}

PanelControl centred(PanelControl c) {
    c.centred = true;
    return c;
}

PanelControl default_button(PanelControl c) {
    c.is_default = true;
    return c;
}

std::string caption(std::string_view short_title, const char* tail) { return std::string(short_title) + tail; }

// Must come after the controls are added: the focus is looked up among them and would be -1 in an
// empty panel. The old close requests are cleared because answered() would otherwise make a newly
// opened dialog ignore its presses.
void open_with_focus(DialogState& d, DialogName name, int16_t focus_id) {
    d.open = name;
    d.panel.focus = find_control_id(d.panel, focus_id);
    d.end_close_request = d.restart_close_request = false;
    d.quit_confirmed = d.title_return_confirmed = false;
    d.disc_error = DiscErrorAnswer::Waiting;
    d.panel_changed = true;
}

// Blocks a second press between the answer and serve_dialogs, so that はい after いいえ cannot turn a
// refusal into a confirmation. DISCERROR needs no case, since its press already sets the open
// dialog to None.
bool answered(const DialogState& d) {
    switch (d.open) {
        case DialogName::End: return d.end_close_request != 0;
        case DialogName::Restart: return d.restart_close_request != 0;
        default: return false;
    }
}

}  // namespace

void open_end_dialog(DialogState& d, std::string_view short_title, bool centre_on_desktop) {
    reset_panel(d.panel, "END", caption(short_title, " - 終了"), 200, 90);
    // Set after reset_panel, which clears this flag.
    d.panel.centre_on_desktop = centre_on_desktop;
    add_control(d.panel, centred(control(kEndText, PanelKind::Static, "終了しますか？", 62, 18, 80, 12)));
    add_control(d.panel, control(kEndYes, PanelKind::Button, "はい", 18, 48, 70, 24));
    add_control(d.panel, default_button(control(kEndNo, PanelKind::Button, "いいえ", 112, 48, 70, 24)));
    open_with_focus(d, DialogName::End, kEndNo);
}

void open_restart_dialog(DialogState& d, std::string_view short_title) {
    reset_panel(d.panel, "RESTART", caption(short_title, " - タイトルに戻る"), 200, 90);
    add_control(d.panel, centred(control(kRestartText, PanelKind::Static, "タイトルに戻りますか？", 42, 18, 120, 12)));
    add_control(d.panel, control(kRestartYes, PanelKind::Button, "はい", 18, 48, 70, 24));
    add_control(d.panel, default_button(control(kRestartNo, PanelKind::Button, "いいえ", 112, 48, 70, 24)));
    open_with_focus(d, DialogName::Restart, kRestartNo);
}

void open_disc_error_dialog(DialogState& d, std::string_view short_title) {
    reset_panel(d.panel, "DISCERROR", caption(short_title, " - ディスクエラー"), 310, 175);
    d.panel.modal = true;
    PanelControl title = centred(control(kDiscErrorTitle, PanelKind::Static, "ゲームディスクが見つかりません", 8, 8, 294, 12));
    title.bold = true;
    add_control(d.panel, title);
    add_control(d.panel, control(kDiscErrorText, PanelKind::Static,
                                 "ゲームディスクを入れて［ディスクを確認する］ボタンを押すか、［終了する］ボタンを押して"
                                 "ゲームを終了して下さい。",
                                 11, 28, 292, 36));
    add_control(d.panel, control(kDiscErrorGroup, PanelKind::Group, "※ ご注意 ※", 8, 60, 294, 75));
    add_control(d.panel, control(kDiscErrorNote, PanelKind::Static,
                                 "ディスクを入れてから確認できるまで、時間がかかる場合があります。［ディスクを確認する］"
                                 "ボタンを押しても、またこのメッセージが表示される場合は、数秒待ってから再度押してみて"
                                 "下さい。",
                                 18, 78, 276, 48));
    add_control(d.panel, default_button(control(kDiscErrorRetry, PanelKind::Button, "ディスクを確認する", 8, 144, 140, 24)));
    add_control(d.panel, control(kDiscErrorQuit, PanelKind::Button, "終了する", 162, 144, 140, 24));
    open_with_focus(d, DialogName::DiscError, kDiscErrorRetry);
}

// An index of -1 from enter_control or escape_control counts as no press, since the range test
// comes first.
void press_confirm_control(DialogState& d, int index) {
    if (index < 0 || index >= d.panel.count || answered(d)) return;
    const PanelControl& c = d.panel.controls[size_t(index)];
    if (!c.enabled || c.kind != PanelKind::Button) return;
    switch (c.id) {
        // Yes runs on into No: both ask for the close, and the confirmed flag alone tells them
        // apart later.
        case kEndYes: d.quit_confirmed = true; [[fallthrough]];
        case kEndNo:
            if (d.open != DialogName::End) return;
            d.end_close_request = true;
            d.focus_request = true;
            break;
        case kRestartYes: d.title_return_confirmed = true; [[fallthrough]];
        case kRestartNo:
            if (d.open != DialogName::Restart) return;
            d.restart_close_request = true;
            d.focus_request = true;
            break;
        case kDiscErrorRetry:
        case kDiscErrorQuit:
            if (d.open != DialogName::DiscError) return;
            d.disc_error = c.id == kDiscErrorRetry ? DiscErrorAnswer::Retry : DiscErrorAnswer::Quit;
            d.focus_request = true;
            d.open = DialogName::None;  // modal: it ends here
            d.panel_changed = true;
            break;
        default: break;
    }
}

// A focused control that is not a button is passed over for the default button.
int enter_control(const DialogState& d) {
    if (d.panel.focus >= 0 && d.panel.focus < d.panel.count &&
        d.panel.controls[size_t(d.panel.focus)].kind == PanelKind::Button)
        return d.panel.focus;
    for (int i = 0; i < d.panel.count; ++i)
        if (d.panel.controls[size_t(i)].is_default) return i;
    return -1;
}

// Picks the button that declines. For END and RESTART that is also the default button, but in
// DISCERROR the default is Retry while Esc gives Quit.
int escape_control(const DialogState& d) {
    switch (d.open) {
        case DialogName::End: return find_control_id(d.panel, kEndNo);
        case DialogName::Restart: return find_control_id(d.panel, kRestartNo);
        case DialogName::DiscError: return find_control_id(d.panel, kDiscErrorQuit);
        default: return -1;
    }
}

// Reading clears the answer, so one press is acted on once; a second call gives Waiting until the
// next press.
DiscErrorAnswer take_disc_error_answer(DialogState& d) {
    DiscErrorAnswer a = d.disc_error;
    d.disc_error = DiscErrorAnswer::Waiting;
    return a;
}

}  // namespace q
