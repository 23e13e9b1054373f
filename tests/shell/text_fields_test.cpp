// The text-input field commands and the idle pass that serves them: fields
// open over the game with their record's name, typed text is committed into
// the name table, refreshes bring the edit copy back, and the check of a name
// holds the main context until the next idle pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/sjis.h"
#include "engine/fields/field_controls.h"
#include "engine/resources/name_table.h"
#include "engine/script/context_busy.h"
#include "engine/script/variables.h"
#include "engine/script/vm.h"
#include "engine/shell/idle_pass.h"
#include "engine/shell/shutdown.h"
#include "engine/shell/window_events.h"
#include "support/fake_platform.h"

namespace q {
namespace {

using Bytes = std::vector<uint8_t>;

// Script operands are written high byte first. op and the r helpers write bare values, while b and
// w put a zero byte before theirs. So op with 0x128 gives 01 28, b with 5 gives 00 05, and w with
// 100 gives 00 00 64.
void op(Bytes& s, uint16_t code) { s.insert(s.end(), {uint8_t(code >> 8), uint8_t(code)}); }
void b(Bytes& s, uint8_t v) { s.insert(s.end(), {0x00, v}); }
void r8(Bytes& s, uint8_t v) { s.push_back(v); }
void w(Bytes& s, uint16_t v) { s.insert(s.end(), {0x00, uint8_t(v >> 8), uint8_t(v)}); }
void r16(Bytes& s, uint16_t v) { s.insert(s.end(), {uint8_t(v >> 8), uint8_t(v)}); }

// The index and the four measures are prefixed operands, but the record is a bare byte. The whole
// command is 17 bytes: 2 for the code, 2 for the index, 1 for the record and 3 for each measure.
Bytes open_cmd(uint16_t code, uint8_t index, uint8_t record, uint16_t x, uint16_t y, uint16_t wd, uint16_t ht) {
    Bytes s;
    op(s, code);
    b(s, index);
    r8(s, record);
    w(s, x);
    w(s, y);
    w(s, wd);
    w(s, ht);
    return s;
}

Bytes indexed_cmd(uint16_t code, uint8_t index) {
    Bytes s;
    op(s, code);
    b(s, index);
    return s;
}

Bytes plain_cmd(uint16_t code) {
    Bytes s;
    op(s, code);
    return s;
}

// The variable number is a bare 16-bit value. For index 0 and variable 20500 the bytes are 01 2D
// 00 00 50 14.
Bytes check_cmd(uint8_t index, uint16_t variable) {
    Bytes s = indexed_cmd(0x12D, index);
    r16(s, variable);
    return s;
}

// Slots in the field array: the two display fields come first, then the two edit fields. A
// command's index counts within its kind, so index 1 is slot 1 for 0x12E but slot 3 for 0x128.
constexpr int kDisplay0 = 0, kDisplay1 = 1, kEdit0 = 2, kEdit1 = 3;
constexpr uint16_t kCheckVar = 20500;

// Each test gets a fresh engine with an open window and two known names. A test usually runs a
// command, which only leaves requests on the field, and then calls idle_pass, which carries them
// out.
struct TextFields : ::testing::Test {
    test::TestEngine t;
    FieldState& f() { return t.eng->fields; }
    const TextField& field(int slot) { return t.eng->fields.fields[size_t(slot)]; }

    void SetUp() override {
        t.window.opened = true;
        set_name(0, "ハル");
        set_name(1, "ユキ");
        // The edit copies start equal to the names. A later set_name changes only the current
        // name, which is how the refresh test tells the two apart.
        t.eng->res.config.names[0].edit = t.eng->res.config.names[0].current;
        t.eng->res.config.names[1].edit = t.eng->res.config.names[1].current;
    }
    void set_name(int record, const char* utf8) {
        set_current_name(t.eng->res.config, record, utf8_to_cp932_lossy(utf8));
    }
    std::string name(int record) { return cp932_to_utf8(current_name(t.eng->res.config, record)); }

    // Runs one command of the main context.
    void run(const Bytes& cmd) {
        // Replaces the main script with this one command and a two-byte filler after it. The final
        // position must equal the command's size, which proves that every operand was consumed and
        // the filler was not. Field state stays in the engine, so successive calls build on each
        // other.
        Bytes script = cmd;
        script.insert(script.end(), {0x40, 0x00});
        t.load_main(script);
        fetch_and_dispatch(*t.eng, kMainContext);
        ASSERT_FALSE(t.eng->script.contexts[kMainContext].stopped);
        ASSERT_EQ(t.eng->script.contexts[kMainContext].position, uint32_t(cmd.size()));
    }
    // Hands the event straight to the handler, so its effect on the field can be checked without
    // an idle pass. The id names a slot for FieldEdit.
    void send(EventType type, const char* text = "", int32_t x = 0, int32_t y = 0, int32_t id = 0) {
        Event ev{type};
        ev.text = text;
        ev.x = x;
        ev.y = y;
        ev.id = id;
        handle_event(*t.eng, ev);
    }
};

TEST_F(TextFields, OpeningSetsTheRecordAndTheIdlePassShowsTheName) {
    run(open_cmd(0x128, 1, 0, 100, 200, 240, 24));
    const TextField& e = field(kEdit1);
    EXPECT_TRUE(e.open_request);
    EXPECT_TRUE(e.open);
    EXPECT_EQ(e.name_record, 0);
    // The edges are position plus size: 100 + 240 = 340 and 200 + 24 = 224.
    EXPECT_EQ(e.right, 340);
    EXPECT_EQ(e.bottom, 224);
    EXPECT_FALSE(e.shown) << "the control waits for the idle pass";
    idle_pass(*t.eng);
    EXPECT_FALSE(e.open_request);
    EXPECT_TRUE(e.shown);
    EXPECT_STREQ(e.text.data(), "ハル");
    const PanelField& p = t.window.fields.fields[size_t(kEdit1)];
    EXPECT_TRUE(p.shown);
    EXPECT_TRUE(p.editable);
    EXPECT_EQ(p.x, 100);
    EXPECT_EQ(p.h, 24);
    EXPECT_STREQ(p.text.data(), "ハル");
    EXPECT_EQ(t.window.fields.focus, kEdit1);
}

TEST_F(TextFields, TheRightAndBottomEdgesWrapAt16Bits) {
    run(open_cmd(0x12E, 0, 1, 65000, 65500, 1000, 100));
    // 65000 + 1000 = 66000 wraps to 464, and 65500 + 100 = 65600 wraps to 64.
    EXPECT_EQ(field(kDisplay0).right, uint16_t(65000 + 1000));
    EXPECT_EQ(field(kDisplay0).bottom, uint16_t(65500 + 100));
}

TEST_F(TextFields, ADisplayFieldShowsItsNameButTakesNoTextNorFocus) {
    run(open_cmd(0x12E, 1, 1, 10, 10, 100, 20));
    idle_pass(*t.eng);
    EXPECT_STREQ(field(kDisplay1).text.data(), "ユキ");
    EXPECT_FALSE(t.window.fields.fields[size_t(kDisplay1)].editable);
    // A focus of -1 means that no field has it, so the typed text has nowhere to go and is
    // reported on stderr.
    EXPECT_EQ(f().focus, -1);
    testing::internal::CaptureStderr();
    send(EventType::TypeText, "太郎");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no text-input field has the focus"), std::string::npos);
    EXPECT_STREQ(field(kDisplay1).text.data(), "ユキ");
}

TEST_F(TextFields, CloseAllWithNoFieldOpenLeavesRequestsTheIdlePassClearsWithoutEffect) {
    run(plain_cmd(0x129));
    for (int s = 0; s < kFieldCount; ++s) EXPECT_TRUE(field(s).commit_request) << s;
    // The count of field updates is taken after the command and compared after the pass, so only
    // what the pass itself sends to the window would show.
    const int forms = t.window.field_forms;
    idle_pass(*t.eng);
    for (int s = 0; s < kFieldCount; ++s) {
        EXPECT_FALSE(field(s).commit_request) << s;
        EXPECT_FALSE(field(s).shown) << s;
    }
    EXPECT_EQ(name(0), "ハル");
    EXPECT_EQ(name(1), "ユキ");
    EXPECT_EQ(t.window.field_forms, forms) << "nothing changed for the window";
}

TEST_F(TextFields, TypedTextIsCommittedIntoTheNameByClose) {
    run(open_cmd(0x128, 0, 1, 100, 200, 240, 24));
    idle_pass(*t.eng);
    send(EventType::TypeText, "ゆき");
    EXPECT_STREQ(t.window.fields.fields[size_t(kEdit0)].text.data(), "ゆき")
        << "the new field's name is selected: typing replaces it";
    send(EventType::TypeText, "ちゃん");
    EXPECT_STREQ(t.window.fields.fields[size_t(kEdit0)].text.data(), "ゆきちゃん");
    EXPECT_EQ(name(1), "ユキ") << "the name changes only when the field is closed";
    // The close command only raises a request; the name is stored by the idle pass that follows.
    run(indexed_cmd(0x12A, 0));
    idle_pass(*t.eng);
    EXPECT_EQ(name(1), "ゆきちゃん");
    EXPECT_FALSE(field(kEdit0).shown);
    EXPECT_FALSE(field(kEdit0).open);
    EXPECT_FALSE(t.window.fields.fields[size_t(kEdit0)].shown);
    EXPECT_EQ(f().focus, -1);
}

TEST_F(TextFields, EachCloseCommandReachesOnlyItsField) {
    run(open_cmd(0x128, 0, 0, 0, 0, 100, 20));
    run(open_cmd(0x128, 1, 1, 0, 30, 100, 20));
    run(open_cmd(0x12E, 0, 2, 0, 60, 100, 20));
    idle_pass(*t.eng);
    struct Case {
        Bytes cmd;
        int closed;
    };
    // The order mixes both kinds, and the count of shown fields must fall from 3 to 2, 1 and 0. A
    // close that reached a neighbour would make it fall too fast.
    const Case cases[] = {{indexed_cmd(0x12F, 0), kDisplay0}, {indexed_cmd(0x12A, 1), kEdit1},
                          {indexed_cmd(0x12A, 0), kEdit0}};
    int still_shown = 3;
    for (const Case& c : cases) {
        run(c.cmd);
        idle_pass(*t.eng);
        EXPECT_FALSE(field(c.closed).shown) << c.closed;
        int shown = 0;
        for (int s = 0; s < kFieldCount; ++s) shown += int(field(s).shown);
        EXPECT_EQ(shown, --still_shown) << c.closed;
    }
}

TEST_F(TextFields, ALaterEditFieldGetsTheFocusWhenTheFirstCloses) {
    run(open_cmd(0x128, 0, 0, 0, 0, 100, 20));
    run(open_cmd(0x128, 1, 1, 0, 30, 100, 20));
    idle_pass(*t.eng);
    EXPECT_EQ(f().focus, kEdit0);
    // Edit field 1 covers x 0 to 100 and y 30 to 50, so the point (50, 40) lies inside it and
    // outside field 0, which ends at y 20.
    send(EventType::LButtonDown, "", 50, 40);  // on edit field 1
    send(EventType::LButtonUp, "", 50, 40);
    EXPECT_EQ(f().focus, kEdit1);
    EXPECT_FALSE(t.eng->session.held_lbutton) << "the click was the field's, not the game's";
    send(EventType::TypeText, "X");  // the click put the caret in the text: appended
    run(indexed_cmd(0x12A, 1));
    idle_pass(*t.eng);
    EXPECT_EQ(name(1), "ユキX");
    EXPECT_EQ(f().focus, kEdit0);
}

TEST_F(TextFields, RefreshBringsBackTheEditCopy) {
    run(open_cmd(0x128, 0, 0, 0, 0, 100, 20));
    run(open_cmd(0x128, 1, 1, 0, 30, 100, 20));
    idle_pass(*t.eng);
    // Both current names now differ from their edit copies, so a refreshed name goes back to its
    // old value and an untouched one keeps the new text.
    set_name(0, "変更");
    set_name(1, "変更");
    // FieldEdit replaces the whole text of the slot given by its id, whereas TypeText goes to the
    // field with the focus. The refresh must discard this unfinished text as well.
    send(EventType::FieldEdit, "途中", 0, 0, kEdit0);
    run(indexed_cmd(0x12C, 0));
    idle_pass(*t.eng);
    EXPECT_EQ(name(0), "ハル");
    EXPECT_STREQ(field(kEdit0).text.data(), "ハル");
    EXPECT_EQ(name(1), "変更") << "0x12C refreshes only its field";
    // 0x12B takes no index and refreshes every open field, so it also restores the name that 0x12C
    // left alone.
    run(plain_cmd(0x12B));
    idle_pass(*t.eng);
    EXPECT_EQ(name(1), "ユキ");
    EXPECT_STREQ(t.window.fields.fields[size_t(kEdit1)].text.data(), "ユキ");
}

TEST_F(TextFields, TheCheckTellsANameFromBlanks) {
    struct Case {
        const char* text;
        int32_t expected;
    };
    // Ordinary and full-width spaces both count as blank, alone or mixed. One other character is
    // enough for a name, even with blanks around it.
    const Case cases[] = {
        {"", 0}, {"　　", 0}, {"  ", 0}, {"　 　", 0}, {"ハル", 1}, {" a ", 1}, {"　x", 1},
    };
    run(open_cmd(0x128, 0, 0, 0, 0, 100, 20));
    idle_pass(*t.eng);
    for (const Case& c : cases) {
        send(EventType::FieldEdit, c.text, 0, 0, kEdit0);
        // 7 is neither of the two possible results, so a check that stored nothing would be
        // noticed.
        set_var(t.eng->script, kCheckVar, 7);
        run(check_cmd(0, kCheckVar));
        EXPECT_TRUE(context_busy(*t.eng, kMainContext)) << "the main context waits for the check";
        idle_pass(*t.eng);
        EXPECT_EQ(get_var(t.eng->script, kCheckVar), c.expected) << '"' << c.text << '"';
        EXPECT_FALSE(context_busy(*t.eng, kMainContext)) << c.text;
    }
}

TEST_F(TextFields, ACheckOfAFieldThatIsNotOpenIsDroppedAndTheScriptGoesOn) {
    set_var(t.eng->script, kCheckVar, 7);
    run(check_cmd(1, kCheckVar));
    // The pending flag keeps the main context waiting even though no field is open. The pass must
    // clear it without a result, or the script would wait for ever; the variable therefore keeps
    // its 7.
    EXPECT_TRUE(field(kEdit1).check_pending);
    EXPECT_TRUE(context_busy(*t.eng, kMainContext));
    idle_pass(*t.eng);
    EXPECT_EQ(get_var(t.eng->script, kCheckVar), 7);
    EXPECT_FALSE(field(kEdit1).check_pending);
    EXPECT_FALSE(field(kEdit1).check_request);
    EXPECT_FALSE(context_busy(*t.eng, kMainContext));
}

TEST_F(TextFields, AnIndexBeyondTheTwoFieldsOfAKindNamesNoField) {
    const Bytes cmds[] = {open_cmd(0x128, 2, 0, 1, 2, 3, 4), open_cmd(0x12E, 255, 0, 1, 2, 3, 4),
                          indexed_cmd(0x12A, 2), indexed_cmd(0x12C, 2), check_cmd(9, kCheckVar)};
    // run also checks the position, so a command with a bad index must still consume all its
    // operands, or the script would go on in the middle of them.
    for (const Bytes& c : cmds) run(c);
    for (int s = 0; s < kFieldCount; ++s) {
        EXPECT_FALSE(field(s).open) << s;
        EXPECT_FALSE(field(s).commit_request) << s;
        EXPECT_FALSE(field(s).refresh_request) << s;
        EXPECT_FALSE(field(s).check_pending) << s;
    }
}

TEST_F(TextFields, ARecordOutsideTheNameTableShowsNothingAndKeepsNothing) {
    // The record is one byte in the command, so a script can name 200 although the table has no
    // such entry. The field still opens, but with empty text.
    run(open_cmd(0x128, 0, 200, 0, 0, 100, 20));
    idle_pass(*t.eng);
    EXPECT_STREQ(field(kEdit0).text.data(), "");
    send(EventType::TypeText, "名前");
    run(plain_cmd(0x129));
    idle_pass(*t.eng);
    EXPECT_FALSE(field(kEdit0).shown);
    // Every record is searched, so text stored under some other entry by mistake would be found
    // too.
    for (int r = 0; r < kNameRecords; ++r)
        EXPECT_EQ(current_name(t.eng->res.config, r).find(utf8_to_cp932_lossy("名前")), std::string::npos) << r;
}

TEST_F(TextFields, ALongNameIsCutWhereACharacterEnds) {
    run(open_cmd(0x128, 0, 0, 0, 0, 100, 20));
    idle_pass(*t.eng);
    std::string many;
    for (int i = 0; i < 60; ++i) many += "名";  // 120 bytes in code page 932, 180 in UTF-8
    send(EventType::FieldEdit, many.c_str(), 0, 0, kEdit0);
    run(plain_cmd(0x129));
    idle_pass(*t.eng);
    const std::string_view stored = current_name(t.eng->res.config, 0);
    // Each character takes two bytes in code page 932. 39 of them make 78, and the 40th would need
    // bytes 79 and 80, so it is dropped whole instead of being split.
    EXPECT_EQ(stored.size(), 78u) << "39 whole characters fit the record's 79 bytes";
    // These three bytes are U+FFFD in UTF-8, the mark a decoder puts in place of a broken
    // character.
    EXPECT_EQ(cp932_to_utf8(stored).find("\xEF\xBF\xBD"), std::string::npos) << "no broken character";
}

TEST_F(TextFields, TypedCharactersWithoutACodePage932FormBecomeQuestionMarks) {
    run(open_cmd(0x128, 0, 0, 0, 0, 100, 20));
    idle_pass(*t.eng);
    // The four bytes after the letter are a single character, so they become one question mark and
    // not four.
    send(EventType::TypeText, "a\xF0\x9F\x98\x80");  // an emoji
    EXPECT_STREQ(field(kEdit0).text.data(), "a?");
}

TEST_F(TextFields, ClosingTheGameKeepsTheTypedName) {
    t.eng->session.forced_exit = true;
    run(open_cmd(0x128, 0, 0, 0, 0, 100, 20));
    idle_pass(*t.eng);
    send(EventType::TypeText, "子");
    // No close command and no idle pass come between the typing and the close, so on_close itself
    // has to commit the open field. The name is just the typed character, because typing replaces
    // the selected text of a newly opened field.
    on_close(*t.eng);
    EXPECT_EQ(name(0), "子");
}

}  // namespace
}  // namespace q
