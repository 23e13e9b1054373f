// Variables and expressions: clearing the banks, the result variable, the
// arithmetic commands, random numbers, the clock and the conditional jump.
#include "engine/resources/persistent_vars.h"
#include "engine/script/choice.h"
#include "engine/script/command_groups.h"
#include "engine/script/expression.h"
#include "engine/script/handler_helpers.h"
#include "engine/script/operands.h"
#include "engine/script/variables.h"
#include "engine/engine.h"

namespace q {
namespace {

// Handlers that compute on the script variables. select_result stores a variable number in the
// current context, and assignment, arithmetic, random numbers and elapsed time then write to that
// variable, so a script must select before it computes. Banks 0 and 2 belong to the script state
// alone, while the persistent bank is cleared with the resources at hand. The conditional jump
// evaluates an expression and may move the context's position.
void clear_all(Engine& eng) {
    clear_bank(eng.script, 0);
    clear_bank(eng.script, 2);
    clear_persistent_bank(eng.script, eng.res);
    toggle_present(eng);
}

void clear_bank0(Engine& eng) {
    clear_bank(eng.script, 0);
    toggle_present(eng);
}

void clear_bank1(Engine& eng) {
    clear_persistent_bank(eng.script, eng.res);
    toggle_present(eng);
}

void clear_bank2(Engine& eng) {
    clear_bank(eng.script, 2);
    toggle_present(eng);
}

void select_result(Engine& eng) {
    uint16_t i = read_raw16(eng);
    // The selection is kept per context, so one context choosing a result variable leaves the
    // other's choice alone. A stopped context keeps its former one.
    if (!stopped(eng)) current_context(eng).result_variable = i;
    toggle_present(eng);
}

// V[R] <- V[i] or K.
template <bool FromVariable>
void assign(Engine& eng) {
    // The operand is two bytes for a variable number and four for a constant. The constant is
    // taken as signed: 0xFFFFFFFF assigns -1.
    int32_t value = FromVariable ? get_var(eng.script, read_raw16(eng)) : int32_t(read_raw32(eng));
    if (!stopped(eng)) set_var_through(eng.script, eng.res, result_variable(eng.script), value);
    toggle_present(eng);
}

// V[R] <- V[R] op V[i], or V[R] op K.
template <ArithOp Op, bool FromVariable>
void arithmetic(Engine& eng) {
    int32_t operand = FromVariable ? get_var(eng.script, read_raw16(eng)) : int32_t(read_raw32(eng));
    if (!stopped(eng)) {
        uint16_t r = result_variable(eng.script);
        // V[R] is the left operand, which matters for Sub, Div and Mod: with V[R] = 7 and K = 3,
        // Sub stores 4, not -4.
        set_var_through(eng.script, eng.res, r, apply_arith(Op, get_var(eng.script, r), operand));
    }
    toggle_present(eng);
}

void xor_constant(Engine& eng) {
    arithmetic<ArithOp::Xor, false>(eng);
    // Runs after the arithmetic, even in a stopped context. The present bit was already inverted
    // inside arithmetic, so it must not be inverted again here.
    clear_choice_press(eng);
}

void random_number(Engine& eng) {
    uint16_t range = read_word(eng);
    if (!stopped(eng)) {
        ScriptState& s = eng.script;
        // Seeded from the millisecond clock before every draw: draws within one
        // millisecond give the same value, which games were written against.
        seed_random(s, eng.plat.clock ? eng.plat.clock->now_ms() : 0);
        uint32_t draw = next_random(s);
        // The result lies in 1 to range: with range 6, a draw of 13 gives 1 + 13 % 6 = 2. Range 0
        // stores 0 and avoids a division by zero. Without a clock the seed is 0 each time, so
        // equal ranges give equal results.
        set_var(s, result_variable(eng.script), range ? int32_t(1 + draw % range) : 0);
    }
    toggle_present(eng);
}

void local_time(Engine& eng) {
    // Separate declarators are initialised left to right, so the operands are read as hour,
    // minute, second. Function arguments would not guarantee that order.
    uint16_t h = read_raw16(eng), m = read_raw16(eng), s = read_raw16(eng);
    if (!stopped(eng)) {
        TimeOfDay t = eng.plat.clock ? eng.plat.clock->time_of_day() : TimeOfDay{};
        set_var(eng.script, h, t.hour);
        set_var(eng.script, m, t.minute);
        set_var(eng.script, s, t.second);
        eng.game.work = true;
    }
    toggle_present(eng);
}

void elapsed_time(Engine& eng) {
    ScriptContext& c = current_context(eng);
    set_var(eng.script, result_variable(eng.script), int32_t(eng.game.tick_time - c.timer_start));
    toggle_present(eng);
}

void conditional_jump(Engine& eng) {
    uint16_t length = read_raw16(eng);
    uint32_t target = read_raw32(eng);
    const uint8_t* tokens = read_raw_bytes(eng, length);
    if (tokens && !stopped(eng)) {
        int32_t value = evaluate_expression(eng.script.flow.expr, eng.script, tokens, length);
        // Zero takes the jump; any other value carries on with the command after the tokens. The
        // position is set only after all operands are read, since reading moves it as well.
        if (value == 0) current_context(eng).position = target;
    }
    toggle_present(eng);
}

}  // namespace

void register_variable_commands(OpcodeTable& table) {
    auto& h = table.handlers;
    h[0x0C] = clear_all;
    h[0x0D] = clear_bank0;
    h[0x0E] = clear_bank1;
    h[0x0F] = clear_bank2;
    h[0x10] = select_result;
    // From 0x11 to 0x22 the odd opcodes take a variable as operand and the even ones a constant.
    h[0x11] = assign<true>;
    h[0x12] = assign<false>;
    h[0x13] = arithmetic<ArithOp::Add, true>;
    h[0x14] = arithmetic<ArithOp::Add, false>;
    h[0x15] = arithmetic<ArithOp::Sub, true>;
    h[0x16] = arithmetic<ArithOp::Sub, false>;
    h[0x17] = arithmetic<ArithOp::Mul, true>;
    h[0x18] = arithmetic<ArithOp::Mul, false>;
    h[0x19] = arithmetic<ArithOp::Div, true>;
    h[0x1A] = arithmetic<ArithOp::Div, false>;
    h[0x1B] = arithmetic<ArithOp::Mod, true>;
    h[0x1C] = arithmetic<ArithOp::Mod, false>;
    h[0x1D] = arithmetic<ArithOp::Or, true>;
    h[0x1E] = arithmetic<ArithOp::Or, false>;
    h[0x1F] = arithmetic<ArithOp::And, true>;
    h[0x20] = arithmetic<ArithOp::And, false>;
    h[0x21] = arithmetic<ArithOp::Xor, true>;
    h[0x22] = xor_constant;
    h[0x2C] = random_number;
    h[0x37] = local_time;
    h[0x3B] = elapsed_time;
    h[0x40] = conditional_jump;
}

}  // namespace q
