/*
 * Turns scenario source text into the bytes of a scenario file. The Assembler lexes line by line,
 * joins lines while a square bracket is open, expands definitions and hands each statement to an
 * OperandParser, which writes bytes and notes the places it cannot fill yet. Those places, label
 * addresses and left-out message numbers, are filled in by finish() once the whole source is read.
 * Errors are collected along the way, and a single one empties the output. assemble_statement uses
 * the same parser for one line, with label addresses supplied by the caller and without labels,
 * directives or definitions of its own.
 */
#include "tools/scenario_assembler.h"

#include <set>
#include <span>

#include "common/byte_reader.h"
#include "common/sjis.h"
#include "engine/script/catalogue.h"
#include "tools/scenario_expression.h"
#include "tools/scenario_lexer.h"
#include "tools/scenario_strings.h"

namespace q::tool {
namespace {

constexpr size_t kChoiceItems = 10;
// Counted in CP932 bytes without the closing zero, so an item takes at most 80 bytes in the
// output.
constexpr size_t kChoiceItemBytes = 79;
// Counts passes over a statement, and the last pass must find nothing to replace: definitions
// nested seven deep are accepted, eight deep are refused.
constexpr int kMaxDefineDepth = 8;
// One statement's tokens after its definitions are expanded: far more than any
// command takes, far less than a definition that repeats itself can grow to.
constexpr size_t kMaxExpandedTokens = 65536;
// A separate limit on the text, since a few tokens with long strings can grow large while the
// token count stays low.
constexpr size_t kMaxExpandedBytes = 1 << 20;

using Tokens = std::vector<SourceToken>;

// A place in the output that is filled in once every line has been read.
struct Fixup {
    // Label is a 4-byte address, Message a 2-byte number that the source left out; a Message
    // leaves the label field empty.
    enum Kind { Label, Message } kind = Label;
    size_t offset = 0;  // from the start of the statement, then of the file
    std::string label;
    SourcePos pos;
};

// The bytes of one statement and what is still to fill in.
struct Statement {
    std::vector<uint8_t> bytes;
    std::vector<Fixup> fixups;
    std::vector<std::pair<uint16_t, SourcePos>> message_numbers;  // explicit ones
};

bool is_punct(const SourceToken& t, const char* text) { return t.kind == TokenKind::Punct && t.text == text; }

// Operands a form takes in source: the counts of lists are not written, but a
// byte before the list is.
int source_arity(Operand form) {
    // Must agree with what choices() and list_form() read. For these forms the source has "byte,
    // [items]", two operands by count_operands(); a wrong number here would make command() refuse
    // correct lines.
    return form == Operand::Choices || form == Operand::KeyFrames || form == Operand::ViewPath ? 2 : 1;
}

// Words with a meaning of their own in the source. They are refused as labels and as defined
// names, and target() does not take them for a label.
bool is_keyword(std::string_view name) {
    return name == "V" || name == "tokens" || name == "end" || name == "op" || name == "else" || name == "bytes";
}

// Parses the operands of one command from a line's tokens into a Statement.
class OperandParser {
public:
    // pos is the token after the command's name. The tokens, options, codec and statement are held
    // by reference and must outlive the parser.
    OperandParser(const Tokens& toks, size_t pos, const AsmOptions& options, Cp932Codec& codec, Statement& st)
        : toks_(toks), pos_(pos), options_(options), codec_(codec), st_(st) {}

    // Compares the number of operands before parsing them, which is how a left-out message number
    // is told from a wrong operand.
    bool command(const CommandInfo& cmd) {
        int wanted = 0;
        for (int i = 0; i < cmd.operand_count; ++i) wanted += source_arity(cmd.operands[size_t(i)]);
        // A single operand is not counted: a raw token list may hold unbalanced parentheses.
        int given = wanted == 1 && pos_ < toks_.size() ? 1 : count_operands();
        int first = 0;
        // One operand too few is allowed when the first is a message number. For a command taking
        // a number and a text, with just the text given, two zero bytes are reserved after the
        // opcode and finish() puts in a free number. It also works when the number is the sole
        // operand and nothing follows the name.
        if (cmd.operand_count > 0 && cmd.operands[0] == Operand::MessageNo && given == wanted - 1) {
            st_.fixups.push_back({Fixup::Message, st_.bytes.size(), {}, here()});
            put16(0);
            first = 1;
        } else if (given != wanted) {
            // Always possible, because parse_statement starts the parser one past the name.
            --pos_;  // at the command's name
            return fail(std::string(cmd.mnemonic) + " takes " + std::to_string(wanted) + " operand" +
                        (wanted == 1 ? "" : "s") + ", found " + std::to_string(given));
        }
        for (int i = first; i < cmd.operand_count; ++i) {
            // Compared with first and not 0: after a left-out message number there is no comma to
            // read.
            if (i > first && !expect(",")) return false;
            if (!operand(cmd.operands[size_t(i)])) return false;
        }
        return at_end();
    }

    // Writes the values with no opcode before them. A trailing comma fails, since a number must
    // follow it.
    bool bytes_line() {
        if (pos_ >= toks_.size()) return fail("bytes needs at least one value");
        do {
            int64_t v;
            if (!number(v, 0, 255, "a byte 0-255")) return false;
            st_.bytes.push_back(uint8_t(v));
        } while (accept(","));
        return at_end();
    }

    Status status;  // why the last call returned false

private:
    SourcePos here() const {
        if (pos_ < toks_.size()) return toks_[pos_].pos;
        // Past the end there is no token to point at, so the place is one column after the start
        // of the last one.
        return toks_.empty() ? SourcePos{} : SourcePos{toks_.back().pos.line, toks_.back().pos.column + 1};
    }

    // Returns false so that a caller can report and leave in one step. fail_at is for problems
    // noticed after the cursor has moved past the token at fault.
    bool fail(const std::string& message) { return fail_at(here(), message); }

    bool fail_at(SourcePos at, const std::string& message) {
        status = source_error(at, message);
        return false;
    }

    // Moves the cursor on a match alone, so it can be used to test for optional punctuation.
    bool accept(const char* punct) {
        if (pos_ < toks_.size() && is_punct(toks_[pos_], punct)) {
            ++pos_;
            return true;
        }
        return false;
    }

    bool expect(const char* punct) {
        if (accept(punct)) return true;
        return fail(std::string("expected '") + punct + "'" + found());
    }

    std::string found() const {
        if (pos_ >= toks_.size()) return " at the end of the line";
        return ", found '" + toks_[pos_].text + "'";
    }

    bool at_end() {
        if (pos_ == toks_.size()) return true;
        return fail("unexpected '" + toks_[pos_].text + "' after the operands");
    }

    // Operands at bracket depth 0, counted by their commas.
    int count_operands() const {
        // Commas inside brackets belong to a list or tuple: "40, [a, b]" counts as 2. No tokens
        // give 0, any others at least 1.
        if (pos_ >= toks_.size()) return 0;
        int depth = 0, count = 1;
        for (size_t i = pos_; i < toks_.size(); ++i) {
            const SourceToken& t = toks_[i];
            if (t.kind != TokenKind::Punct) continue;
            if (t.text == "[" || t.text == "(") ++depth;
            else if (t.text == "]" || t.text == ")") --depth;
            else if (t.text == "," && depth == 0) ++count;
        }
        return count;
    }

    void put8(uint32_t v) { st_.bytes.push_back(uint8_t(v)); }
    // High byte first: 0x1234 becomes 12 34. The casts keep the low bits, so -1 becomes FF FF.
    void put16(uint32_t v) {
        put8(v >> 8);
        put8(v);
    }
    void put32(uint32_t v) {
        put16(v >> 16);
        put16(v);
    }
    void put_width(uint32_t v, int width) {
        if (width == 1) put8(v);
        else if (width == 2) put16(v);
        else put32(v);
    }

    bool number(int64_t& v, int64_t lo, int64_t hi, const char* what) {
        // Taken before the sign is read, so a range error points at the minus sign. The sign is a
        // token of its own, and both limits are inclusive.
        SourcePos at = here();
        bool neg = accept("-");
        if (pos_ >= toks_.size() || toks_[pos_].kind != TokenKind::Number)
            return fail(std::string("expected ") + what + found());
        v = toks_[pos_++].number;
        if (neg) v = -v;
        if (v < lo || v > hi) return fail_at(at, std::string("value out of range: expected ") + what);
        return true;
    }

    // V[index] with an optional :TAG (1-255, 1 when absent).
    bool variable(uint32_t& index, uint32_t& tag, bool allow_tag) {
        if (pos_ >= toks_.size() || toks_[pos_].kind != TokenKind::Ident || toks_[pos_].text != "V")
            return fail("expected a variable V[index]" + found());
        ++pos_;
        int64_t v;
        if (!expect("[") || !number(v, 0, 0xFFFF, "a variable index 0-65535") || !expect("]")) return false;
        index = uint32_t(v);
        // A reference without a tag gets 1 because 0 is what value() writes in front of an
        // immediate.
        tag = 1;
        // When tags are not allowed the colon stays unread, and the caller's next expect() or
        // at_end() reports it.
        if (allow_tag && accept(":")) {
            if (!number(v, 1, 255, "a tag 1-255")) return false;
            tag = uint32_t(v);
        }
        return true;
    }

    bool next_is_variable() const {
        return pos_ < toks_.size() && toks_[pos_].kind == TokenKind::Ident && toks_[pos_].text == "V";
    }

    // Tagged value forms: a number is an immediate, V[i] a variable reference.
    bool value(int width) {
        // The first byte tells the two forms apart. V[5]:2 becomes 02 00 05 whatever the width;
        // the number 7 with width 2 becomes 00 00 07.
        if (next_is_variable()) {
            uint32_t index, tag;
            if (!variable(index, tag, true)) return false;
            put8(tag);
            put16(index);
            return true;
        }
        int64_t v;
        // The ranges cover signed and unsigned writing of the same bits: at width 1, -1 and 255
        // both give FF.
        bool ok = width == 1   ? number(v, -128, 255, "a byte value or V[index]")
                  : width == 2 ? number(v, -32768, 65535, "a word value or V[index]")
                               : number(v, INT32_MIN, UINT32_MAX, "a 32-bit value or V[index]");
        if (!ok) return false;
        put8(0);
        put_width(uint32_t(v), width);
        return true;
    }

    // Like value() but with no leading tag byte, so a variable is not accepted.
    bool raw(int width) {
        int64_t v;
        bool ok = width == 1   ? number(v, -128, 255, "a byte 0-255")
                  : width == 2 ? number(v, -32768, 65535, "a 16-bit number")
                               : number(v, INT32_MIN, UINT32_MAX, "a 32-bit number");
        if (!ok) return false;
        put_width(uint32_t(v), width);
        return true;
    }

    bool string_token(std::string& body, SourcePos& at) {
        if (pos_ >= toks_.size() || toks_[pos_].kind != TokenKind::String) return fail("expected a string" + found());
        // Kept for the caller, whose decoding errors come after the cursor has moved on.
        at = toks_[pos_].pos;
        body = toks_[pos_++].text;
        return true;
    }

    // A plain string; `limit` > 0 caps its length in bytes.
    bool plain_string(size_t limit = 0, const char* limit_what = nullptr) {
        std::string body;
        SourcePos at;
        if (!string_token(body, at)) return false;
        Result<std::string> sjis = decode_plain_string(body, codec_);
        if (!sjis) return fail_at(at, sjis.message());
        // The string is ended by a zero byte, so one inside it would cut it short for a reader.
        if (sjis->find('\0') != std::string::npos) return fail_at(at, "a string cannot hold a zero byte");
        // Measured after the conversion, so a double-byte character counts as two.
        if (limit && sjis->size() > limit) return fail_at(at, limit_what);
        st_.bytes.insert(st_.bytes.end(), sjis->begin(), sjis->end());
        put8(0);
        return true;
    }

    // scramble_text gets the key, the terminator and the output buffer, so no closing byte is
    // added here as plain_string does.
    bool text(uint8_t terminator) {
        std::string body;
        SourcePos at;
        if (!string_token(body, at)) return false;
        Result<std::string> plain = decode_text_string(body, codec_);
        if (!plain) return fail_at(at, plain.message());
        if (Status scrambled = scramble_text(*plain, options_.text_key, terminator, st_.bytes); !scrambled)
            return fail_at(at, scrambled.message());
        return true;
    }

    bool target() {
        if (pos_ < toks_.size() && toks_[pos_].kind == TokenKind::Ident && !is_keyword(toks_[pos_].text)) {
            // The offset is taken before the four zero bytes are added, so it points at the first
            // of them.
            st_.fixups.push_back({Fixup::Label, st_.bytes.size(), toks_[pos_].text, toks_[pos_].pos});
            ++pos_;
            put32(0);
            return true;
        }
        // A numeric address is written as it stands, with no fixup. A minus sign is not a number
        // token, so negative targets end in the error below.
        if (pos_ < toks_.size() && toks_[pos_].kind == TokenKind::Number) return raw(4);
        return fail("expected a label" + found());
    }

    bool message_number() {
        SourcePos at = here();
        int64_t v;
        if (!number(v, 0, 0xFFFF, "a message number 0-65535")) return false;
        // Reported to the Assembler so that finish() does not hand the same number to a message
        // without one.
        st_.message_numbers.push_back({uint16_t(v), at});
        put16(uint32_t(v));
        return true;
    }

    bool condition() {
        // Compiled into a buffer of its own because the source gives the condition first, while
        // the stream has its length (2 bytes), the else address (4 bytes) and then the condition.
        std::vector<uint8_t> tokens;
        if (Status compiled = compile_condition(toks_, pos_, tokens); !compiled) {
            status = compiled;
            return false;
        }
        // The length must fit the two bytes written for it.
        if (tokens.size() > 0xFFFF) return fail("the condition is too long");
        if (pos_ >= toks_.size() || toks_[pos_].kind != TokenKind::Ident || toks_[pos_].text != "else")
            return fail("expected 'else LABEL' after the condition" + found());
        ++pos_;
        put16(uint32_t(tokens.size()));
        if (!target()) return false;
        st_.bytes.insert(st_.bytes.end(), tokens.begin(), tokens.end());
        return true;
    }

    // [element, ...]; `element` parses one element; returns the count.
    template <typename F>
    bool list(size_t max_count, const char* what, size_t& count, F element) {
        // "[]" is accepted with a count of 0; a caller that needs items has to check, as choices()
        // does.
        count = 0;
        if (!expect("[")) return false;
        if (accept("]")) return true;
        do {
            SourcePos at = here();
            if (!element()) return false;
            // The extra element is already in the statement's bytes by now, which does no harm: a
            // statement that fails is never added to the output.
            if (++count > max_count) return fail_at(at, std::string("too many ") + what);
        } while (accept(","));
        return expect("]");
    }

    // (form, form, ...) with the forms in stream order.
    bool tuple(std::span<const Operand> forms) {
        // The forms fix the number of elements: a missing one fails at its comma, an extra one at
        // the closing parenthesis.
        if (!expect("(")) return false;
        bool first = true;
        for (Operand f : forms) {
            if (!first && !expect(",")) return false;
            first = false;
            if (!operand(f)) return false;
        }
        return expect(")");
    }

    // Writes a list's count into the place reserved for it.
    void patch_count(size_t at, size_t count, int width) {
        // The count must fit the width, which the callers' limits ensure. With width 2 the high
        // byte goes first: 258 becomes 01 02.
        if (width == 1) st_.bytes[at] = uint8_t(count);
        else {
            st_.bytes[at] = uint8_t(count >> 8);
            st_.bytes[at + 1] = uint8_t(count);
        }
    }

    bool choices() {
        if (!raw(1)) return false;  // width, after the count in the stream
        // The source gives the width first, the stream the count. For width 40 with three items,
        // raw(1) writes 28; the bytes then become 00 28, and 03 28 once the items are counted.
        uint8_t width = st_.bytes.back();
        st_.bytes.back() = 0;       // count
        put8(width);
        // An index and not a pointer, since the items make the vector grow and may move its
        // storage.
        size_t count_at = st_.bytes.size() - 2;
        if (!expect(",")) return false;
        size_t count;
        SourcePos items_at = here();
        if (!list(kChoiceItems, "choice items: a choice holds at most 10", count,
                  [&] { return plain_string(kChoiceItemBytes, "a choice item holds at most 79 bytes"); }))
            return false;
        if (count == 0) return fail_at(items_at, "a choice needs at least one item");
        patch_count(count_at, count, 1);
        return true;
    }

    template <typename F>
    bool counted(int width, size_t max_count, const char* what, F element) {
        // Reserves the count's place ahead of the items, because their number is known only after
        // they are parsed.
        size_t at = st_.bytes.size();
        put_width(0, width);
        size_t count;
        if (!list(max_count, what, count, element)) return false;
        patch_count(at, count, width);
        return true;
    }

    // A list's items: one element bare, more as a tuple.
    bool list_form(const OperandFormInfo& f) {
        // Here the lead byte stands before the count, unlike the width in choices(), which comes
        // after it.
        if (f.lead_byte && !(raw(1) && expect(","))) return false;
        const std::string what = std::string(f.items) + (f.width == 1 ? ": at most 255" : "");
        // The limit is the largest count that fits the field: 255 in one byte, 65535 in two. The
        // elements go back through operand(), so they can have any form it handles.
        return counted(f.width, f.width == 1 ? 255 : 0xFFFF, what.c_str(), [&] {
            if (f.element_count == 1) return operand(f.elements[0]);
            return tuple(std::span<const Operand>(f.elements.data(), f.element_count));
        });
    }

    // Chooses the parser by the form's shape, with width, terminator and elements taken from the
    // form's description. Lists and tuples call it again for their parts.
    bool operand(Operand form) {
        const OperandFormInfo& f = operand_form(form);
        switch (f.shape) {
            case OperandShape::Nothing: return true;
            case OperandShape::Tagged: return value(f.width);
            case OperandShape::Raw: return raw(f.width);
            case OperandShape::Variable: {
                uint32_t index, tag;
                // Just the two index bytes are written, with no tag before them, so a tag in the
                // source is not allowed.
                if (!variable(index, tag, false)) return false;
                put16(index);
                return true;
            }
            case OperandShape::Target: return target();
            case OperandShape::Message: return message_number();
            case OperandShape::String: return plain_string();
            case OperandShape::Scrambled: return text(f.terminator);
            case OperandShape::Condition: return condition();
            case OperandShape::Choices: return choices();
            case OperandShape::List: return list_form(f);
        }
        return fail("unsupported operand");
    }

    const Tokens& toks_;
    size_t pos_;
    const AsmOptions& options_;
    Cp932Codec& codec_;
    Statement& st_;
};

// Parses one statement's tokens (labels and directives already taken off).
Status parse_statement(const Tokens& toks, size_t pos, const AsmOptions& options, Cp932Codec& codec,
                       Statement& st) {
    // toks must have a token at pos; both callers rule out an empty statement first.
    const SourceToken& head = toks[pos];
    if (head.kind != TokenKind::Ident)
        return source_error(head.pos, "expected a command name, found '" + head.text + "'");
    OperandParser parser(toks, pos + 1, options, codec, st);
    bool ok;
    // Handled ahead of the command lookup because it has no opcode to write.
    if (head.text == "bytes") {
        ok = parser.bytes_line();
    } else {
        const CommandInfo* cmd = find_command(std::string_view(head.text));
        if (!cmd) return source_error(head.pos, "unknown command '" + head.text + "'");
        // Two bytes, high byte first, so the operands start at offset 2 of the statement.
        st.bytes.push_back(uint8_t(cmd->opcode >> 8));
        st.bytes.push_back(uint8_t(cmd->opcode));
        ok = parser.command(*cmd);
    }
    if (!ok) return parser.status;
    return {};
}

// Lists in square brackets may go on over several lines.
int bracket_depth_change(const Tokens& toks) {
    // Parentheses are not counted, so an open one does not continue a line. A surplus "]" gives a
    // negative result.
    int d = 0;
    for (const SourceToken& t : toks) {
        if (t.kind != TokenKind::Punct) continue;
        if (t.text == "[") ++d;
        else if (t.text == "]") --d;
    }
    return d;
}

// Meant for one source: call source() once, then result(), which moves the collected output away.
class Assembler {
public:
    Assembler(const std::string& file, const AsmOptions& options) : file_(file), options_(options) {
        // Room for the two header bytes, zero unless .header sets them. They count in all
        // addresses, so a label before the first statement is 2.
        out_.bytes = {0, 0};
    }

    void source(std::string_view text) {
        // A UTF-8 byte order mark is dropped before the lexer can see it as part of the first
        // line.
        if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
        int line_no = 0;
        Tokens pending;
        int depth = 0;
        while (!text.empty()) {
            size_t nl = text.find('\n');
            std::string_view line = text.substr(0, nl);
            text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
            ++line_no;
            Tokens toks;
            if (Status lexed = lex_line(line, line_no, toks); !lexed) {
                // The lines joined so far are thrown away with the bad one, and reading starts
                // afresh on the next line, so later errors are still found.
                error(lexed.error());
                pending.clear();
                depth = 0;
                continue;
            }
            // A line with brackets left open continues on the next one.
            depth += bracket_depth_change(toks);
            pending.insert(pending.end(), toks.begin(), toks.end());
            // On the last line a statement with an open bracket is parsed anyway, so that the
            // missing bracket is reported and the statement is not lost silently.
            if (depth > 0 && !text.empty()) continue;
            depth = 0;
            if (!pending.empty()) statement(pending);
            pending.clear();
        }
        // Has to wait for the last line, since a label may be used before it is defined.
        finish();
    }

    AsmResult result() { return std::move(out_); }

private:
    void error(SourcePos pos, const std::string& message) { out_.errors.push_back(format_error(file_, pos, message)); }
    // A problem that already says its place in the line (source_error).
    void error(const Error& e) { out_.errors.push_back(file_ + ":" + e.message); }

    // The expansion of a statement stays within kMaxExpandedTokens and
    // kMaxExpandedBytes; past them the definition being expanded is named at
    // the place it was made.
    bool expand_defines(Tokens& toks, size_t from) {
        // Each pass replaces the names found in the previous result, which is how definitions that
        // use others are resolved. Tokens before `from`, the label and the command's name, are
        // copied unchanged.
        for (int depth = 0; depth < kMaxDefineDepth; ++depth) {
            bool changed = false;
            Tokens out(toks.begin(), toks.begin() + long(from));
            size_t bytes = 0;
            for (const SourceToken& t : out) bytes += t.text.size();
            for (size_t i = from; i < toks.size(); ++i) {
                auto it = toks[i].kind == TokenKind::Ident ? defines_.find(toks[i].text) : defines_.end();
                if (it == defines_.end()) {
                    out.push_back(toks[i]);
                    bytes += toks[i].text.size();
                    continue;
                }
                for (SourceToken t : it->second.body) {
                    bytes += t.text.size();
                    // Tested before a token is added, so the list cannot run far past the limit. A
                    // definition made of ten copies of its own name would reach 100,000 tokens in
                    // the fifth pass and is stopped there, before the pass limit.
                    if (out.size() >= kMaxExpandedTokens || bytes > kMaxExpandedBytes) {
                        too_large(it->first, it->second.pos, toks[i].pos, out.size() >= kMaxExpandedTokens);
                        return false;
                    }
                    // Errors in expanded text point at the place of use. In nested definitions
                    // that stays the outermost use, as its position is handed on from pass to
                    // pass.
                    t.pos = toks[i].pos;
                    out.push_back(std::move(t));
                }
                changed = true;
            }
            toks = std::move(out);
            if (!changed) return true;
        }
        // toks[from] exists: the last pass replaced a name, and directive() accepts no empty
        // definition.
        error(toks[from].pos, "definitions nest too deeply");
        return false;
    }

    void too_large(const std::string& name, SourcePos defined, SourcePos used, bool tokens) {
        std::string limit = tokens ? std::to_string(kMaxExpandedTokens) + " tokens"
                                   : std::to_string(kMaxExpandedBytes) + " bytes";
        error(defined, "the definition '" + name + "' expands past " + limit + " (used at line " +
                           std::to_string(used.line) + ", column " + std::to_string(used.column) + ")");
    }

    void directive(const Tokens& toks) {
        if (toks.size() < 2 || toks[1].kind != TokenKind::Ident) {
            error(toks[0].pos, "expected a directive name after '.'");
            return;
        }
        const std::string& name = toks[1].text;
        if (name == "header") {
            // A negative number fails the size test, as its minus sign is a token of its own.
            if (toks.size() != 3 || toks[2].kind != TokenKind::Number || toks[2].number > 0xFFFF) {
                error(toks[1].pos, ".header takes one number 0-65535");
                return;
            }
            // Overwrites the bytes reserved by the constructor, so with several .header lines the
            // last one counts.
            out_.bytes[0] = uint8_t(toks[2].number >> 8);
            out_.bytes[1] = uint8_t(toks[2].number);
        } else if (name == "define") {
            if (toks.size() < 4 || toks[2].kind != TokenKind::Ident) {
                error(toks[1].pos, ".define takes a name and what it stands for");
                return;
            }
            const std::string& what = toks[2].text;
            // Expansion replaces any matching identifier after the command's name, so a definition
            // called "else" or "V" would break the syntax of conditions and variables.
            if (is_keyword(what) || find_command(std::string_view(what))) {
                error(toks[2].pos, "'" + what + "' is a reserved name");
                return;
            }
            if (defines_.count(what)) {
                error(toks[2].pos, "'" + what + "' is already defined");
                return;
            }
            // The body starts after ".", "define" and the name. It is stored unexpanded, so it may
            // use names defined later, as long as they are known when a statement uses it.
            defines_[what] = Define{Tokens(toks.begin() + 3, toks.end()), toks[2].pos};
        } else {
            error(toks[1].pos, "unknown directive '." + name + "'");
        }
    }

    void statement(Tokens toks) {
        if (is_punct(toks[0], ".")) {
            directive(toks);
            return;
        }
        size_t pos = 0;
        if (toks.size() >= 2 && toks[0].kind == TokenKind::Ident && is_punct(toks[1], ":")) {
            // Done before the statement is parsed, so the label gets the address of the
            // statement's first byte. A label alone on its line is complete.
            define_label(toks[0]);
            pos = 2;
            if (pos == toks.size()) return;
        }
        // Starts after the command's name, so a definition cannot stand for a command.
        if (!expand_defines(toks, pos + 1)) return;
        Statement st;
        if (Status parsed = parse_statement(toks, pos, options_, codec_, st); !parsed) {
            error(parsed.error());
            return;
        }
        // Reached after a full parse, so a failed statement leaves no bytes or fixups behind.
        // Offsets now count from the start of the file: 2 in a statement placed at 10 becomes 12.
        size_t base = out_.bytes.size();
        for (Fixup f : st.fixups) {
            f.offset += base;
            fixups_.push_back(std::move(f));
        }
        for (auto& m : st.message_numbers) used_messages_.insert(m.first);
        out_.bytes.insert(out_.bytes.end(), st.bytes.begin(), st.bytes.end());
    }

    void define_label(const SourceToken& t) {
        if (is_keyword(t.text)) {
            error(t.pos, "'" + t.text + "' cannot be a label");
            return;
        }
        if (labels_.count(t.text)) {
            error(t.pos, "label '" + t.text + "' is defined twice");
            return;
        }
        labels_[t.text] = uint32_t(out_.bytes.size());
    }

    void finish() {
        // Left-out numbers are given in source order, each the lowest one free. The explicit
        // numbers of the whole source are known by now, so with 0 and 2 taken the next messages
        // get 1, 3 and 4.
        uint32_t next_message = 0;
        for (const Fixup& f : fixups_) {
            uint32_t value = 0;
            if (f.kind == Fixup::Label) {
                auto it = labels_.find(f.label);
                if (it == labels_.end()) {
                    error(f.pos, "unknown label '" + f.label + "'");
                    continue;
                }
                // Fills the four bytes that target() reserved.
                put_u32be(out_.bytes.data() + f.offset, it->second);
                continue;
            }
            while (used_messages_.count(next_message)) ++next_message;
            // The set holds 16-bit numbers, so the search above stops at 65536 at the latest,
            // which no longer fits the field.
            if (next_message > 0xFFFF) {
                error(f.pos, "no message numbers left");
                continue;
            }
            value = next_message++;
            out_.bytes[f.offset] = uint8_t(value >> 8);
            out_.bytes[f.offset + 1] = uint8_t(value);
        }
        // The caller gets either complete bytes with their labels or the errors, never a partly
        // filled scenario.
        if (!out_.errors.empty()) out_.bytes.clear();
        else out_.labels = labels_;
    }

    std::string file_;
    AsmOptions options_;
    Cp932Codec codec_;
    AsmResult out_;
    std::map<std::string, uint32_t> labels_;
    struct Define {
        Tokens body;
        SourcePos pos;  // of the defined name
    };
    // Filled as the source is read, so a definition takes effect for the statements after it.
    std::map<std::string, Define> defines_;
    std::vector<Fixup> fixups_;
    std::set<uint32_t> used_messages_;
};

}  // namespace

AsmResult assemble_scenario(std::string_view source, const std::string& file_name, const AsmOptions& options) {
    Assembler a(file_name, options);
    a.source(source);
    return a.result();
}

Result<std::vector<uint8_t>> assemble_statement(std::string_view line, const std::map<std::string, uint32_t>& labels,
                                                const AsmOptions& options, Cp932Codec& codec) {
    Tokens toks;
    if (Status lexed = lex_line(line, 1, toks); !lexed) return lexed.error();
    if (toks.empty()) return Error{"empty statement"};
    Statement st;
    if (Status parsed = parse_statement(toks, 0, options, codec, st); !parsed) return parsed.error();
    for (const Fixup& f : st.fixups) {
        // The numbers used by other messages are not known here, so a free one cannot be chosen.
        if (f.kind == Fixup::Message) return Error{"a message number must be given"};
        auto it = labels.find(f.label);
        if (it == labels.end()) return Error{"unknown label '" + f.label + "'"};
        // The address is written as the caller gave it; the statement's own position plays no
        // part.
        put_u32be(st.bytes.data() + f.offset, it->second);
    }
    // A member is not moved by a plain return, so without std::move the bytes would be copied.
    return std::move(st.bytes);
}

}  // namespace q::tool
