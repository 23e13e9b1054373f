#include "common/toml_text.h"

namespace q {

Status check_toml_text(std::string_view text, const std::string& name) {
    enum class In { Code, Comment, Basic, Literal, MultiBasic, MultiLiteral } in = In::Code;
    int line = 1;
    auto starts = [&](size_t i, std::string_view s) { return text.substr(i, s.size()) == s; };
    // A quote opens a string only where TOML has one: at a line's start, or
    // after '=', '[', '{', ',' or '.' (blanks between). Elsewhere it is a bad
    // token, which the library reads on through while looking for its end.
    char before = '\n';  // the last character in code that was not a blank
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
            if (in == In::Code || in == In::Comment) before = '\n';
            if (in == In::Comment || in == In::Basic || in == In::Literal) in = In::Code;  // those end at the line
            continue;
        }
        switch (in) {
            case In::Code:
                if (uint8_t(c) >= 0x80)
                    return error_at(name + ":" + std::to_string(line),
                                    "a character outside ASCII stands outside a string or a comment");
                if (c == '#') {
                    in = In::Comment;
                } else if ((c == '"' || c == '\'') && std::string_view("\n=[{,.").find(before) == std::string_view::npos) {
                    before = c;  // not a string: what follows stays code
                } else if (starts(i, "\"\"\"")) {
                    in = In::MultiBasic, i += 2;
                } else if (starts(i, "'''")) {
                    in = In::MultiLiteral, i += 2;
                } else if (c == '"') {
                    in = In::Basic;
                } else if (c == '\'') {
                    in = In::Literal;
                } else if (c != ' ' && c != '\t' && c != '\r') {
                    before = c;
                }
                break;
            case In::Comment: break;
            case In::Basic:
                if (c == '\\' && i + 1 < text.size() && text[i + 1] != '\n') ++i;
                else if (c == '"') in = In::Code, before = c;
                break;
            case In::Literal:
                if (c == '\'') in = In::Code, before = c;
                break;
            case In::MultiBasic:
                if (c == '\\' && i + 1 < text.size()) {
                    if (text[i + 1] == '\n') ++line;
                    ++i;
                } else if (starts(i, "\"\"\"")) {
                    in = In::Code;
                    before = '"';
                    i += 2;
                    while (i + 1 < text.size() && text[i + 1] == '"') ++i;  // up to two quotes may close it
                }
                break;
            case In::MultiLiteral:
                if (starts(i, "'''")) {
                    in = In::Code;
                    before = '\'';
                    i += 2;
                    while (i + 1 < text.size() && text[i + 1] == '\'') ++i;
                }
                break;
        }
    }
    return {};
}

}  // namespace q
