// Tokens of scenario source, one line at a time.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace q::tool {

struct SourcePos {
    int line = 0;
    int column = 0;  // 1-based, in characters
};

enum class TokenKind { Ident, Number, String, Punct };

struct SourceToken {
    TokenKind kind = TokenKind::Punct;
    SourcePos pos;
    std::string text;    // identifier, punctuation, or a string's contents as written (escapes kept)
    int64_t number = 0;  // Number
};

// Splits one line into tokens. Comments start with '#' or ';' outside strings.
// False with `error` and `error_pos` on a malformed token.
bool lex_line(std::string_view line, int line_no, std::vector<SourceToken>& out, std::string& error,
              SourcePos& error_pos);

// "file:line:column: message"
std::string format_error(const std::string& file, SourcePos pos, const std::string& message);

}  // namespace q::tool
