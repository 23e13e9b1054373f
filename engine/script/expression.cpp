/*
 * Evaluates a token list by shrinking it in place until no complete group is left. The bytes are
 * decoded into a reused work list, then each step finds the first closing parenthesis, copies its
 * group out and writes a constant back over the tokens it used. Variables are read at the moment
 * their group is reduced. The result is the value of the first token that remains.
 */
#include "engine/script/expression.h"

#include <algorithm>

#include "common/byte_reader.h"
#include "engine/script/script_state.h"
#include "engine/script/variables.h"

namespace q {
namespace {

// Any other type in an operand's place, such as a parenthesis, counts as 0.
int32_t operand_value(const ScriptState& vars, const ExprToken& t) {
    if (t.type == kTokVariable) return get_var(vars, uint32_t(t.value));
    if (t.type == kTokConstant) return t.value;
    return 0;
}

// Copies the tokens up to (not including) the first end token; returns the count.
size_t decode_tokens(std::vector<ExprToken>& out, const uint8_t* bytes, size_t size) {
    size_t whole = size / kTokenBytes;
    // The extra place is for the end token: 12 bytes hold 2 whole tokens and need 3 places, and
    // the 2 odd bytes are ignored.
    if (out.size() < whole + 1) out = std::vector<ExprToken>(whole + 1);  // grows only
    size_t n = 0;
    for (; n < whole; ++n) {
        const uint8_t* p = bytes + n * kTokenBytes;
        if (p[0] == kTokEnd) break;
        out[n].type = p[0];
        out[n].value = int32_t(get_u32be(p + 1));
    }
    out[n] = ExprToken{kTokEnd, 0};
    return n;
}

// Replaces tokens [first, last] by one constant; returns the new count.
size_t replace_with_constant(std::vector<ExprToken>& list, size_t count, size_t first, size_t last, int32_t value) {
    list[first] = ExprToken{kTokConstant, value};
    size_t removed = last - first;
    // The range runs to count + 1 so that the end token moves along too.
    std::copy(list.begin() + long(last + 1), list.begin() + long(count + 1), list.begin() + long(first + 1));
    return count - removed;
}

// One reduction step; false when no complete group remains. No closing
// parenthesis lies before `from`; the step moves it to where the next search starts.
bool reduce_once(ExpressionBuffers& b, const ScriptState& vars, size_t& count, size_t& from) {
    std::vector<ExprToken>& list = b.tokens;
    size_t close = from;
    while (close < count && list[close].type != kTokClose) ++close;
    if (close == count) return false;
    size_t open = close;
    while (open > 0 && list[open - 1].type != kTokOpen) --open;
    if (open == 0) return false;
    --open;  // index of the opening parenthesis
    // No closing parenthesis lies before the one just found, so the next search can begin at this
    // group instead of at the start of the list.
    from = open;
    size_t group_size = close - open - 1;
    if (b.group.size() < group_size) b.group = std::vector<ExprToken>(list.size());
    std::copy(list.begin() + long(open + 1), list.begin() + long(close), b.group.begin());
    const std::vector<ExprToken>& g = b.group;
    if (group_size == 1) {
        count = replace_with_constant(list, count, open, close, operand_value(vars, g[0]));
    } else if (group_size >= 3) {
        int32_t r = apply_token_operator(g[1].type, operand_value(vars, g[0]), operand_value(vars, g[2]));
        // The parentheses stay, so a longer group loses two tokens a step: (2 + 3 * 4) becomes (5
        // * 4), then (20), then 20.
        count = replace_with_constant(list, count, open + 1, open + 3, r);
    } else {
        count = replace_with_constant(list, count, open, close, 0);
    }
    return true;
}

}  // namespace

int32_t apply_token_operator(uint8_t type, int32_t a, int32_t b) {
    switch (type) {
        case kTokEqual: return a == b;
        case kTokLessEqual: return a <= b;
        case kTokGreaterEqual: return a >= b;
        case kTokLess: return a < b;
        case kTokGreater: return a > b;
        case kTokOr: return a != 0 || b != 0;
        case kTokAnd: return a != 0 && b != 0;
        case kTokNotEqual: return a != b;
        case kTokAdd: return apply_arith(ArithOp::Add, a, b);
        case kTokSub: return apply_arith(ArithOp::Sub, a, b);
        case kTokMul: return apply_arith(ArithOp::Mul, a, b);
        case kTokDiv: return apply_arith(ArithOp::Div, a, b);
        case kTokMod: return apply_arith(ArithOp::Mod, a, b);
        default: return 0;
    }
}

int32_t evaluate_expression(ExpressionBuffers& b, const ScriptState& vars, const uint8_t* bytes, size_t size) {
    size_t count = decode_tokens(b.tokens, bytes, size);
    size_t from = 0;
    // Each successful step removes at least one token, so the loop ends.
    while (count >= 2 && reduce_once(b, vars, count, from)) {
    }
    // Without parentheses only the first token counts: 2 + 3 gives 2.
    return count ? operand_value(vars, b.tokens[0]) : 0;
}

void release_expression_buffers(ExpressionBuffers& b) {
    // Swapping with an empty vector gives up the storage, which clear() would not do.
    std::vector<ExprToken>().swap(b.tokens);
    std::vector<ExprToken>().swap(b.group);
}

}  // namespace q
