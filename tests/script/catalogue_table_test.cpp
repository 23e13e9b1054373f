/*
 * Checks the command table for consistency with itself, with the find_command lookups and with the
 * handler table. Some tests walk kCatalogue, others go through find_command with fixed opcodes, so
 * a change to an entry has to keep both views in step. Another test feeds raw bytes to
 * skip_operand and compares how far the reader moved. The last one fills a fresh OpcodeTable and
 * holds its handler pointers against the live flags.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "common/byte_reader.h"
#include "engine/script/catalogue.h"
#include "engine/script/default_handlers.h"
#include "engine/script/opcode_table.h"
#include "engine/text/text_key.h"

namespace q {
namespace {

TEST(Catalogue, OpcodesAndNamesAreUniqueAndNamesAreIdentifiers) {
    std::set<uint16_t> opcodes;
    std::set<std::string> names;
    // c has to stay a reference: the lookups below are compared by address, and a copy would have
    // an address of its own.
    for (const CommandInfo& c : kCatalogue) {
        EXPECT_TRUE(opcodes.insert(c.opcode).second) << std::hex << c.opcode;
        EXPECT_TRUE(names.insert(c.mnemonic).second) << c.mnemonic;
        std::string n = c.mnemonic;
        ASSERT_FALSE(n.empty());
        EXPECT_TRUE(n[0] >= 'a' && n[0] <= 'z') << n;
        for (char ch : n) EXPECT_TRUE((ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_') << n;
        EXPECT_EQ(find_command(c.opcode), &c);
        EXPECT_EQ(find_command(std::string_view(c.mnemonic)), &c);
        for (int i = c.operand_count; i < kMaxOperands; ++i) EXPECT_EQ(c.operands[size_t(i)], Operand::None);
    }
    EXPECT_EQ(find_command(std::string_view("no_such_command")), nullptr);
}

// The opcodes that have no command of their own.
TEST(Catalogue, OpcodesKnownToHaveNoCommandAreNotListed) {
    // Both ends of a range are inclusive. The ranges must not overlap, because the sum below
    // counts each opcode in them once.
    const std::pair<uint16_t, uint16_t> ranges[] = {
        {0x02, 0x02},   {0x23, 0x27},   {0x29, 0x2B},   {0x2F, 0x2F},   {0x3D, 0x3F},   {0x41, 0x47},
        {0x4C, 0x4F},   {0x55, 0x57},   {0x5D, 0x5F},   {0x64, 0x67},   {0x69, 0x6F},   {0x7F, 0x7F},
        {0x82, 0x83},   {0x94, 0x95},   {0xA2, 0xBF},   {0xC9, 0xDF},   {0xEC, 0xED},   {0xFA, 0xFF},
        {0x102, 0x103}, {0x105, 0x10F}, {0x117, 0x11F}, {0x126, 0x127}, {0x131, 0x131}, {0x133, 0x133},
        {0x135, 0x135}, {0x137, 0x13F}, {0x141, 0xFFFE},
    };
    int unlisted = 0;
    for (auto [lo, hi] : ranges)
        for (uint32_t op = lo; op <= hi; ++op) {
            EXPECT_EQ(find_command(uint16_t(op)), nullptr) << std::hex << op;
            ++unlisted;
        }
    // Everything else from 0x00 to 0x140 is a command, and so is 0xFFFF.
    int listed_below_0x141 = 0;
    for (const CommandInfo& c : kCatalogue) listed_below_0x141 += c.opcode <= 0x140;
    // Three parts have to fill the 16-bit space exactly: the commands up to 0x140, the gaps, and 1
    // for 0xFFFF. A command added inside a gap breaks the sum until its range is shortened.
    EXPECT_EQ(listed_below_0x141 + unlisted + 1, 65536);
    EXPECT_NE(find_command(uint16_t(0xFFFF)), nullptr);
}

TEST(Catalogue, PendingAndImmediatePairsShareOperandsAndDifferInThePresentRule) {
    const std::pair<uint16_t, uint16_t> pairs[] = {
        {0x73, 0x74}, {0x75, 0x76}, {0x77, 0x78}, {0x7B, 0x7C}, {0x7D, 0x7E}, {0x80, 0x81}, {0x84, 0x85},
        {0x86, 0x87}, {0x88, 0x89}, {0x8A, 0x8B}, {0x8C, 0x8D}, {0x8E, 0x8F}, {0x90, 0x91}, {0x92, 0x93},
        {0x96, 0x97}, {0x99, 0x9A}, {0x9B, 0x9C}, {0x9E, 0x9F}, {0x60, 0x62}, {0x61, 0x63},
    };
    // Equal operand arrays mean that both commands of a pair read the same forms from a script, so
    // the present rule is what tells them apart here.
    for (auto [pending, immediate] : pairs) {
        const CommandInfo* p = find_command(pending);
        const CommandInfo* i = find_command(immediate);
        ASSERT_TRUE(p && i) << std::hex << pending;
        EXPECT_EQ(p->operands, i->operands) << std::hex << pending;
        EXPECT_EQ(p->present, PresentRule::Toggle) << std::hex << pending;
        EXPECT_EQ(i->present, PresentRule::Set) << std::hex << immediate;
    }
}

TEST(Catalogue, SkippingValueFormsFollowsTheTag) {
    // In the tagged forms, 0x00 is followed by a value of the form's own width and 0x01 by two
    // bytes. Dword therefore takes 1 + 4 = 5 bytes or 1 + 2 = 3, while Word takes 3 either way.
    // Condition is a 2-byte token length, a 4-byte target and the tokens: 2 + 4 + 5 = 11.
    struct Case {
        Operand form;
        std::vector<uint8_t> bytes;
        size_t consumed;  // 0: does not fit
    } cases[] = {
        {Operand::Byte, {0x00, 0x07}, 2},       {Operand::Byte, {0x01, 0x00, 0x07}, 3},
        {Operand::Word, {0x00, 0x00, 0x07}, 3}, {Operand::Word, {0x01, 0x00, 0x07}, 3},
        {Operand::Dword, {0x00, 1, 2, 3, 4}, 5}, {Operand::Dword, {0x01, 0x00, 0x07}, 3},
        {Operand::Hundredths, {0x00, 1, 2, 3}, 0}, {Operand::WordOne, {0x05, 0x00}, 0},
        {Operand::String, {'a', 0}, 2},         {Operand::String, {'a'}, 0},
        {Operand::Condition, {0x00, 0x05, 0, 0, 0, 9, 0xFF, 0, 0, 0, 0}, 11},
        {Operand::Condition, {0x00, 0x05, 0, 0, 0, 9, 0xFF}, 0},
        {Operand::Choices, {0x02, 0x04, 'a', 0, 'b', 0}, 6}, {Operand::Choices, {0x02, 0x04, 'a', 0}, 0},
        {Operand::Choices, {0x00, 0x04}, 2},
    };
    for (const Case& c : cases) {
        ByteReader in(c.bytes.data(), c.bytes.size());
        bool ok = skip_operand(c.form, in, kDefaultTextKey);
        EXPECT_EQ(ok, c.consumed != 0) << operand_form_name(c.form) << " " << c.bytes.size();
        // The position counts after a success only; where a failed skip leaves the reader is not
        // fixed here.
        if (ok) {
            EXPECT_EQ(in.pos(), c.consumed) << operand_form_name(c.form);
        }
    }
}

// The catalogue says which commands are built: those have a handler of their
// own, the others only consume their operands.
TEST(Catalogue, LiveCommandsAreExactlyThoseWithAHandlerOfTheirOwn) {
    OpcodeTable table;
    fill_opcode_table(table);
    for (const CommandInfo& c : kCatalogue) {
        // The function pointer decides, so even a handler that does nothing would count as the
        // command's own.
        bool own = table.handlers[c.opcode] != consume_operands_handler;
        EXPECT_EQ(own, c.live) << c.mnemonic << std::hex << " (0x" << c.opcode << "): "
                               << (own ? "has a handler but is not marked live in the catalogue"
                                       : "is marked live but only consumes its operands");
    }
}

}  // namespace
}  // namespace q
