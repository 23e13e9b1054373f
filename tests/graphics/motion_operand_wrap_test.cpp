// Every graphics and motion command with operands at the ends of their ranges,
// then ticks that run the motions and draw the frames: the arithmetic on the
// operands wraps as 32-bit numbers instead of overflowing (the sanitizer build
// aborts on an overflow), and nothing is drawn outside the frame.
#include <gtest/gtest.h>

#include <string>

#include "engine/script/catalogue.h"
#include "engine/script/game_thread.h"
#include "engine/script/vm.h"
#include "graphics_fixture.h"
#include "tools/scenario_assembler.h"

namespace q::test {
namespace {

// Operand source with extreme values; `variant` picks which end.
std::string extreme(Operand form, int variant) {
    const char* d = variant ? "-2147483648" : "2147483647";
    switch (form) {
        case Operand::None: return "";
        case Operand::Byte:
        case Operand::ByteOne: return variant ? "255" : "2";
        case Operand::Word:
        case Operand::WordOne: return "65535";
        case Operand::Dword:
        case Operand::Hundredths: return d;
        case Operand::String: return "\"NONE\"";
        case Operand::Raw8: return "255";
        case Operand::Raw16: return "65535";
        case Operand::Raw32: return d;
        case Operand::Var: return "V[1]";
        case Operand::Target: return "here";
        case Operand::MessageNo: return "1";
        case Operand::Text: return "\"a\"";
        case Operand::Name: return "\"n\"";
        case Operand::Condition: return "V[1] == 0 else here";
        case Operand::Choices: return "1, [\"a\"]";
        case Operand::CommitFlags: return "[1, 1, 1]";
        case Operand::KeyFrames:
            return std::string("0, [(") + d + ", " + d + ", " + d + ", 1, 65535, 2, 65535, 3, 65535, " + d + "), (" +
                   d + ", 0, 1, 0, 0, 0, 0, 0, 0, 1)]";
        case Operand::FrameFiles: return "[\"A\"]";
        case Operand::FrameSteps: return std::string("[(65535, ") + d + "), (0, 1)]";
        case Operand::ViewPath: return std::string("7, [(") + d + ", " + d + ", " + d + "), (0, 0, 1)]";
    }
    return "";
}

TEST(MotionOperandWrap, EveryGraphicsAndMotionCommandAtTheEndsOfItsRanges) {
    int ran = 0;
    for (const CommandInfo& cmd : kCatalogue) {
        if (cmd.group != CommandGroup::Graphics && cmd.group != CommandGroup::Motion) continue;
        for (int variant = 0; variant < 2; ++variant) {
            GfxScene s;
            s.g.coverage.assign(size_t(kScreenPixels), 0u);  // as start-up makes them
            s.g.coverage_rows.assign(size_t(kScreenHeight), 0u);
            s.eng.res.config.transitions[99] = GfxScene::record(4, 0xFFFFFFFFu, 255);
            s.solid(4, 640, 480, 0xFF336699u);
            s.show_front(4);
            s.solid(510, 64, 48, 0x80FFFFFFu, true);
            s.show_front(510);
            std::string line = cmd.mnemonic;
            for (int i = 0; i < cmd.operand_count; ++i)
                line += (i ? ", " : " ") + extreme(cmd.operands[size_t(i)], variant);
            const std::string source = "here:\n    " + line + "\n    commit_all\nloop:\n    wait 1\n    jump loop\n";
            tool::AsmResult r = tool::assemble_scenario(source, "extreme.qs", {});
            ASSERT_TRUE(r.errors.empty()) << source << r.errors[0];
            s.t.load_main(r.bytes, 2);
            game_thread_begin(s.eng);
            for (int tick = 0; tick < 16; ++tick) {
                s.t.clock.now += 397;  // well into and past the motions' times
                if (!game_tick(s.eng)) break;
            }
            compose_frame(s.eng.gfx, s.eng.game.tick_time, s.eng.res.system_save.settings.snow_animated != 0);
            ++ran;
        }
    }
    EXPECT_GT(ran, 50);
}

}  // namespace
}  // namespace q::test
