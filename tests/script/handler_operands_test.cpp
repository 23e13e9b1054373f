// Every live command handler, run on a bare engine, reads exactly the operand
// bytes the catalogue spells for it, with each tagged operand given as an
// immediate and as a variable, and leaves the present bit as its rule says.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/script/catalogue.h"
#include "engine/script/expression.h"
#include "engine/shell/engine_reset.h"
#include "engine/text/text_key.h"
#include "flow_fixture.h"

namespace q {
namespace {

using test::FlowEngine;
using test::Script;

constexpr uint16_t kScenario = 7;
constexpr uint16_t kOperandVariable = 100;  // the variable the variable forms name

// The operand bytes of one command, with its jump targets still to be placed.
struct Operands {
    Script bytes;
    std::vector<uint32_t> targets;  // where each r32 target sits in `bytes`
};

void tagged(Script& s, bool variable, int width) {
    if (variable) {
        s.var_ref(kOperandVariable);
        return;
    }
    s.u8(0);
    if (width == 1) s.u8(0);
    else if (width == 2) s.u16(0);
    else s.u32(0);
}

void scrambled(Script& s, const char* text, uint8_t terminator, uint8_t key) {
    std::vector<uint8_t> out;
    ASSERT_TRUE(scramble_text(text, key, terminator, out).ok());
    for (uint8_t b : out) s.u8(b);
}

void key_frames(Script& s, bool variable) {
    s.u8(0).u8(1);
    for (int k = 0; k < 3; ++k) tagged(s, variable, 4);
    for (int axis = 0; axis < 3; ++axis) {
        s.u8(0);
        tagged(s, variable, 4);
    }
    tagged(s, variable, 4);
}

void put_operand(Operands& o, Operand form, bool variable, uint8_t key) {
    Script& s = o.bytes;
    switch (form) {
        case Operand::None: return;
        case Operand::Byte:
        case Operand::ByteOne: return tagged(s, variable, 1);
        case Operand::Word:
        case Operand::WordOne: return tagged(s, variable, 2);
        case Operand::Dword:
        case Operand::Hundredths: return tagged(s, variable, 4);
        case Operand::String: s.str("x"); return;
        case Operand::Raw8: s.u8(0); return;
        case Operand::Raw16:
        case Operand::MessageNo: s.u16(0); return;
        case Operand::Var: s.u16(kOperandVariable); return;
        case Operand::Raw32: s.u32(0); return;
        case Operand::Target:
            o.targets.push_back(s.pos());
            s.u32(0);
            return;
        case Operand::Text: return scrambled(s, "a", 0x00, key);
        case Operand::Name: return scrambled(s, "n", 0x01, key);
        case Operand::Condition:
            s.u16(5);
            o.targets.push_back(s.pos());
            s.u32(0);
            s.tok(kTokConstant, 1);
            return;
        case Operand::Choices: s.u8(1).u8(4).str("a"); return;
        case Operand::CommitFlags: s.u8(1).u8(0); return;
        case Operand::KeyFrames: return key_frames(s, variable);
        case Operand::FrameFiles: s.u16(1).str("x"); return;
        case Operand::FrameSteps:
            s.u16(1);
            tagged(s, variable, 2);
            tagged(s, variable, 4);
            return;
        case Operand::ViewPath:
            s.u8(0).u8(1);
            for (int k = 0; k < 3; ++k) tagged(s, variable, 4);
            return;
    }
}

// The command at the scenario's start, its targets pointing just past its
// operands, then an end.
struct Stream {
    Script script;
    uint32_t after = 0;  // position just past the command's operands
};

Stream stream_for(const CommandInfo& cmd, bool variable, uint8_t key) {
    Operands o;
    for (int i = 0; i < cmd.operand_count; ++i) put_operand(o, cmd.operands[size_t(i)], variable, key);
    Stream st;
    st.script.op(cmd.opcode);
    const uint32_t base = st.script.pos();
    st.after = base + o.bytes.pos() - 2;  // the builder's two header bytes are not operands
    std::vector<uint8_t> operands(o.bytes.bytes().begin() + 2, o.bytes.bytes().end());
    for (uint32_t at : o.targets)
        for (int i = 0; i < 4; ++i) operands[at - 2 + uint32_t(i)] = uint8_t(st.after >> (24 - 8 * i));
    for (uint8_t b : operands) st.script.u8(b);
    st.script.op(0x0005);
    return st;
}

// Commands that leave the position elsewhere by design; for these the test
// checks where the operands ended through what they record instead.
enum class Moves : uint8_t { kNo, kCallsScenario, kLeavesScenario };

Moves moves(uint16_t opcode) {
    switch (opcode) {
        case 0x0033: return Moves::kCallsScenario;  // call_scenario: the return point is pushed
        // return (to where the call was made), return_scenario, jump_scenario and
        // end: another place, another scenario or nothing runs next.
        case 0x0032:
        case 0x0034:
        case 0x0035:
        case 0x0005:
        case 0xFFFF: return Moves::kLeavesScenario;
        default: return Moves::kNo;
    }
}

std::string describe(const CommandInfo& cmd, bool variable) {
    std::ostringstream o;
    o << cmd.mnemonic << " (0x" << std::hex << cmd.opcode << ") with " << (variable ? "variable" : "immediate")
      << " operands";
    return o.str();
}

// One engine serves every command: it is made anew in place before each.
void check_command(FlowEngine& t, const CommandInfo& cmd, bool variable) {
    SCOPED_TRACE(describe(cmd, variable));
    reset_engine_state(*t.eng);
    t.eng->res.config.text.read_flag_bytes = 4;
    t.use_disc(0);
    t.eng->game.quit = false;
    t.eng->gfx.frame.assign(size_t(kScreenPixels), 0u);
    t.eng->gfx.snapshot.assign(size_t(kScreenPixels), 0u);
    Stream st = stream_for(cmd, variable, t.eng->script.text_key);
    t.start(st.script, kScenario);
    t.eng->game.present_bit = true;
    t.step();

    const ScriptContext& c = t.main();
    EXPECT_FALSE(c.stopped) << "the operands ran past what the handler expected";
    switch (moves(cmd.opcode)) {
        case Moves::kNo: EXPECT_EQ(c.position, st.after) << "bytes read differ from the catalogue's layout"; break;
        case Moves::kCallsScenario:
            EXPECT_EQ(c.scenario_stack[0].scenario, kScenario);
            EXPECT_EQ(c.scenario_stack[0].position, st.after) << "the return point is not past the operands";
            break;
        case Moves::kLeavesScenario: break;
    }
    const uint32_t bit = t.eng->game.present_bit;
    switch (cmd.present) {
        case PresentRule::Set: EXPECT_EQ(bit, 1u) << "the present rule is 'set'"; break;
        case PresentRule::Toggle: EXPECT_EQ(bit, 0u) << "the present rule is 'toggle'"; break;
        case PresentRule::SetWhenChanged: EXPECT_EQ(bit, 1u); break;  // from 1: set or untouched
    }
}

TEST(LiveHandlers, ReadTheCatalogueOperandsInBothFormsAndApplyThePresentRule) {
    FlowEngine t;
    // Scenario 0 is there for the commands that call or jump to scenario 0.
    t.folder.scenario(0, Script().op(0x0005).bytes());
    for (const CommandInfo& cmd : kCatalogue) {
        if (!cmd.live) continue;
        check_command(t, cmd, false);
        check_command(t, cmd, true);
    }
}

}  // namespace
}  // namespace q
