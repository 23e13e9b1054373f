/*
 * Turns the bytes of a scenario file into source text. The stream after the header is first cut
 * into consecutive records, then printed twice: the first pass only collects jump targets, the
 * second writes the final text with labels in place. The order matters because a jump may point
 * forward, so the label set has to be complete before any operand is written for good. Each
 * printed command is assembled again and compared with its original bytes; one that does not come
 * back identical is written as plain byte lines instead.
 */
#include "tools/scenario_disassembler.h"

#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <span>

#include "common/byte_reader.h"
#include "common/sjis.h"
#include "engine/script/catalogue.h"
#include "tools/scenario_assembler.h"
#include "tools/scenario_expression.h"
#include "tools/scenario_strings.h"

namespace q::tool {
namespace {

// The stream starts after the two header bytes; this is also the smallest size the disassembler
// accepts.
constexpr uint32_t kFirstCommand = 2;
constexpr size_t kBytesPerLine = 16;

// Records are contiguous: each starts where the one before ended and the last ends with the file,
// so printing them all loses no byte. The size includes the two opcode bytes.
struct Instr {
    uint32_t offset = 0;
    uint32_t size = 0;
    const CommandInfo* cmd = nullptr;  // nullptr: an opcode without a command, or bytes that do not decode
};

// `digits` is a minimum, padded with zeros: 0x1234 with one digit still prints in full.
std::string hex(uint32_t v, int digits = 2) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%0*X", digits, v);
    return buf;
}

// Unpadded upper-case hex, so offset 26 becomes L_1A and two offsets never share a name.
std::string label_name(uint32_t offset) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "L_%X", offset);
    return buf;
}

// Writes the operands of one command as source, reading them from `in`.
class OperandPrinter {
public:
    using TargetText = std::function<std::string(uint32_t)>;

    // The reader and codec are held by reference and must outlive the printer. The callback
    // decides how a jump target is written, which lets both passes share this class.
    OperandPrinter(ByteReader& in, uint8_t key, Cp932Codec& codec, TargetText target)
        : in_(in), key_(key), codec_(codec), target_(std::move(target)) {}

    // On false, `out` holds a partial text and the reader may stand inside an operand, so the
    // caller must drop both.
    bool command(const CommandInfo& cmd, std::string& out) {
        for (int i = 0; i < cmd.operand_count; ++i) {
            if (i) out += ", ";
            if (!operand(cmd.operands[size_t(i)], out)) return false;
        }
        return true;
    }

private:
    // A leading tag byte selects the form: 0 means a literal of `width` bytes follows, anything
    // else a two-byte variable index. Tag 1 is the plain form and other tags are kept as a suffix,
    // so 01 00 05 gives V[5] and 02 00 05 gives V[5]:2.
    bool value(int width, std::string& out) {
        uint8_t tag;
        if (!in_.u8(tag)) return false;
        if (tag) {
            uint16_t index;
            if (!in_.u16be(index)) return false;
            out += "V[" + std::to_string(index) + "]";
            if (tag != 1) out += ":" + std::to_string(tag);
            return true;
        }
        return raw(width, false, out);
    }

    // Widths other than 1 and 2 read four bytes, and only there does the sign count: FF FF FF FF
    // prints as -1 or 4294967295, while a single FF is 255 either way.
    bool raw(int width, bool is_signed, std::string& out) {
        if (width == 1) {
            uint8_t v;
            if (!in_.u8(v)) return false;
            out += std::to_string(v);
        } else if (width == 2) {
            uint16_t v;
            if (!in_.u16be(v)) return false;
            out += std::to_string(v);
        } else {
            uint32_t v;
            if (!in_.u32be(v)) return false;
            out += is_signed ? std::to_string(int32_t(v)) : std::to_string(v);
        }
        return true;
    }

    bool string(std::string& out) {
        std::string_view s;
        if (!in_.cstring(s)) return false;
        out += "\"" + encode_plain_string(s, codec_) + "\"";
        return true;
    }

    bool text(uint8_t terminator, std::string& out) {
        // The length is measured before anything is decoded, and 0 means failure. The reader then
        // moves by that same length, whatever size the plain text has.
        size_t n = scrambled_length(in_.data() + in_.pos(), in_.remaining(), key_, terminator);
        if (!n) return false;
        std::string plain;
        descramble_text(in_.data() + in_.pos(), n, key_, terminator, plain);
        in_.skip(n);
        out += "\"" + encode_text_string(plain, codec_) + "\"";
        return true;
    }

    bool target(std::string& out) {
        uint32_t t;
        if (!in_.u32be(t)) return false;
        out += target_(t);
        return true;
    }

    bool condition(std::string& out) {
        uint16_t length;
        uint32_t t;
        if (!in_.u16be(length) || !in_.u32be(t)) return false;
        const uint8_t* tokens = in_.data() + in_.pos();
        if (!in_.skip(length)) return false;
        std::string expr = decompile_condition(tokens, length);
        if (expr.empty()) return false;
        out += expr + " else " + target_(t);
        return true;
    }

    // `element` appends to the same `out` and reads from the shared reader. The count comes from
    // the file, so the first item that fails stops the loop; a count of 0 prints as [].
    template <typename F>
    bool list(uint32_t count, std::string& out, F element) {
        out += "[";
        for (uint32_t i = 0; i < count; ++i) {
            if (i) out += ", ";
            if (!element()) return false;
        }
        out += "]";
        return true;
    }

    bool tuple(std::span<const Operand> forms, std::string& out) {
        out += "(";
        bool first = true;
        for (Operand f : forms) {
            if (!first) out += ", ";
            first = false;
            if (!operand(f, out)) return false;
        }
        out += ")";
        return true;
    }

    bool variable(std::string& out) {
        uint16_t index;
        if (!in_.u16be(index)) return false;
        out += "V[" + std::to_string(index) + "]";
        return true;
    }

    // The count is not printed, since the number of items carries it; the width is. Bytes 02 0A
    // followed by two strings become 10, ["a", "b"].
    bool choices(std::string& out) {
        uint8_t count, width;
        if (!in_.u8(count) || !in_.u8(width)) return false;
        out += std::to_string(width) + ", ";
        return list(count, out, [&] { return string(out); });
    }

    // A list's items: one element bare, more as a tuple.
    bool list_form(const OperandFormInfo& f, std::string& out) {
        // This byte is printed despite the variable's name, because dropping it would lose a byte
        // of the command.
        if (f.lead_byte) {
            uint8_t ignored;
            if (!in_.u8(ignored)) return false;
            out += std::to_string(ignored) + ", ";
        }
        uint32_t count = 0;
        // For a list, the width is that of the count, not of the elements.
        if (f.width == 1) {
            uint8_t n;
            if (!in_.u8(n)) return false;
            count = n;
        } else {
            uint16_t n;
            if (!in_.u16be(n)) return false;
            count = n;
        }
        return list(count, out, [&] {
            if (f.element_count == 1) return operand(f.elements[0], out);
            return tuple(std::span<const Operand>(f.elements.data(), f.element_count), out);
        });
    }

    // Lists and tuples come back here for their elements, so forms can nest. Returning false after
    // the switch covers a shape without a case.
    bool operand(Operand form, std::string& out) {
        const OperandFormInfo& f = operand_form(form);
        switch (f.shape) {
            case OperandShape::Nothing: return true;
            case OperandShape::Tagged: return value(f.width, out);
            case OperandShape::Raw:
            case OperandShape::Message: return raw(f.width, f.is_signed, out);
            case OperandShape::Variable: return variable(out);
            case OperandShape::Target: return target(out);
            case OperandShape::String: return string(out);
            case OperandShape::Scrambled: return text(f.terminator, out);
            case OperandShape::Condition: return condition(out);
            case OperandShape::Choices: return choices(out);
            case OperandShape::List: return list_form(f, out);
        }
        return false;
    }

    ByteReader& in_;
    uint8_t key_;
    Cp932Codec& codec_;
    TargetText target_;
};

// A choice with no items: the assembler refuses to write one, so the
// disassembler keeps such a command as bytes.
bool has_empty_choice(const CommandInfo& cmd, ByteReader in, uint8_t key) {
    for (size_t i = 0; i < cmd.operand_count; ++i) {
        uint8_t count = 0;
        if (cmd.operands[i] == Operand::Choices && in.u8(count) && count == 0) return true;
        if (!skip_operand(cmd.operands[i], in, key)) return false;
    }
    return false;
}

// Splits the command stream into commands; bytes that do not decode end it.
std::vector<Instr> sweep(const std::vector<uint8_t>& bytes, uint8_t key) {
    std::vector<Instr> list;
    uint32_t at = kFirstCommand;
    while (at < bytes.size()) {
        // One leftover byte cannot hold an opcode, so it becomes a record of its own.
        if (bytes.size() - at < 2) {
            list.push_back({at, uint32_t(bytes.size() - at), nullptr});
            break;
        }
        const CommandInfo* cmd = find_command(get_u16be(bytes.data() + at));
        if (!cmd) {
            // An unknown opcode has no known operand length, so only its two bytes are taken and
            // decoding resumes right behind them.
            list.push_back({at, 2, nullptr});
            at += 2;
            continue;
        }
        ByteReader in(bytes.data(), bytes.size(), at + 2);
        // Copied before skip_operands moves the reader, so the check below can start at the first
        // operand.
        const ByteReader operands = in;
        if (!skip_operands(*cmd, in, key)) {
            // Without this command's length the next start is unknown, so the rest of the file
            // becomes one record.
            list.push_back({at, uint32_t(bytes.size() - at), nullptr});
            break;
        }
        // A command with an empty choice loses its entry but keeps its measured size, so the sweep
        // goes on at the right place.
        list.push_back({at, uint32_t(in.pos() - at), has_empty_choice(*cmd, operands, key) ? nullptr : cmd});
        at = uint32_t(in.pos());
    }
    return list;
}

// The note goes on the first line only; 35 bytes give lines of 16, 16 and 3.
void bytes_lines(const uint8_t* p, size_t n, const char* note, std::string& out) {
    for (size_t i = 0; i < n; i += kBytesPerLine) {
        out += "    bytes ";
        for (size_t k = i; k < n && k < i + kBytesPerLine; ++k) {
            if (k > i) out += ", ";
            out += hex(p[k]);
        }
        if (note && i == 0) out += std::string("  # ") + note;
        out += "\n";
    }
}

}  // namespace

Result<std::string> disassemble_scenario(const std::vector<uint8_t>& bytes, const DisasmOptions& options) {
    if (bytes.size() < kFirstCommand)
        return Error{"too short for a scenario file (" + std::to_string(bytes.size()) + " bytes)"};
    std::vector<Instr> instrs = sweep(bytes, options.text_key);
    Cp932Codec codec;
    std::set<uint32_t> starts;
    // Records that are not commands count as starts too, so a jump to one also gets a label.
    for (const Instr& i : instrs) starts.insert(i.offset);

    // First the targets, so that those at the start of a command get a label.
    std::map<std::string, uint32_t> labels;
    std::set<uint32_t> labelled;
    for (const Instr& i : instrs) {
        if (!i.cmd) continue;
        // The reader ends with this record, so a misread operand cannot run into the next command.
        ByteReader in(bytes.data(), i.offset + i.size, i.offset + 2);
        std::string ignored;
        // A dry run: the text is thrown away and "0" is a placeholder. What counts is that each
        // target at a record's start is noted, by offset for printing and by name for the
        // assembler.
        OperandPrinter(in, options.text_key, codec, [&](uint32_t t) {
            if (starts.count(t)) {
                labelled.insert(t);
                labels[label_name(t)] = t;
            }
            return std::string("0");
        }).command(*i.cmd, ignored);
    }
    // A target inside a record or outside the file has no line to carry a label, so it stays a
    // number.
    auto target_text = [&](uint32_t t) { return labelled.count(t) ? label_name(t) : hex(t, 1); };

    std::string out = "# text key " + hex(options.text_key) + "\n";
    uint16_t header = get_u16be(bytes.data());
    if (header) out += ".header " + hex(header, 4) + "\n";
    for (const Instr& i : instrs) {
        if (labelled.count(i.offset)) out += label_name(i.offset) + ":\n";
        const uint8_t* p = bytes.data() + i.offset;
        std::string text;
        bool ok = false;
        if (i.cmd) {
            ByteReader in(bytes.data(), i.offset + i.size, i.offset + 2);
            text = i.cmd->mnemonic;
            std::string ops;
            ok = OperandPrinter(in, options.text_key, codec, target_text).command(*i.cmd, ops);
            if (!ops.empty()) text += " " + ops;
            if (ok) {
                Result<std::vector<uint8_t>> again =
                    assemble_statement(text, labels, AsmOptions{options.text_key}, codec);
                // The sizes are compared first, so that std::equal does not read beyond this
                // record.
                ok = again && again->size() == i.size && std::equal(again->begin(), again->end(), p);
            }
        }
        if (options.offsets) out += "    # " + hex(i.offset, 4) + "\n";
        if (ok) {
            out += "    " + text + "\n";
        } else {
            const char* note = !i.cmd && i.size == 2 ? "no command" : i.cmd ? i.cmd->mnemonic : "does not decode";
            bytes_lines(p, i.size, note, out);
        }
    }
    return out;
}

}  // namespace q::tool
