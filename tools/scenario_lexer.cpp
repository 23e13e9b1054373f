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

}  // namespace

std::string format_error(const std::string& file, SourcePos pos, const std::string& message) {
    return file + ":" + std::to_string(pos.line) + ":" + std::to_string(pos.column) + ": " + message;
}

bool lex_line(std::string_view line, int line_no, std::vector<SourceToken>& out, std::string& error,
              SourcePos& error_pos) {
    out.clear();
    size_t i = 0;
    ColumnCounter columns(line);
    auto fail = [&](size_t at, std::string message) {
        error = std::move(message);
        error_pos = {line_no, columns.at(at)};
        return false;
    };
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        if (c == '#' || c == ';') break;
        SourceToken t;
        t.pos = {line_no, columns.at(i)};
        if (ident_start(c)) {
            size_t start = i;
            while (i < line.size() && ident_char(line[i])) ++i;
            t.kind = TokenKind::Ident;
            t.text = std::string(line.substr(start, i - start));
        } else if (digit(c)) {
            size_t start = i;
            uint64_t v = 0;
            if (c == '0' && i + 1 < line.size() && (line[i + 1] == 'x' || line[i + 1] == 'X')) {
                i += 2;
                if (i >= line.size() || hex_value(line[i]) < 0) return fail(start, "a hexadecimal number needs digits");
                while (i < line.size() && hex_value(line[i]) >= 0) {
                    v = v * 16 + uint64_t(hex_value(line[i++]));
                    if (v > 0xFFFFFFFFull) return fail(start, "number too large");
                }
            } else {
                while (i < line.size() && digit(line[i])) {
                    v = v * 10 + uint64_t(line[i++] - '0');
                    if (v > 0xFFFFFFFFull) return fail(start, "number too large");
                }
            }
            if (i < line.size() && ident_char(line[i])) return fail(i, "unexpected character in a number");
            t.kind = TokenKind::Number;
            t.number = int64_t(v);
            t.text = std::string(line.substr(start, i - start));
        } else if (c == '"') {
            size_t start = i++;
            std::string body;
            bool closed = false;
            while (i < line.size()) {
                if (line[i] == '\\' && i + 1 < line.size()) {
                    body += line[i];
                    body += line[i + 1];
                    i += 2;
                    continue;
                }
                if (line[i] == '"') {
                    closed = true;
                    ++i;
                    break;
                }
                body += line[i++];
            }
            if (!closed) return fail(start, "string without its closing quote");
            t.kind = TokenKind::String;
            t.text = std::move(body);
        } else {
            std::string_view rest = line.substr(i);
            bool two = false;
            for (std::string_view p : kTwoCharPunct)
                if (rest.substr(0, 2) == p) two = true;
            if (two) {
                t.text = std::string(rest.substr(0, 2));
                i += 2;
            } else if (kOneCharPunct.find(c) != std::string_view::npos) {
                t.text = std::string(1, c);
                ++i;
            } else {
                return fail(i, std::string("unexpected character '") + c + "'");
            }
            t.kind = TokenKind::Punct;
        }
        out.push_back(std::move(t));
    }
    return true;
}

}  // namespace q::tool
