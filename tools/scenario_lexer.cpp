#include "tools/scenario_lexer.h"

namespace q::tool {
namespace {

bool ident_start(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool ident_char(char c) { return ident_start(c) || (c >= '0' && c <= '9'); }
bool digit(char c) { return c >= '0' && c <= '9'; }

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Columns of byte offsets, counting UTF-8 sequences once. The offsets asked for
// grow along the line, so each byte is counted once however many tokens it has.
class ColumnCounter {
public:
    explicit ColumnCounter(std::string_view line) : line_(line) {}
    int at(size_t offset) {
        if (offset < done_) done_ = 0, column_ = 1;
        for (; done_ < offset && done_ < line_.size(); ++done_)
            if ((uint8_t(line_[done_]) & 0xC0) != 0x80) ++column_;
        return column_;
    }

private:
    std::string_view line_;
    size_t done_ = 0;
    int column_ = 1;
};

constexpr std::string_view kTwoCharPunct[] = {"==", "!=", "<>", "<=", ">=", "&&", "||"};
constexpr std::string_view kOneCharPunct = ",[](){}:.+-*/%=<>!";

// Reads one line token by token; each reader starts at `i` and leaves it past
// what it read.
struct LineLexer {
    std::string_view line;
    int line_no = 0;
    ColumnCounter columns{line};
    size_t i = 0;
    Status status{};

    bool fail(size_t at, const std::string& message) {
        status = source_error({line_no, columns.at(at)}, message);
        return false;
    }

    void ident(SourceToken& t) {
        size_t start = i;
        while (i < line.size() && ident_char(line[i])) ++i;
        t.kind = TokenKind::Ident;
        t.text = std::string(line.substr(start, i - start));
    }

    // Digits of `base` (10 or 16) into `v`, up to 32 bits.
    bool digits(int base, size_t start, uint64_t& v) {
        auto value = [&](char c) { return base == 16 ? hex_value(c) : (digit(c) ? c - '0' : -1); };
        while (i < line.size() && value(line[i]) >= 0) {
            v = v * uint64_t(base) + uint64_t(value(line[i++]));
            if (v > 0xFFFFFFFFull) return fail(start, "number too large");
        }
        return true;
    }

    bool number(SourceToken& t) {
        size_t start = i;
        uint64_t v = 0;
        if (line[i] == '0' && i + 1 < line.size() && (line[i + 1] == 'x' || line[i + 1] == 'X')) {
            i += 2;
            if (i >= line.size() || hex_value(line[i]) < 0) return fail(start, "a hexadecimal number needs digits");
            if (!digits(16, start, v)) return false;
        } else if (!digits(10, start, v)) {
            return false;
        }
        if (i < line.size() && ident_char(line[i])) return fail(i, "unexpected character in a number");
        t.kind = TokenKind::Number;
        t.number = int64_t(v);
        t.text = std::string(line.substr(start, i - start));
        return true;
    }

    // A quoted string; its escapes are kept as written.
    bool string(SourceToken& t) {
        size_t start = i++;
        std::string body;
        while (i < line.size()) {
            if (line[i] == '\\' && i + 1 < line.size()) {
                body += line.substr(i, 2);
                i += 2;
            } else if (line[i] == '"') {
                ++i;
                t.kind = TokenKind::String;
                t.text = std::move(body);
                return true;
            } else {
                body += line[i++];
            }
        }
        return fail(start, "string without its closing quote");
    }

    bool punct(SourceToken& t) {
        std::string_view rest = line.substr(i);
        bool two = false;
        for (std::string_view p : kTwoCharPunct)
            if (rest.substr(0, 2) == p) two = true;
        if (two) {
            t.text = std::string(rest.substr(0, 2));
            i += 2;
        } else if (kOneCharPunct.find(line[i]) != std::string_view::npos) {
            t.text = std::string(1, line[i]);
            ++i;
        } else {
            return fail(i, std::string("unexpected character '") + line[i] + "'");
        }
        t.kind = TokenKind::Punct;
        return true;
    }

    bool token(SourceToken& t) {
        t.pos = {line_no, columns.at(i)};
        const char c = line[i];
        if (ident_start(c)) {
            ident(t);
            return true;
        }
        if (digit(c)) return number(t);
        if (c == '"') return string(t);
        return punct(t);
    }
};

}  // namespace

Error source_error(SourcePos pos, const std::string& message) {
    return Error{std::to_string(pos.line) + ":" + std::to_string(pos.column) + ": " + message};
}

std::string format_error(const std::string& file, SourcePos pos, const std::string& message) {
    return file + ":" + source_error(pos, message).message;
}

Status lex_line(std::string_view line, int line_no, std::vector<SourceToken>& out) {
    out.clear();
    LineLexer lex{line, line_no};
    while (lex.i < line.size()) {
        const char c = line[lex.i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++lex.i;
            continue;
        }
        if (c == '#' || c == ';') break;
        SourceToken t;
        if (!lex.token(t)) return lex.status;
        out.push_back(std::move(t));
    }
    return {};
}

}  // namespace q::tool
