/*
 * Takes scenarios from source to bytes to listing and back to bytes, and requires the two byte
 * sequences to be equal. For each command in kCatalogue, example and command_line build a source
 * line from the operand forms, and one_command_source wraps it between a label and a marker, so
 * that a reader which stops too early or too late is noticed. The same sources also check that the
 * catalogue's skip_operands and the VM consume exactly the operands the assembler wrote. The last
 * tests cover a whole scenario, bytes that form no command, text keys and a file that is too
 * short.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/byte_reader.h"
#include "engine/script/catalogue.h"
#include "engine/script/default_handlers.h"
#include "engine/script/vm.h"
#include "engine/engine.h"
#include "tools/scenario_assembler.h"
#include "tools/scenario_disassembler.h"

namespace q::tool {
namespace {

// Source for one operand of a form; `variant` picks immediates (0) or
// variables and other spellings (1).
std::string example(Operand form, int variant) {
    // An operand form added to the catalogue needs a case here with two spellings that assemble;
    // otherwise the commands that use it are tested with an empty operand.
    switch (form) {
        case Operand::None: return "";
        case Operand::Byte:
        case Operand::ByteOne: return variant ? "V[12]" : "7";
        case Operand::Word:
        case Operand::WordOne: return variant ? "V[13]:2" : "300";
        case Operand::Dword:
        case Operand::Hundredths: return variant ? "V[14]" : "-5";
        case Operand::String: return variant ? "\"絵\\x01\"" : "\"BG01\"";
        case Operand::Raw8: return variant ? "255" : "3";
        case Operand::Raw16: return variant ? "65535" : "513";
        // Covers both ways to fill 32 bits: the largest unsigned value and a negative number.
        case Operand::Raw32: return variant ? "4294967295" : "-2";
        // 65535 is the highest index the assembler accepts; V[65536] is out of range.
        case Operand::Var: return variant ? "V[65535]" : "V[29999]";
        case Operand::Target: return variant ? "0x10" : "here";
        case Operand::MessageNo: return variant ? "65535" : "4";
        case Operand::Text: return variant ? "\"a\"" : "\"テキスト\\n二行目\\c{1,2,V[3]}色\\c{}\\N{51}\"";
        case Operand::Name: return variant ? "\"\\N{0}\"" : "\"名前\"";
        case Operand::Condition:
            // The second spelling lists tokens directly. Its parentheses do not balance, so no
            // ordinary expression could produce this sequence.
            return variant ? "tokens[ ( 1 ) ( end op(0x28, 7) ] else here"
                           : "V[1] + 2 * V[3] >= 4 || V[5] != -6 && !(V[7] % 3) else here";
        // A choice needs at least one item, so its smallest example holds one empty string where
        // other lists can use [].
        case Operand::Choices: return variant ? "0, [\"\"]" : "2, [\"はい\", \"いいえ\"]";
        case Operand::CommitFlags: return variant ? "[]" : "[1, 0, 1]";
        case Operand::KeyFrames:
            return variant ? "9, []" : "0, [(1, 2, 3, 1, 90, 0, 0, 2, V[4], 1000), (0, 0, 0, 0, 0, 0, 0, 0, 0, 5)]";
        case Operand::FrameFiles: return variant ? "[]" : "[\"A\", \"B\"]";
        case Operand::FrameSteps: return variant ? "[]" : "[(0, 100), (V[2], 200)]";
        case Operand::ViewPath: return variant ? "7, []" : "7, [(0, V[1], 100)]";
    }
    return "";
}

std::string command_line(const CommandInfo& cmd, int variant) {
    // The first operand follows a space and later ones a comma, so three operands give `name a, b,
    // c`; with none, the mnemonic stands alone.
    std::string line = cmd.mnemonic;
    for (int i = 0; i < cmd.operand_count; ++i) line += (i ? ", " : " ") + example(cmd.operands[size_t(i)], variant);
    return line;
}

// One command after a label, then a default-handler opcode that marks its end.
std::string one_command_source(const CommandInfo& cmd, int variant) {
    // `here` resolves to offset 2, just past the header, and is the label that the target and
    // condition examples refer to.
    return "here:\n    " + command_line(cmd, variant) + "\n    bytes 0x40, 0x00\n";
}

TEST(AsmRoundTrip, EveryCommandAssemblesDisassemblesAndAssemblesToTheSameBytes) {
    for (const CommandInfo& cmd : kCatalogue)
        for (int variant : {0, 1}) {
            std::string source = one_command_source(cmd, variant);
            AsmResult first = assemble_scenario(source, "cmd.qs", {});
            ASSERT_TRUE(first.errors.empty()) << source << first.errors[0];
            Result<std::string> disassembled = disassemble_scenario(first.bytes, {});
            ASSERT_TRUE(disassembled) << disassembled.message();
            const std::string& listing = *disassembled;
            // Only the marker is left as bytes: the command itself is printed by name.
            EXPECT_EQ(listing.find("bytes"), listing.rfind("bytes")) << listing;
            // The four leading spaces tie the match to the start of a command line, so the
            // mnemonic cannot be found inside a string or a label.
            EXPECT_NE(listing.find("    " + std::string(cmd.mnemonic)), std::string::npos) << listing;
            AsmResult second = assemble_scenario(listing, "listing.qs", {});
            ASSERT_TRUE(second.errors.empty()) << listing << second.errors[0];
            // Bytes are compared and not source text, because the listing may spell an operand or
            // name a label in its own way.
            EXPECT_EQ(second.bytes, first.bytes) << cmd.mnemonic << "\n" << listing;
        }
}

TEST(AsmRoundTrip, EveryCommandIsReadBackExactlyByTheCatalogueAndTheVm) {
    for (const CommandInfo& cmd : kCatalogue)
        for (int variant : {0, 1}) {
            AsmResult r = assemble_scenario(one_command_source(cmd, variant), "cmd.qs", {});
            ASSERT_TRUE(r.errors.empty()) << r.errors[0];
            const size_t end = r.bytes.size() - 2;  // where the marker opcode starts
            // The opcode directly follows the two header bytes, as the label before it takes no
            // space.
            ASSERT_EQ(get_u16be(r.bytes.data() + 2), cmd.opcode);

            // Reading starts at 4, after the header and the opcode, because skip_operands expects
            // to stand on the first operand.
            ByteReader in(r.bytes.data(), r.bytes.size(), 4);
            ASSERT_TRUE(skip_operands(cmd, in, kDefaultTextKey)) << cmd.mnemonic;
            EXPECT_EQ(in.pos(), end) << cmd.mnemonic << " variant " << variant;

            auto eng = std::make_unique<Engine>();
            // Only the opcode under test gets the handler that consumes operands. A new Engine for
            // each round keeps handlers and script state from leaking into the next command.
            eng->opcodes.handlers.fill(default_handler);
            eng->opcodes.handlers[cmd.opcode] = consume_operands_handler;
            ScriptContext& c = eng->script.contexts[kMainContext];
            c.buffer = r.bytes;
            c.length = uint32_t(r.bytes.size());
            // The VM reads an opcode at its position, so it has to start behind the header.
            c.position = 2;
            fetch_and_dispatch(*eng, kMainContext);
            // After one dispatch the position must rest on the marker. One byte off, and the VM
            // would take operand bytes for the next opcode.
            EXPECT_EQ(c.position, end) << cmd.mnemonic << " variant " << variant;
            EXPECT_FALSE(c.stopped) << cmd.mnemonic;
        }
}

TEST(AsmRoundTrip, AWholeScenarioKeepsItsLabelsAndHeader) {
    const char* source =
        ".header 0x1234\n"
        "top:\n"
        "    result V[10]\n"
        "    set 0\n"
        "loop:\n"
        "    add 1\n"
        "    if V[10] < 3 else done\n"
        "    call sub\n"
        "    jump loop\n"
        "sub:\n"
        "    return\n"
        "done:\n"
        "    end\n";
    AsmResult r = assemble_scenario(source, "s.qs", {});
    ASSERT_TRUE(r.errors.empty()) << r.errors[0];
    EXPECT_EQ(r.bytes[0], 0x12);
    EXPECT_EQ(r.bytes[1], 0x34);
    Result<std::string> disassembled = disassemble_scenario(r.bytes, {});
    ASSERT_TRUE(disassembled);
    const std::string& listing = *disassembled;
    // Every target is the start of a command, so each gets a label.
    size_t header = listing.find(".header 0x1234\n");
    ASSERT_NE(header, std::string::npos) << listing;
    // Adding 10 moves past `.header 0x`, so the search skips the header's own number. Any further
    // "0x" would be a jump target printed as an offset.
    EXPECT_EQ(listing.find("0x", header + 10), std::string::npos) << listing;
    AsmResult again = assemble_scenario(listing, "l.qs", {});
    ASSERT_TRUE(again.errors.empty()) << again.errors[0];
    EXPECT_EQ(again.bytes, r.bytes);
}

TEST(AsmRoundTrip, BytesThatAreNoCommandSurviveAsBytes) {
    // Each entry is something the assembler's named commands cannot reproduce. For example, target
    // 3 is the second byte of the jump's own opcode, and a three-byte condition is no multiple of
    // the five-byte token. The group 1 + 2 + 3 holds 8 tokens in 40 bytes (0x28); written as an
    // expression it would come back as two nested groups with 10 tokens.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"an opcode without a command", {0, 0, 0x00, 0x02, 0x00, 0x05}},
        {"a command cut by the end of the file", {0, 0, 0x00, 0x50, 0x00, 0x01, 0x00}},
        {"one stray byte", {0, 0, 0x00, 0x05, 0x07}},
        {"a jump into the middle of a command", {0, 0, 0x00, 0x30, 0, 0, 0, 3, 0x00, 0x05}},
        {"a condition whose length is not whole tokens", {0, 0, 0x00, 0x40, 0x00, 0x03, 0, 0, 0, 2, 1, 2, 3}},
        {"a condition with a group of three operands",
         {0, 0, 0x00, 0x40, 0x00, 0x28, 0, 0, 0, 2, 0x01, 0, 0, 0, 0, 0x11, 0, 0, 0, 1, 0x30, 0, 0, 0, 0,
          0x11, 0, 0, 0, 2, 0x30, 0, 0, 0, 0, 0x11, 0, 0, 0, 3, 0x02, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0}},
        {"a choice of eleven items",
         {0, 0, 0x00, 0x28, 11, 1, 'a', 0, 'a', 0, 'a', 0, 'a', 0, 'a', 0, 'a', 0, 'a', 0, 'a', 0, 'a', 0, 'a', 0,
          'a', 0}},
        {"a string with bytes that are no Shift-JIS", {0, 0, 0x00, 0x60, 0x00, 0x01, 0x81, 0x20, 0xFD, 0, 0x00, 0x00}},
        {"an empty file body", {0, 0}},
    };
    // Only the bytes must survive, so nothing is asked of how the listing looks beyond that it
    // assembles without errors.
    for (const Case& c : cases) {
        Result<std::string> disassembled = disassemble_scenario(c.bytes, {});
        ASSERT_TRUE(disassembled) << c.what;
        const std::string& listing = *disassembled;
        AsmResult again = assemble_scenario(listing, "l.qs", {});
        ASSERT_TRUE(again.errors.empty()) << c.what << "\n" << listing << again.errors[0];
        EXPECT_EQ(again.bytes, c.bytes) << c.what << "\n" << listing;
    }
}

TEST(AsmRoundTrip, TextsAreReadWithTheKeyTheyWereWrittenWith) {
    // Both option structs must carry the same key, since the file is read here without any record
    // of it.
    AsmOptions a;
    a.text_key = 0xC3;
    AsmResult r = assemble_scenario("text \"鍵\"\n", "k.qs", a);
    ASSERT_TRUE(r.errors.empty());
    DisasmOptions d;
    d.text_key = 0xC3;
    Result<std::string> keyed = disassemble_scenario(r.bytes, d);
    ASSERT_TRUE(keyed);
    const std::string& with_key = *keyed;
    EXPECT_NE(with_key.find("text \"鍵\""), std::string::npos) << with_key;
    Result<std::string> plain = disassemble_scenario(r.bytes, {});
    ASSERT_TRUE(plain);
    const std::string& with_default = *plain;
    EXPECT_EQ(with_default.find("text \"鍵\""), std::string::npos) << with_default;
    // Reading and writing with the same default key cancel out, even though the listing shows a
    // different text.
    AsmResult again = assemble_scenario(with_default, "l.qs", {});
    ASSERT_TRUE(again.errors.empty());
    EXPECT_EQ(again.bytes, r.bytes) << "without the key the bytes still survive";
}

TEST(AsmRoundTrip, DisassemblingTooShortAFileIsAnError) {
    // One byte cannot hold the two-byte header, whereas a header with nothing after it is
    // accepted.
    Result<std::string> listing = disassemble_scenario({0x00}, {});
    ASSERT_FALSE(listing);
    EXPECT_NE(listing.message().find("too short"), std::string::npos);
}

}  // namespace
}  // namespace q::tool
