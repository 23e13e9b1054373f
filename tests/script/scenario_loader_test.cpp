/*
 * Loads numbered script files and checks the state this leaves, then runs the commands that move
 * between scenarios. A case puts files in the FlowEngine's folder, then either sets a context's
 * scenario number and calls the loader, or starts a script and steps it one command at a time.
 * Loading fills the context's buffer and length, while the commands change its scenario number,
 * position and return stack. A file that a command will load has to be in the folder before that
 * step, since a failed load goes to the message boxes for an answer.
 */
#include <gtest/gtest.h>

#include "engine/script/control_flow.h"
#include "engine/script/read_flags.h"
#include "engine/script/scenario_loader.h"
#include "script/flow_fixture.h"

namespace q {
namespace {

using test::FlowEngine;
using test::Script;

// Four digits are a minimum width, not a limit: 7 is padded to 0007, while 10000 and the largest
// uint16_t, 65535, keep all five digits.
TEST(ScenarioPath, FourDigitsWithLeadingZerosAndFiveAbove9999) {
    FlowEngine t;
    struct Case {
        uint16_t n;
        const char* name;
    } cases[] = {{0, "SEEN0000.TXT"}, {7, "SEEN0007.TXT"}, {9999, "SEEN9999.TXT"},
                 {10000, "SEEN10000.TXT"}, {65535, "SEEN65535.TXT"}};
    for (const Case& c : cases) EXPECT_EQ(scenario_path(t.eng->res.paths, c.n), t.eng->res.paths.txt + c.name);
}

// The length is two header bytes, two for the opcode and two for its operand. An empty box list
// shows that the file opened without a retry prompt.
TEST(ScenarioLoad, FiveDigitScenarioIsFound) {
    FlowEngine t;
    t.start(Script().op(0x10).u16(1), 12345);
    EXPECT_EQ(t.main().length, 6u);
    EXPECT_TRUE(t.boxes.shown.empty());
}

TEST(ScenarioLoad, ASmallerFileReusesTheBufferAndALargerOneReplacesItByItsExactSize) {
    FlowEngine t;
    t.folder.scenario(1, std::vector<uint8_t>(300, 0x11));
    t.folder.scenario(2, std::vector<uint8_t>(100, 0x22));
    t.folder.scenario(3, std::vector<uint8_t>(301, 0x33));
    ScriptContext& c = t.main();
    c.scenario = 1;
    ASSERT_EQ(load_main_scenario(*t.eng), LoadResult::Done);
    const uint8_t* first = c.buffer.data();
    EXPECT_EQ(c.buffer.size(), 300u);

    c.scenario = 2;
    ASSERT_EQ(load_main_scenario(*t.eng), LoadResult::Done);
    // The same data pointer proves that the 300 bytes were kept for the 100-byte file. Code that
    // walks a script must therefore stop at length, because buffer.size() also counts the old
    // tail.
    EXPECT_EQ(c.buffer.data(), first);
    EXPECT_EQ(c.buffer.size(), 300u);
    EXPECT_EQ(c.length, 100u);
    EXPECT_EQ(c.buffer[99], 0x22);
    EXPECT_EQ(c.buffer[100], 0x11) << "bytes past the file are left as they were";

    // One byte more than the buffer holds is the smallest file that forces a new one, and the new
    // one gets no spare room.
    c.scenario = 3;
    ASSERT_EQ(load_main_scenario(*t.eng), LoadResult::Done);
    EXPECT_EQ(c.buffer.size(), 301u);
    EXPECT_EQ(c.length, 301u);
}

// Answers the retry prompt and writes the missing file on the first retry.
class FixingBoxes final : public MessageBoxes {
public:
    explicit FixingBoxes(test::GameFolder& f) : folder(f) {}
    // The file is written before Yes goes back, so the loader's next attempt finds it. Without
    // that the loader would ask again and the test would count more than one text.
    BoxAnswer show(std::string_view caption, std::string_view text, BoxButtons buttons) override {
        captions.emplace_back(caption);
        texts.emplace_back(text);
        EXPECT_EQ(buttons, BoxButtons::YesNo);
        folder.scenario(4, Script().op(0x0D).bytes());
        return BoxAnswer::Yes;
    }
    // Borrowed from the FlowEngine, which the test declares first so that it outlives this object.
    test::GameFolder& folder;
    std::vector<std::string> captions, texts;
};

TEST(ScenarioLoad, MissingFileAsksToRetryAndRetryLoadsTheSameNumber) {
    FlowEngine t;
    FixingBoxes boxes(t.folder);
    t.eng->plat.boxes = &boxes;
    t.main().scenario = 4;
    load_scenario_until_done(*t.eng, kMainContext);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.captions[0], "QUELON34");
    EXPECT_EQ(boxes.texts[0], "ERROR : SUB_LoadScr2nd : " + t.eng->res.paths.txt +
                                  "SEEN0004.TXT" "を読み込めません｡\n\n読み直しますか？([いいえ]を押すと終了します)");
    EXPECT_EQ(t.main().length, 4u);
    EXPECT_FALSE(t.eng->session.halt);
}

TEST(ScenarioLoad, AnsweringNoHaltsAndClosesWithoutConfirmationForEitherContext) {
    for (int ctx : {kMainContext, kSecondaryContext}) {
        FlowEngine t;
        t.boxes.answers = {BoxAnswer::No};
        ScriptContext& c = t.eng->script.contexts[size_t(ctx)];
        // Known old contents make it visible that a failed load changes neither the buffer nor the
        // length.
        c.buffer = {1, 2, 3, 4};
        c.length = 4;
        c.scenario = 8;
        MessageState& m = t.eng->text.msg;  // a page waiting on the screen
        m.text_shown = m.waiting = m.timed_wait = m.page.name_shown = true;
        load_scenario_until_done(*t.eng, ctx);
        ASSERT_EQ(t.boxes.shown.size(), 1u);
        EXPECT_NE(t.boxes.shown[0].text.find("SUB_LoadScr2nd"), std::string::npos);
        EXPECT_NE(t.boxes.shown[0].text.find("SEEN0008.TXT"), std::string::npos);
        EXPECT_TRUE(t.eng->session.halt);
        EXPECT_TRUE(t.eng->session.forced_exit);
        EXPECT_TRUE(t.eng->session.close_requested);
        EXPECT_FALSE(t.eng->session.exit_confirmation);
        EXPECT_EQ(c.buffer, (std::vector<uint8_t>{1, 2, 3, 4})) << "the old script is kept";
        EXPECT_EQ(c.length, 4u);
        EXPECT_FALSE(m.waiting || m.timed_wait) << "the message window's state is cleared";
        EXPECT_FALSE(m.text_shown || m.page.name_shown);
        EXPECT_TRUE(m.new_page_request);
    }
}

TEST(ScenarioLoad, MainLoadReadsTheScenariosReadFlags) {
    FlowEngine t(4);
    t.create_save();
    std::vector<uint8_t> file = test::read_all(t.folder.save_file());
    // A scenario owns four flag bytes, so scenario 6 starts 24 bytes in. Bits count from the
    // lowest: message 10 is byte 1, bit 2, which is 0x04. The edit must come before start, because
    // loading the scenario is what reads the flags.
    file[kReadFlagOffset + 4 * 6 + 1] = 0x04;  // scenario 6, message 10
    test::write_all(t.folder.save_file(), file);
    t.start(Script(), 6);
    EXPECT_TRUE(message_read(t.eng->script, 10));
    EXPECT_FALSE(message_read(t.eng->script, 9));
    t.start(Script(), 5);
    EXPECT_FALSE(message_read(t.eng->script, 10));
}

TEST(ScenarioLoad, WithoutASystemSaveEveryMessageIsUnread) {
    FlowEngine t(4);
    // All bits start as read, so zeros afterwards can come only from the load having cleared them.
    t.eng->script.flow.read_flags.bits.assign(4, 0xFF);
    t.start(Script(), 6);
    EXPECT_EQ(t.eng->script.flow.read_flags.bits, (std::vector<uint8_t>(4, 0)));
    EXPECT_TRUE(t.boxes.shown.empty());
}

// Entry 0 is the newest and there are 128 entries, so the 129th push drops the pair 1, 10. Pops
// then give 129 down to 2. One more pop gives scenario 0 at position 0, which is also what an
// empty stack returns.
TEST(ScenarioStack, A129thCallLosesTheOldestReturnPoint) {
    ScriptContext c;
    for (uint32_t i = 1; i <= 129; ++i) push_scenario(c, uint16_t(i), i * 10);
    for (uint32_t i = 129; i >= 2; --i) {
        ScenarioReturn r = pop_scenario(c);
        ASSERT_EQ(r.scenario, i);
        ASSERT_EQ(r.position, i * 10);
    }
    ScenarioReturn last = pop_scenario(c);
    EXPECT_EQ(last.scenario, 0) << "entry 127 became empty";
    EXPECT_EQ(last.position, 0u);
}

TEST(ScenarioCommands, CallEntersAtOffsetTwoAndReturnResumesAfterTheOperand) {
    FlowEngine t;
    t.folder.scenario(3, Script().op(0x10).u16(1).op(0x12).u32(33).op(0x34).bytes());
    Script s;
    s.op(0x33).word(3);
    // Taken before the next command is appended, so it is the offset just past the call's operand.
    uint32_t after_call = s.pos();
    s.op(0x10).u16(2).op(0x12).u32(44);
    t.start(s, 0);
    t.step();
    EXPECT_EQ(t.main().scenario, 3);
    EXPECT_EQ(t.main().position, 2u);
    // The caller is scenario 0, the same number an empty entry holds, so it is the position check
    // that proves something was pushed.
    EXPECT_EQ(t.main().scenario_stack[0].scenario, 0);
    EXPECT_EQ(t.main().scenario_stack[0].position, after_call);
    t.step(3);  // result, set, return
    EXPECT_EQ(t.var(1), 33);
    EXPECT_EQ(t.main().scenario, 0);
    EXPECT_EQ(t.main().position, after_call);
    // Storing 44 needs the caller's own bytes, so the return must have loaded scenario 0 again and
    // not just restored its number and position.
    t.step(2);
    EXPECT_EQ(t.var(2), 44);
}

TEST(ScenarioCommands, CallTakesTheScenarioNumberFromAVariable) {
    FlowEngine t;
    t.folder.scenario(21, Script().op(0x0D).bytes());
    t.start(Script().op(0x33).var_ref(40));
    t.var(40) = 21;
    t.step();
    EXPECT_EQ(t.main().scenario, 21);
}

TEST(ScenarioCommands, JumpLeavesTheStackAlone) {
    FlowEngine t;
    t.folder.scenario(5, Script().op(0x0D).bytes());
    t.start(Script().op(0x35).word(5));
    // A planted entry shows both mistakes a jump could make: a push would move it down, a pop
    // would remove it.
    t.main().scenario_stack[0] = ScenarioReturn{9, 99};
    t.step();
    EXPECT_EQ(t.main().scenario, 5);
    EXPECT_EQ(t.main().position, 2u);
    EXPECT_EQ(t.main().scenario_stack[0].scenario, 9);
    EXPECT_EQ(t.main().scenario_stack[0].position, 99u);
}

TEST(ScenarioCommands, ScenarioChangesResetTheTrackedPointer) {
    FlowEngine t;
    t.folder.scenario(5, Script().op(0x0D).bytes());
    Script s;
    s.op(0x4A);
    for (uint16_t v = 1; v <= 9; ++v) s.u16(v);
    s.op(0x35).word(5);
    t.start(s);
    t.eng->game.cursor_x = 100;
    t.eng->game.cursor_y = 100;
    t.step();
    EXPECT_EQ(t.var(1), 100);
    // The jump itself rewrites the variables that 0x4A named, so the last pointer position, 100,
    // does not survive into the new scenario.
    t.step();
    EXPECT_EQ(t.var(1), -1);
    EXPECT_EQ(t.var(2), -1);
    EXPECT_EQ(t.var(3), 0);
}

TEST(SecondaryContext, LoadScreenStartsOnceAndEndsWithItsEndCommand) {
    FlowEngine t;
    t.eng->res.config.layout[1] = 30;  // the load-screen scenario
    t.folder.scenario(30, Script().op(0x0D).op(0x05).bytes());
    t.start(Script().op(0xC2).op(0xC2));
    t.step();
    EXPECT_TRUE(secondary_running(t.eng->script));
    EXPECT_EQ(t.secondary().scenario, 30);
    EXPECT_EQ(t.secondary().position, 2u);
    t.step(1, kSecondaryContext);
    EXPECT_EQ(t.secondary().position, 4u);
    // Position 4 is past the first command. Had the second 0xC2 started the scenario again, it
    // would be back at 2.
    t.step();  // the second 0xC2 changes nothing
    EXPECT_EQ(t.secondary().position, 4u);
    t.step(1, kSecondaryContext);  // 0x05 in the secondary context
    EXPECT_FALSE(secondary_running(t.eng->script));
    EXPECT_TRUE(t.eng->game.forced_redraw);
    EXPECT_FALSE(t.eng->session.halt) << "the game goes on";
}

TEST(SecondaryContext, TheStartRequestIsServedWithTheLoadScreen) {
    FlowEngine t;
    t.eng->res.config.layout[1] = 31;
    t.folder.scenario(31, Script().op(0x0D).bytes());
    t.eng->game.secondary_start_request = true;
    serve_secondary_start_request(*t.eng);
    EXPECT_TRUE(secondary_running(t.eng->script));
    EXPECT_FALSE(t.eng->game.secondary_start_request);
    EXPECT_EQ(t.secondary().scenario, 31);
}

TEST(EndCommand, BothCodesEndTheGameInTheMainContext) {
    for (uint16_t code : {uint16_t(0x05), uint16_t(0xFFFF)}) {
        FlowEngine t;
        t.start(Script().op(code));
        // Cleared first, so that the set bit at the end is the command's doing.
        t.eng->game.present_bit = false;
        t.step();
        EXPECT_TRUE(t.eng->session.halt);
        EXPECT_TRUE(t.eng->session.close_requested);
        EXPECT_TRUE(t.eng->session.forced_exit);
        EXPECT_FALSE(t.eng->session.exit_confirmation);
        EXPECT_TRUE(t.eng->game.present_bit);
    }
}

}  // namespace
}  // namespace q
