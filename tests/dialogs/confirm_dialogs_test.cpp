// END, RESTART and DISCERROR: the safe button has the focus, Enter presses it,
// Esc answers no, and only an explicit yes confirms.
#include <gtest/gtest.h>

#include "engine/dialogs/confirm_dialogs.h"
#include "engine/dialogs/dialog_controls.h"

namespace q {
namespace {

// Enter and Esc are resolved by the dialog code itself, Yes and No by the text on a button, so the
// tests cover both ways to an answer.
enum class Act { Enter, Esc, Yes, No };

struct Case {
    const char* name;
    DialogName dialog;
    Act act;
    bool confirmed;  // END: quit, RESTART: title return, DISCERROR: retry
};

// Opens the dialog under test; a name other than End or Restart opens the disc error dialog.
void open(DialogState& d, DialogName n) {
    if (n == DialogName::End) open_end_dialog(d, "Demo", false);
    else if (n == DialogName::Restart) open_restart_dialog(d, "Demo");
    else open_disc_error_dialog(d, "Demo");
}

// Turns an action into the index of the control to press. The disc error dialog has its own button
// texts: checking the disc counts as yes, quitting as no.
int target(const DialogState& d, Act a) {
    const bool disc = d.open == DialogName::DiscError;
    switch (a) {
        case Act::Enter: return enter_control(d);
        case Act::Esc: return escape_control(d);
        case Act::Yes: return find_control(d.panel, disc ? "ディスクを確認する" : "はい");
        case Act::No: return find_control(d.panel, disc ? "終了する" : "いいえ");
    }
    return -1;
}

// For END and RESTART a yes needs two things: the confirmation flag and a request to close the
// dialog. DISCERROR keeps a single answer, which is taken from the state here.
bool confirmed(DialogState& d, DialogName n) {
    switch (n) {
        case DialogName::End: return d.quit_confirmed && d.end_close_request;
        case DialogName::Restart: return d.title_return_confirmed && d.restart_close_request;
        default: return take_disc_error_answer(d) == DiscErrorAnswer::Retry;
    }
}

// Tells a "no" from no answer at all. Without it, a press that did nothing would pass the cases
// that expect confirmed to be false.
bool answered(DialogState& d, DialogName n) {
    switch (n) {
        case DialogName::End: return d.end_close_request != 0;
        case DialogName::Restart: return d.restart_close_request != 0;
        default: return d.disc_error != DiscErrorAnswer::Waiting;
    }
}

TEST(ConfirmDialogs, EachAnswerAsTheButtonsAndKeysGiveIt) {
    const Case cases[] = {
        {"END Enter", DialogName::End, Act::Enter, false},
        {"END Esc", DialogName::End, Act::Esc, false},
        {"END はい", DialogName::End, Act::Yes, true},
        {"END いいえ", DialogName::End, Act::No, false},
        {"RESTART Enter", DialogName::Restart, Act::Enter, false},
        {"RESTART Esc", DialogName::Restart, Act::Esc, false},
        {"RESTART はい", DialogName::Restart, Act::Yes, true},
        {"DISCERROR Enter", DialogName::DiscError, Act::Enter, true},
        {"DISCERROR Esc", DialogName::DiscError, Act::Esc, false},
        {"DISCERROR 終了する", DialogName::DiscError, Act::No, false},
    };
    for (const Case& c : cases) {
        // A fresh state for each case, so an answer cannot carry over into the next one.
        DialogState d;
        open(d, c.dialog);
        press_confirm_control(d, target(d, c.act));
        // Checked before confirmed(), which hands the state to take_disc_error_answer; here the
        // disc error answer is only looked at.
        EXPECT_TRUE(answered(d, c.dialog)) << c.name;
        EXPECT_EQ(confirmed(d, c.dialog), c.confirmed) << c.name;
    }
}

// One state is opened three times without being closed, so each opening must replace the caption,
// the controls and the focus of the one before. The focus is an index into the panel's controls.
TEST(ConfirmDialogs, TextsCaptionsAndFocusAreTheResources) {
    DialogState d;
    open_end_dialog(d, "Demo", false);
    EXPECT_EQ(d.panel.caption, "Demo - 終了");
    EXPECT_EQ(d.panel.controls[size_t(d.panel.focus)].text, "いいえ");
    EXPECT_GE(find_control(d.panel, "終了しますか？"), 0);
    EXPECT_EQ(d.panel.width, 200);
    EXPECT_EQ(d.panel.height, 90);
    open_restart_dialog(d, "Demo");
    EXPECT_EQ(d.panel.caption, "Demo - タイトルに戻る");
    EXPECT_EQ(d.panel.controls[size_t(d.panel.focus)].text, "いいえ");
    open_disc_error_dialog(d, "Demo");
    EXPECT_EQ(d.panel.caption, "Demo - ディスクエラー");
    EXPECT_EQ(d.panel.controls[size_t(d.panel.focus)].text, "ディスクを確認する");
    EXPECT_TRUE(d.panel.controls[size_t(find_control(d.panel, "ゲームディスクが見つかりません"))].bold);
}

// The first answer stands: the panel can still be pressed after "no", but a later "yes" must not
// turn it into a quit.
TEST(ConfirmDialogs, ASecondPressBeforeTheDialogIsDestroyedChangesNothing) {
    DialogState d;
    open_end_dialog(d, "Demo", false);
    press_confirm_control(d, find_control(d.panel, "いいえ"));
    press_confirm_control(d, find_control(d.panel, "はい"));
    EXPECT_FALSE(d.quit_confirmed);
}

TEST(DialogControls, WordsNameTheLongestControlAndItsValue) {
    DialogPanel p;
    reset_panel(p, "T", "", 10, 10);
    PanelControl a;
    a.text = "マスター";
    add_control(p, a);
    // The same object is changed and added again. The lookup of "マスター 7" below expects index 0, so
    // the first control must have kept its own text.
    a.text = "マスター edit";
    add_control(p, a);
    int index;
    std::string value;
    // Both control texts begin these words; the longer one wins and the rest, "150", is the value.
    // A name alone gives an empty value. "マスターX" is refused, because a name must not run straight
    // into other text.
    ASSERT_TRUE(resolve_control_words(p, "マスター edit 150", index, value));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(value, "150");
    ASSERT_TRUE(resolve_control_words(p, "マスター 7", index, value));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(value, "7");
    ASSERT_TRUE(resolve_control_words(p, "マスター", index, value));
    EXPECT_TRUE(value.empty());
    EXPECT_FALSE(resolve_control_words(p, "マスターX", index, value));
    EXPECT_FALSE(resolve_control_words(p, "声", index, value));
}

TEST(DialogControls, EditNumbersParseAsTheEditsReadThem) {
    // Parsing skips a leading blank, accepts a minus sign and stops at the first character that is
    // not a digit, so "12x" gives 12; without digits the result is 0. Seventeen nines come back as
    // thirteen, so long input is limited instead of overflowing.
    const std::pair<const char*, long long> cases[] = {
        {"150", 150}, {" 42", 42}, {"-3", -3}, {"abc", 0}, {"", 0}, {"12x", 12}, {"99999999999999999", 9999999999999LL},
    };
    for (const auto& [text, want] : cases) EXPECT_EQ(parse_edit_number(text), want) << text;
}

}  // namespace
}  // namespace q
