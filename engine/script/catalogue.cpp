/*
 * Looks up script commands by opcode or mnemonic and steps a reader over their operands without
 * executing them. Opcode lookup goes through a table built at compile time, while mnemonic lookup
 * searches the catalogue in order. Operand lengths depend on the bytes themselves, so skipping
 * must start at a command's first operand and go through them in order. Every skip returns false
 * when the data runs out, and the reader may then be left partway through.
 */
#include "engine/script/catalogue.h"

#include "common/byte_reader.h"
#include "engine/text/text_key.h"

namespace q {
namespace {

constexpr int16_t kNoCommand = -1;

// Catalogue index of every opcode, built once at compile time.
constexpr std::array<int16_t, 65536> build_index() {
    std::array<int16_t, 65536> index{};
    // Zero is a valid catalogue position, so the zero-filled table must be overwritten before the
    // real entries go in.
    for (auto& i : index) i = kNoCommand;
    // If an opcode were listed twice, the later entry would win here, while the mnemonic search
    // returns the first match. Positions must fit in int16_t.
    for (size_t i = 0; i < kCatalogue.size(); ++i) index[kCatalogue[i].opcode] = int16_t(i);
    return index;
}

constexpr std::array<int16_t, 65536> kIndex = build_index();

// A nonzero tag is followed by two bytes, a zero tag by the immediate. With a width of 4 the
// operand takes 3 or 5 bytes in all, tag included.
bool skip_value(ByteReader& in, size_t immediate_width) {
    uint8_t tag;
    if (!in.u8(tag)) return false;
    return in.skip(tag ? 2 : immediate_width);
}

bool skip_cstring(ByteReader& in) {
    std::string_view s;
    return in.cstring(s);
}

bool skip_scrambled(ByteReader& in, uint8_t key, uint8_t terminator) {
    size_t n = scrambled_length(in.data() + in.pos(), in.remaining(), key, terminator);
    // A length of 0 counts as failure, not as an empty string.
    return n && in.skip(n);
}

bool skip_condition(ByteReader& in) {
    uint16_t length;
    uint32_t target;
    // The length counts only the bytes after the target, so a length of 10 moves the reader 2 + 4
    // + 10 = 16 bytes.
    return in.u16be(length) && in.u32be(target) && in.skip(length);
}

bool skip_choices(ByteReader& in) {
    uint8_t count, width;
    // Both bytes come before the strings, so the width has to be consumed even though only the
    // count drives the loop.
    if (!in.u8(count) || !in.u8(width)) return false;
    for (int i = 0; i < count; ++i)
        if (!skip_cstring(in)) return false;
    return true;
}

// The count takes one or two bytes depending on the form, and each entry is a group of operands: a
// count of 3 with two elements skips six. Elements go back through skip_operand, so a list may
// hold any other form.
bool skip_list(const OperandFormInfo& f, ByteReader& in, uint8_t text_key) {
    if (f.lead_byte && !in.skip(1)) return false;
    uint32_t count = 0;
    if (f.width == 1) {
        uint8_t n;
        if (!in.u8(n)) return false;
        count = n;
    } else {
        uint16_t n;
        if (!in.u16be(n)) return false;
        count = n;
    }
    for (uint32_t i = 0; i < count; ++i)
        for (int k = 0; k < f.element_count; ++k)
            if (!skip_operand(f.elements[size_t(k)], in, text_key)) return false;
    return true;
}

}  // namespace

const CommandInfo* find_command(uint16_t opcode) {
    // Every 16-bit opcode has a place in the table, so no range check is needed; an unlisted one
    // gives null.
    int16_t i = kIndex[opcode];
    return i == kNoCommand ? nullptr : &kCatalogue[size_t(i)];
}

const CommandInfo* find_command(std::string_view mnemonic) {
    for (const CommandInfo& c : kCatalogue)
        if (mnemonic == c.mnemonic) return &c;
    return nullptr;
}

bool skip_operand(Operand form, ByteReader& in, uint8_t text_key) {
    const OperandFormInfo& f = operand_form(form);
    switch (f.shape) {
        case OperandShape::Nothing: return true;
        case OperandShape::Tagged: return skip_value(in, f.width);
        case OperandShape::Raw:
        case OperandShape::Variable:
        case OperandShape::Target:
        case OperandShape::Message: return in.skip(f.width);
        case OperandShape::String: return skip_cstring(in);
        case OperandShape::Scrambled: return skip_scrambled(in, text_key, f.terminator);
        case OperandShape::Condition: return skip_condition(in);
        case OperandShape::Choices: return skip_choices(in);
        case OperandShape::List: return skip_list(f, in, text_key);
    }
    // Reached only for a shape value that has no case above, which counts as a failure.
    return false;
}

bool skip_operands(const CommandInfo& cmd, ByteReader& in, uint8_t text_key) {
    for (int i = 0; i < cmd.operand_count; ++i)
        if (!skip_operand(cmd.operands[size_t(i)], in, text_key)) return false;
    return true;
}

}  // namespace q
