/*
 * Feeds short byte scripts to fetch_and_dispatch and checks which handler ran, how far the
 * position moved and what became of the present bit. A dispatch selects the context, reads a
 * two-byte opcode at its position and calls the handler in the opcode table, which reads its own
 * operands from there. The scripts end in or contain opcodes without a command, such as 0x4000,
 * whose default handler takes no operands. A test that swaps in a handler does so before the
 * dispatch, since the table is consulted at that moment.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/script/catalogue.h"
#include "engine/script/default_handlers.h"
#include "engine/script/operands.h"
#include "engine/script/vm.h"
#include "support/fake_platform.h"

namespace q {
namespace {

// Marks which opcode ran, through variable 0, and reads one byte operand.
void marking_handler(Engine& eng) {
    // Everything goes through the current context, so the values left here also show which context
    // was selected. The operand is a tag and a value: 00 09 reads as 9 and moves the position by
    // two.
    eng.script.variables[0] = current_context(eng).opcode;
    eng.script.variables[1] = read_byte(eng);
    eng.script.variables[2] = int32_t(eng.script.selector);
}

TEST(Dispatch, OpcodesAreBigEndianAndHandlersReadTheirOperands) {
    test::TestEngine t;
    t.eng->opcodes.handlers[0x0040] = marking_handler;
    // These scripts have no header bytes, so position 0 is the first opcode. The marked command
    // ends at 4: two opcode bytes, a tag and a value.
    t.load_main({0x00, 0x40, 0x00, 0x09, 0x40, 0x00});
    fetch_and_dispatch(*t.eng, kMainContext);
    EXPECT_EQ(t.eng->script.variables[0], 0x40);
    EXPECT_EQ(t.eng->script.variables[1], 9);
    EXPECT_EQ(t.eng->script.contexts[0].position, 4u);

    // 40 00 is opcode 0x4000, which has no command: the default handler.
    t.eng->script.variables[0] = 0;
    uint32_t bit = t.eng->game.present_bit;
    fetch_and_dispatch(*t.eng, kMainContext);
    EXPECT_EQ(t.eng->script.variables[0], 0);
    EXPECT_EQ(t.eng->script.contexts[0].opcode, 0x4000);
    EXPECT_EQ(t.eng->script.contexts[0].previous_opcode, 0x0040);
    EXPECT_EQ(t.eng->script.contexts[0].position, 6u);
    EXPECT_EQ(t.eng->game.present_bit, 1 - bit);
}

TEST(Dispatch, TheSecondaryContextRunsWithTheSelectorSetToIt) {
    test::TestEngine t;
    t.eng->opcodes.handlers[0x0040] = marking_handler;
    t.load_main({0x00, 0x02});
    ScriptContext& sec = t.eng->script.contexts[kSecondaryContext];
    sec.buffer = {0x00, 0x40, 0x00, 0x07};
    sec.length = 4;
    fetch_and_dispatch(*t.eng, kSecondaryContext);
    EXPECT_EQ(t.eng->script.variables[1], 7);
    EXPECT_EQ(t.eng->script.variables[2], kSecondaryContext);
    EXPECT_EQ(sec.position, 4u);
    EXPECT_EQ(t.eng->script.contexts[kMainContext].position, 0u);
    // The selector keeps naming the secondary context until the next dispatch, which sets it again
    // from its argument.
    fetch_and_dispatch(*t.eng, kMainContext);
    EXPECT_EQ(t.eng->script.selector, uint32_t(kMainContext));
}

TEST(Dispatch, AnOpcodeWithoutACommandConsumesTwoBytesAndTogglesThePresentBit) {
    // 0x0002 has no command: its "operands" run as the next opcodes.
    test::TestEngine t;
    // The bytes run as 0x0002, 0x0123 and 0x4567, three opcodes without a command, giving
    // positions 2, 4 and 6.
    t.load_main({0x00, 0x02, 0x01, 0x23, 0x45, 0x67});
    for (int i = 0; i < 3; ++i) {
        uint32_t bit = t.eng->game.present_bit;
        fetch_and_dispatch(*t.eng, kMainContext);
        EXPECT_EQ(t.eng->game.present_bit, 1 - bit);
        EXPECT_EQ(t.eng->script.contexts[0].position, uint32_t(2 * (i + 1)));
    }
    EXPECT_EQ(t.eng->script.contexts[0].opcode, 0x4567);
}

TEST(Dispatch, EveryOpcodeOutsideTheCatalogueRunsTheDefaultHandler) {
    OpcodeTable table;
    fill_opcode_table(table);
    int defaults = 0;
    // The counter is wider than an opcode on purpose: a uint16_t would wrap to 0 after 0xFFFF and
    // the loop would not end.
    for (uint32_t op = 0; op < 0x10000; ++op) {
        bool listed = find_command(uint16_t(op)) != nullptr;
        bool is_default = table.handlers[op] == default_handler;
        EXPECT_NE(listed, is_default) << std::hex << op;
        defaults += is_default;
    }
    // The total guards the catalogue's size as well, so adding or removing a command means
    // changing 179 here.
    EXPECT_EQ(defaults, 65536 - 179);
}

TEST(Dispatch, OpcodeFFFFRunsTheHandlerOf0005) {
    OpcodeTable table;
    fill_opcode_table(table);
    EXPECT_EQ(table.handlers[0xFFFF], table.handlers[0x0005]);
}

TEST(Dispatch, FFFFEndsTheGameOrTheSecondaryContextAs0005Does) {
    for (uint16_t op : {uint16_t(0x0005), uint16_t(0xFFFF)}) {
        test::TestEngine main;
        main.load_main({uint8_t(op >> 8), uint8_t(op)});
        fetch_and_dispatch(*main.eng, kMainContext);
        EXPECT_TRUE(main.eng->session.halt) << std::hex << op;
        EXPECT_TRUE(main.eng->session.forced_exit) << std::hex << op;
        EXPECT_TRUE(main.eng->session.close_requested) << std::hex << op;

        test::TestEngine sec;
        sec.load_main({0x40, 0x00});
        ScriptContext& c = sec.eng->script.contexts[kSecondaryContext];
        c.buffer = {uint8_t(op >> 8), uint8_t(op)};
        c.length = 2;
        // Marked running by hand, since no start command ran; otherwise the check that it has
        // ended would prove nothing.
        sec.eng->script.contexts[kSecondaryContext].active = true;
        fetch_and_dispatch(*sec.eng, kSecondaryContext);
        EXPECT_FALSE(secondary_running(sec.eng->script)) << std::hex << op;
        EXPECT_FALSE(sec.eng->session.halt) << std::hex << op;
        EXPECT_FALSE(sec.eng->session.close_requested) << std::hex << op;
    }
}

// A fetch needs two bytes. In the three-byte script one is left at position 2, so the context
// stops there without consuming it. A position of 1000 is pulled back to the script's length, 2,
// while 1 is still inside the script and stays as it is.
TEST(Dispatch, AContextThatLeavesItsScriptStopsAndFetchesNothingMore) {
    struct Case {
        const char* what;
        std::vector<uint8_t> script;
        uint32_t start;
        uint32_t stops_at;
    } cases[] = {
        {"ends exactly after a command", {0x40, 0x00}, 0, 2},
        {"one stray byte left", {0x40, 0x00, 0x40}, 0, 2},
        {"position beyond the end", {0x40, 0x00}, 1000, 2},
        {"position at the last byte", {0x40, 0x00}, 1, 1},
        {"empty script", {}, 0, 0},
    };
    for (const Case& c : cases) {
        test::TestEngine t;
        t.load_main(c.script, c.start);
        ScriptContext& ctx = t.eng->script.contexts[0];
        testing::internal::CaptureStderr();
        // Repeated calls show that stopping is final and reported once: the later search for the
        // word must find no second one.
        for (int i = 0; i < 5; ++i) fetch_and_dispatch(*t.eng, kMainContext);
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(ctx.stopped) << c.what;
        EXPECT_EQ(ctx.position, c.stops_at) << c.what;
        EXPECT_NE(said.find("main script context stopped"), std::string::npos) << c.what << ": " << said;
        EXPECT_EQ(said.find("stopped", said.find("stopped") + 1), std::string::npos) << c.what << ": said twice";
    }
}

TEST(Dispatch, AStoppedContextRunsNoHandler) {
    test::TestEngine t;
    t.eng->opcodes.handlers[0x0040] = marking_handler;
    t.load_main({0x00, 0x40, 0x00, 0x01});
    // The script itself could run, so the flag alone is what holds the handler back.
    t.eng->script.contexts[0].stopped = true;
    fetch_and_dispatch(*t.eng, kMainContext);
    EXPECT_EQ(t.eng->script.variables[0], 0);
    EXPECT_EQ(t.eng->script.contexts[0].position, 0u);
}

// A command whose behaviour is not built consumes exactly its operands.
struct ConsumeCase {
    const char* what;
    std::vector<uint8_t> script;  // one command, then 0x4000
    uint32_t next;                // position of the 0x4000
    char present;                 // 'S' set, 'T' toggle, 'U' untouched
};

// From 0 the results for S, T and U are 1, 1 and 0; from 1 they are 1, 0 and 1.
uint32_t present_after(char rule, uint32_t before) {
    return rule == 'S' ? 1u : rule == 'T' ? 1u - before : before;
}

TEST(ConsumingHandler, ReadsExactlyTheOperandsAndAppliesThePresentRule) {
    // Text bytes are stored XORed with the key, so a closing 0 appears in the script as the key
    // itself. A name closes on 1 instead, and a descrambled 0 inside it does not end it.
    const uint8_t k = kDefaultTextKey;
    // For 0x50 with immediates the sum is opcode 2, tagged byte 2 and two tagged dwords of 5, so
    // 14. As variables the three operands take 3 bytes each, so 11. In the colour case two raw
    // bytes equal the key; read as text, the first would end the command at 6 instead of 13.
    const ConsumeCase cases[] = {
        {"0x50 canvas: b1 d d, immediates", {0x00, 0x50, 0x00, 0x03, 0x00, 0, 0, 2, 0x80, 0x00, 0, 0, 1, 0xE0, 0x40, 0x00},
         14, 'S'},
        {"0x50 canvas: b1 d d, variables", {0x00, 0x50, 0x01, 0, 3, 0x01, 0, 4, 0x01, 0, 5, 0x40, 0x00}, 11, 'S'},
        {"0x60 load picture: b1 s b", {0x00, 0x60, 0x00, 0x01, 'b', 'g', 0x00, 0x00, 0x02, 0x40, 0x00}, 9, 'T'},
        {"0x0B message switches: b b", {0x00, 0x0B, 0x00, 0x01, 0x01, 0x00, 0x02, 0x40, 0x00}, 7, 'S'},
        {"0x70 commit: count then flags", {0x00, 0x70, 0x03, 1, 0, 1, 0x40, 0x00}, 6, 'S'},
        {"0x71 commit with snow", {0x00, 0x71, 0x01, 1, 0, 1, 0, 0x40, 0x00}, 7, 'S'},
        {"0x98 load frames: b1 d d r16 N s...",
         {0x00, 0x98, 0x00, 0x01, 0x00, 0, 0, 0, 0, 0x00, 0, 0, 0, 0, 0x00, 0x02, 'a', 0, 'b', 0, 0x40, 0x00}, 20, 'T'},
        {"0x99 frame steps: w1 d each", {0x00, 0x99, 0x00, 0x01, 0x00, 0x02, 0x00, 0x00, 0x01, 0x00, 0, 0, 0, 100,
                                         0x01, 0x00, 0x05, 0x01, 0x00, 0x06, 0x40, 0x00},
         20, 'T'},
        {"0x9E view path: ignored byte, count, 3 d each",
         {0x00, 0x9E, 0x00, 0x01, 0x00, 0x01, 0x00, 0, 0, 0, 1, 0x01, 0, 2, 0x00, 0, 0, 0, 3, 0x40, 0x00}, 19, 'T'},
        {"0x96 key-frames", {0x00, 0x96, 0x00, 0x01, 0x07, 0x01,
                             0x01, 0, 1, 0x01, 0, 2, 0x01, 0, 3,          // x y depth
                             0x01, 0x01, 0, 4, 0x00, 0x01, 0, 5, 0x02, 0x00, 0, 0, 0, 9,  // 3 x (dir, h)
                             0x00, 0, 0, 3, 0xE8,                          // arrival
                             0x40, 0x00},
         34, 'T'},
        {"0x128 edit field: b r8 w w w w",
         {0x01, 0x28, 0x00, 0x00, 0x07, 0x00, 0, 1, 0x00, 0, 2, 0x01, 0, 3, 0x00, 0, 4, 0x40, 0x00}, 17, 'S'},
        {"0x115 message window on: present bit untouched", {0x01, 0x15, 0x40, 0x00}, 2, 'U'},
        {"0x00 text ends at the scrambled terminator",
         {0x00, 0x00, uint8_t('A' ^ k), uint8_t('B' ^ k), uint8_t(0x00 ^ k), 0x40, 0x00}, 5, 'S'},
        {"0x00 text: colour components are stored as they are",
         {0x00, 0x00, uint8_t(0xFF ^ k), uint8_t(0x02 ^ k), 0x00, uint8_t(k), 0x01, 0x00, uint8_t(k), 0x00, 0x10,
          uint8_t('x' ^ k), uint8_t(k), 0x40, 0x00},
         13, 'S'},
        {"0x01 name ends at the byte that descrambles to 1",
         {0x00, 0x01, uint8_t('N' ^ k), uint8_t(0x00 ^ k), uint8_t(0x01 ^ k), 0x40, 0x00}, 5, 'S'},
        {"0xC4 read slot header: w, 7 variables",
         {0x00, 0xC4, 0x00, 0x00, 0x01, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0x40, 0x00}, 19, 'T'},
    };
    for (const ConsumeCase& c : cases) {
        // Both starting values are needed: from 0 a set and a toggle look alike, and from 1 a set
        // and an untouched bit do.
        for (uint32_t before : {0u, 1u}) {
            test::TestEngine t;
            t.load_main(c.script);
            t.eng->game.present_bit = before;
            // The consuming handler itself, whether or not the command is built by now.
            t.eng->opcodes.handlers[uint16_t((c.script[0] << 8) | c.script[1])] = consume_operands_handler;
            fetch_and_dispatch(*t.eng, kMainContext);
            EXPECT_EQ(t.eng->script.contexts[0].position, c.next) << c.what;
            EXPECT_EQ(t.eng->game.present_bit, present_after(c.present, before)) << c.what;
            EXPECT_FALSE(t.eng->script.contexts[0].stopped) << c.what;
            // Reading 0x4000 next proves that the command stopped on the exact boundary.
            fetch_and_dispatch(*t.eng, kMainContext);
            EXPECT_EQ(t.eng->script.contexts[0].opcode, 0x4000) << c.what;
        }
    }
}

TEST(ConsumingHandler, OperandsCutByTheEndStopTheContextWhereTheCommandBegan) {
    const uint8_t k = kDefaultTextKey;
    // The last two carry a count of 65,535 with hardly any data behind it, so the reader has to
    // give up when the script runs out and not rely on the count.
    const std::vector<std::vector<uint8_t>> scripts = {
        {0x00, 0x50, 0x00, 0x03, 0x00, 0, 0},                  // dword cut
        {0x00, 0x60, 0x00, 0x01, 'b', 'g'},                    // string without terminator
        {0x00, 0x70, 0x05, 1, 1},                              // fewer flags than the count
        {0x00, 0x00, uint8_t('A' ^ k), uint8_t('B' ^ k)},      // text without terminator
        {0x00, 0x00, uint8_t(0xFF ^ k), uint8_t(0x02 ^ k), 0x00, 0x01},  // colour cut short
        {0x00, 0x98, 0x00, 0x01, 0x00, 0, 0, 0, 0, 0x00, 0, 0, 0, 0, 0xFF, 0xFF, 'a', 0},
        {0x00, 0x99, 0x00, 0x01, 0xFF, 0xFF, 0x00, 0x00},
    };
    for (const auto& s : scripts) {
        test::TestEngine t;
        t.load_main(s);
        t.eng->opcodes.handlers[uint16_t((s[0] << 8) | s[1])] = consume_operands_handler;
        testing::internal::CaptureStderr();
        fetch_and_dispatch(*t.eng, kMainContext);
        testing::internal::GetCapturedStderr();
        EXPECT_TRUE(t.eng->script.contexts[0].stopped) << std::hex << s[1];
        // Position 2 is just after the opcode: operands read before the cut do not leave the
        // position part-way through the command.
        EXPECT_EQ(t.eng->script.contexts[0].position, 2u) << std::hex << s[1];
    }
}

TEST(ConsumingHandler, TextIsReadWithTheGamesKey) {
    test::TestEngine t;
    const uint8_t key = 0x33;
    t.eng->script.text_key = key;
    t.eng->opcodes.handlers[0x0000] = consume_operands_handler;
    // The middle byte would be the terminator under the default key and would end the text at 4.
    // Under 0x33 it is an ordinary character, and the text ends one byte later, at 5.
    t.load_main({0x00, 0x00, uint8_t('a' ^ key), uint8_t(kDefaultTextKey), uint8_t(0 ^ key), 0x40, 0x00});
    fetch_and_dispatch(*t.eng, kMainContext);
    EXPECT_EQ(t.eng->script.contexts[0].position, 5u);
}

}  // namespace
}  // namespace q
