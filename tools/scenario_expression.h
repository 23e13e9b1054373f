// Conditions of the conditional jump. Source writes them as infix expressions
// with the usual precedence (lowest first):
//   ||   &&   == != (also = and <>)   < <= > >=   + -   * / %
// with parentheses, variables V[i], numbers and unary minus and '!'. They are
// compiled to fully parenthesised token lists (one operator per group), which
// the VM's innermost-group-first, left-to-right reduction evaluates to the same
// value. Lists the compiler would not produce are written as raw token lists:
//   tokens[ ( V[5] + 3 ) end ]
// with the tokens ( ) V[i] NUMBER == <= >= < > || && != + - * / % end and
// op(TYPE, VALUE) for any other 5-byte token.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/scenario_lexer.h"

namespace q::tool {

enum TokenType : uint8_t {
    kTokOpen = 0x01, kTokClose = 0x02, kTokVar = 0x10, kTokConst = 0x11,
    kTokEq = 0x20, kTokLe = 0x21, kTokGe = 0x22, kTokLt = 0x23, kTokGt = 0x24,
    kTokOr = 0x25, kTokAnd = 0x26, kTokNe = 0x27,
    kTokAdd = 0x30, kTokSub = 0x31, kTokMul = 0x32, kTokDiv = 0x33, kTokMod = 0x34,
    kTokEnd = 0xFF,
};

// Parses the tokens [pos, end) of a line as a condition (infix or tokens[...])
// and appends its 5-byte tokens (end token included) to `out`. `pos` moves past
// the condition. An error with its place (as source_error says it) otherwise.
Status compile_condition(const std::vector<SourceToken>& toks, size_t& pos, std::vector<uint8_t>& out);

// Source for a token list: the infix form when the compiler produces exactly
// these bytes from it, otherwise the raw tokens[...] form. Empty when the list is
// not a whole number of tokens.
std::string decompile_condition(const uint8_t* tokens, size_t size);

}  // namespace q::tool
