#include "engine/script/catalogue.h"

#include "common/byte_reader.h"
#include "engine/text/text_key.h"

namespace q {
namespace {

constexpr int16_t kNoCommand = -1;

// Catalogue index of every opcode, built once at compile time.
constexpr std::array<int16_t, 65536> build_index() {
    std::array<int16_t, 65536> index{};
    for (auto& i : index) i = kNoCommand;
    for (size_t i = 0; i < kCatalogue.size(); ++i) index[kCatalogue[i].opcode] = int16_t(i);
    return index;
}

constexpr std::array<int16_t, 65536> kIndex = build_index();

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
    return n && in.skip(n);
}

bool skip_condition(ByteReader& in) {
    uint16_t length;
    uint32_t target;
    return in.u16be(length) && in.u32be(target) && in.skip(length);
}

bool skip_choices(ByteReader& in) {
    uint8_t count, width;
    if (!in.u8(count) || !in.u8(width)) return false;
    for (int i = 0; i < count; ++i)
        if (!skip_cstring(in)) return false;
    return true;
}

bool skip_commit_flags(ByteReader& in) {
    uint8_t count;
    return in.u8(count) && in.skip(count);
}

bool skip_key_frames(ByteReader& in) {
    uint8_t ignored, count;
    if (!in.u8(ignored) || !in.u8(count)) return false;
    for (int i = 0; i < count; ++i) {
        for (int k = 0; k < 3; ++k)
            if (!skip_value(in, 4)) return false;
        for (int axis = 0; axis < 3; ++axis)
            if (!in.skip(1) || !skip_value(in, 4)) return false;
        if (!skip_value(in, 4)) return false;
    }
    return true;
}

bool skip_frame_files(ByteReader& in) {
    uint16_t count;
    if (!in.u16be(count)) return false;
    for (int i = 0; i < count; ++i)
        if (!skip_cstring(in)) return false;
    return true;
}

bool skip_frame_steps(ByteReader& in) {
    uint16_t count;
    if (!in.u16be(count)) return false;
    for (int i = 0; i < count; ++i)
        if (!skip_value(in, 2) || !skip_value(in, 4)) return false;
    return true;
}

bool skip_view_path(ByteReader& in) {
    uint8_t ignored, count;
    if (!in.u8(ignored) || !in.u8(count)) return false;
    for (int i = 0; i < count; ++i)
        for (int k = 0; k < 3; ++k)
            if (!skip_value(in, 4)) return false;
    return true;
}

}  // namespace

const CommandInfo* find_command(uint16_t opcode) {
    int16_t i = kIndex[opcode];
    return i == kNoCommand ? nullptr : &kCatalogue[size_t(i)];
}

const CommandInfo* find_command(std::string_view mnemonic) {
    for (const CommandInfo& c : kCatalogue)
        if (mnemonic == c.mnemonic) return &c;
    return nullptr;
}

const char* operand_form_name(Operand form) {
    switch (form) {
        case Operand::None: return "nothing";
        case Operand::Byte: return "byte";
        case Operand::ByteOne: return "one-based byte";
        case Operand::Word: return "word";
        case Operand::WordOne: return "one-based word";
        case Operand::Dword: return "dword";
        case Operand::Hundredths: return "hundredths";
        case Operand::String: return "string";
        case Operand::Raw8: return "raw byte";
        case Operand::Raw16: return "raw u16";
        case Operand::Raw32: return "raw constant";
        case Operand::Var: return "variable";
        case Operand::Target: return "label";
        case Operand::MessageNo: return "message number";
        case Operand::Text: return "message text";
        case Operand::Name: return "speaker name";
        case Operand::Condition: return "condition";
        case Operand::Choices: return "choice items";
        case Operand::CommitFlags: return "commit flags";
        case Operand::KeyFrames: return "key-frames";
        case Operand::FrameFiles: return "frame files";
        case Operand::FrameSteps: return "frame steps";
        case Operand::ViewPath: return "view path";
    }
    return "?";
}

bool skip_operand(Operand form, ByteReader& in, uint8_t text_key) {
    switch (form) {
        case Operand::None: return true;
        case Operand::Byte:
        case Operand::ByteOne: return skip_value(in, 1);
        case Operand::Word:
        case Operand::WordOne: return skip_value(in, 2);
        case Operand::Dword:
        case Operand::Hundredths: return skip_value(in, 4);
        case Operand::String: return skip_cstring(in);
        case Operand::Raw8: return in.skip(1);
        case Operand::Raw16:
        case Operand::Var:
        case Operand::MessageNo: return in.skip(2);
        case Operand::Raw32:
        case Operand::Target: return in.skip(4);
        case Operand::Text: return skip_scrambled(in, text_key, kTextTerminator);
        case Operand::Name: return skip_scrambled(in, text_key, kNameTerminator);
        case Operand::Condition: return skip_condition(in);
        case Operand::Choices: return skip_choices(in);
        case Operand::CommitFlags: return skip_commit_flags(in);
        case Operand::KeyFrames: return skip_key_frames(in);
        case Operand::FrameFiles: return skip_frame_files(in);
        case Operand::FrameSteps: return skip_frame_steps(in);
        case Operand::ViewPath: return skip_view_path(in);
    }
    return false;
}

bool skip_operands(const CommandInfo& cmd, ByteReader& in, uint8_t text_key) {
    for (int i = 0; i < cmd.operand_count; ++i)
        if (!skip_operand(cmd.operands[size_t(i)], in, text_key)) return false;
    return true;
}

}  // namespace q
