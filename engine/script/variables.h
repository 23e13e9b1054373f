// The variable table: 30,000 signed 32-bit variables in three banks of 10,000.
// Bank 0 is saved in slots, bank 1 is persistent (written through to the system
// save), bank 2 is scratch. An index of 30,000 or more addresses no variable: it
// reads 0 and a write to it changes nothing.
#pragma once
#include <cstdint>

#include "engine/resources/system_save.h"

namespace q {

struct Engine;
struct ResourceState;
struct ScriptState;
struct SystemSaveState;

constexpr uint32_t kBankSize = 10000;

int32_t get_var(const ScriptState& s, uint32_t index);
void set_var(ScriptState& s, uint32_t index, int32_t value);

// Stores the value and, for a bank-1 variable, writes it through to the system save.
void set_var_through(ScriptState& script, ResourceState& res, uint32_t index, int32_t value);

// Sets the 10,000 variables of bank 0, 1 or 2 to 0 (memory only).
void clear_bank(ScriptState& s, int bank);

// Variables 10000-19999 and the system save's persistent block become 0.
void clear_persistent_bank(ScriptState& script, ResourceState& res);

// After a system save load: the stored persistent variables from the file, or
// the whole bank cleared when the file was created fresh.
void persistent_bank_from_save(ScriptState& s, const SystemSaveState& st);

// The operators shared by the arithmetic commands and the expression language.
// Arithmetic wraps modulo 2^32; division truncates toward zero and the remainder
// takes the dividend's sign; a divisor of 0 gives 0.
enum class ArithOp : uint8_t { Add, Sub, Mul, Div, Mod, Or, And, Xor };
int32_t apply_arith(ArithOp op, int32_t a, int32_t b);

// The result variable of the context the running handler serves.
uint16_t result_variable(const ScriptState& script);

}  // namespace q

namespace q {

// The generator of command 0x2C: 0-32,767 per draw, held in the script state.
// Seeded once (at start-up, or from the clock at the first draw).
void seed_random(ScriptState& s, uint32_t seed);
uint32_t next_random(ScriptState& s);

}  // namespace q
