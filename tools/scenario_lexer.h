// Tokens of scenario source, one line at a time.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"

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

// A problem at a place in the source, said as "line:column: message"; the
// assembler puts the file's name and a colon in front of it.
Error source_error(SourcePos pos, const std::string& message);

// Splits one line into tokens. Comments start with '#' or ';' outside strings.
// An error (with its place, as source_error says it) on a malformed token.
Status lex_line(std::string_view line, int line_no, std::vector<SourceToken>& out);

// "file:line:column: message"
std::string format_error(const std::string& file, SourcePos pos, const std::string& message);

}  // namespace q::tool
