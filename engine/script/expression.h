// The token language of the conditional command 0x40.
//
// A token is 5 bytes: a type and a big-endian 32-bit value. Types: 0x01 '(',
// 0x02 ')', 0x10 variable, 0x11 constant, 0x20 =, 0x21 <=, 0x22 >=, 0x23 <,
// 0x24 >, 0x25 ||, 0x26 &&, 0x27 !=, 0x30 +, 0x31 -, 0x32 *, 0x33 /, 0x34 %,
// 0xFF end. Evaluation repeatedly takes the innermost group (the tokens between
// the first ')' and the nearest '(' before it): a single operand replaces the
// whole group; otherwise its first three tokens (operand, operator, operand)
// become one constant. Groups therefore reduce left to right, without
// precedence. Any other type in the operator place yields 0.
#pragma once
#include <cstddef>
#include <cstdint>

namespace q {

struct ExpressionBuffers;
struct ScriptState;

enum TokenType : uint8_t {
    kTokOpen = 0x01,
    kTokClose = 0x02,
    kTokVariable = 0x10,
    kTokConstant = 0x11,
    kTokEqual = 0x20,
    kTokLessEqual = 0x21,
    kTokGreaterEqual = 0x22,
    kTokLess = 0x23,
    kTokGreater = 0x24,
    kTokOr = 0x25,
    kTokAnd = 0x26,
    kTokNotEqual = 0x27,
    kTokAdd = 0x30,
    kTokSub = 0x31,
    kTokMul = 0x32,
    kTokDiv = 0x33,
    kTokMod = 0x34,
    kTokEnd = 0xFF,
};

constexpr size_t kTokenBytes = 5;

// Evaluates `size` bytes of tokens. The list ends at its first end token or at
// its last whole token. A malformed group (empty, or an operand and an
// operator only) counts as 0; a list without a complete group stops reducing.
// The buffers grow to the largest list seen and are reused.
int32_t evaluate_expression(ExpressionBuffers& buffers, const ScriptState& vars, const uint8_t* bytes, size_t size);

// Applies one operator of the token language.
int32_t apply_token_operator(uint8_t type, int32_t a, int32_t b);

// Returns the work buffers' memory (command 0x110); the next expression allocates afresh.
void release_expression_buffers(ExpressionBuffers& buffers);

}  // namespace q
