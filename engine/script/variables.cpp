/*
 * Keeps the script's variable table: bounded reads and writes, clearing by bank, the arithmetic of
 * the script's operators, the random numbers, and the filling of the persistent bank from the
 * system save. Indexes outside the table read as 0 and writes to them are dropped, so a bad index
 * in a script does no harm to memory. The persistent values exist twice, in the table and in the
 * resource state, and set_var changes the table alone while set_var_through passes the value on as
 * well.
 */
#include "engine/script/variables.h"

#include <algorithm>
#include <cstring>

#include "common/byte_reader.h"
#include "engine/resources/persistent_vars.h"
#include "engine/resources/resource_state.h"
#include "engine/script/script_state.h"

namespace q {

int32_t get_var(const ScriptState& s, uint32_t index) {
    return index < uint32_t(kVariableCount) ? s.variables[index] : 0;
}

void set_var(ScriptState& s, uint32_t index, int32_t value) {
    if (index < uint32_t(kVariableCount)) s.variables[index] = value;
}

void set_var_through(ScriptState& script, ResourceState& res, uint32_t index, int32_t value) {
    if (index >= uint32_t(kVariableCount)) return;
    script.variables[index] = value;
    write_through(res, index, value);
}

void clear_bank(ScriptState& s, int bank) {
    if (bank < 0 || bank > 2) return;
    // memset counts bytes, hence the factor of the element size; the offset before it counts
    // variables.
    std::memset(s.variables.data() + size_t(bank) * kBankSize, 0, kBankSize * sizeof s.variables[0]);
}

namespace {

int32_t wrap(uint32_t v) { return int32_t(v); }

// INT32_MIN / -1 overflows; modulo 2^32 it is INT32_MIN again, with remainder 0.
int32_t divide(int32_t a, int32_t b) {
    if (b == 0) return 0;
    if (b == -1) return wrap(0u - uint32_t(a));
    // Division cuts toward zero and the remainder takes the sign of `a`: -7 / 2 gives -3 with
    // remainder -1.
    return a / b;
}

int32_t remainder(int32_t a, int32_t b) {
    if (b == 0 || b == -1) return 0;
    return a % b;
}

}  // namespace

int32_t apply_arith(ArithOp op, int32_t a, int32_t b) {
    // Signed overflow is undefined in C++, so the sums are done unsigned and wrap: 2147483647 + 1
    // gives -2147483648.
    uint32_t ua = uint32_t(a), ub = uint32_t(b);
    switch (op) {
        case ArithOp::Add: return wrap(ua + ub);
        case ArithOp::Sub: return wrap(ua - ub);
        case ArithOp::Mul: return wrap(ua * ub);
        case ArithOp::Div: return divide(a, b);
        case ArithOp::Mod: return remainder(a, b);
        case ArithOp::Or: return wrap(ua | ub);
        case ArithOp::And: return wrap(ua & ub);
        case ArithOp::Xor: return wrap(ua ^ ub);
    }
    return 0;
}

uint16_t result_variable(const ScriptState& script) {
    // Any selector other than 0 stands for the secondary context.
    return script.contexts[script.selector ? 1 : 0].result_variable;
}

}  // namespace q

namespace q {

void seed_random(ScriptState& s, uint32_t seed) {
    s.flow.random_state = seed;
}

uint32_t next_random(ScriptState& s) {
    // The state wraps modulo 2^32 and the result is its bits 16 to 30, so 0 to 32767. From seed 0
    // the state becomes 2531011 and the first number is 38. The same seed gives the same series.
    s.flow.random_state = s.flow.random_state * 214013u + 2531011u;
    return (s.flow.random_state >> 16) & 0x7FFFu;
}

void clear_persistent_bank(ScriptState& script, ResourceState& res) {
    // Both copies are cleared, so that the table and the stored block agree.
    clear_bank(script, 1);
    clear_persistent_block(res);
}

void persistent_bank_from_save(ScriptState& s, const SystemSaveState& st) {
    // With `created` set the bank starts at zero and the mirror is not read.
    if (st.created) {
        clear_bank(s, 1);
        return;
    }
    // Each value takes four bytes, high byte first, so the third variable lies at offset 8 of the
    // mirror. The values come from the stored side, so plain set_var is enough and nothing is
    // written back.
    for (uint32_t v = kPersistentFirst; v <= kLastStoredPersistent; ++v)
        set_var(s, v, int32_t(get_u32be(st.mirror.data() + (v - kPersistentFirst) * 4)));
}

}  // namespace q
