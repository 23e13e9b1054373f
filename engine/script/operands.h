// Operand decoders of the script VM. Each reads from the context that
// eng.script.selector names and moves its position past what it read.
//
// Every read is checked against the loaded scenario (ScriptContext::length). A
// read that does not fit yields 0 (an empty string), touches nothing outside the
// buffer and stops the context: ScriptContext::stopped is set, the position stays
// where the read failed (never past the end) and the stop is said once on
// stderr. Once a context has stopped, every further read yields 0 without moving.
#pragma once
#include <cstddef>
#include <cstdint>

namespace q {

struct Engine;
struct ScriptContext;

// The context the running handler serves.
ScriptContext& current_context(Engine& eng);

// The end of the readable script: the loaded length, never past the buffer.
uint32_t script_end(const ScriptContext& c);

// Tagged value forms.
uint8_t read_byte(Engine& eng);         // b
uint8_t read_byte_one(Engine& eng);     // b1: a variable's value minus 1 (8-bit wrap)
uint16_t read_word(Engine& eng);        // w
uint16_t read_word_one(Engine& eng);    // w1: a variable's value minus 1 (16-bit wrap)
uint32_t read_dword(Engine& eng);       // d
uint32_t read_hundredths(Engine& eng);  // h: a variable's value times 100 (32-bit wrap)

// s: copies the bytes up to the terminator into the string scratch and returns it.
// A string longer than 127 bytes is cut at 127 bytes (and terminated); the
// position still moves past the terminator in the script.
const char* read_string(Engine& eng);

// A NUL-terminated string copied into `out` of `size` bytes (cut at size - 1 and
// always terminated); the position moves past the terminator in the script.
// Returns the bytes stored, without the terminator.
size_t read_string_into(Engine& eng, char* out, size_t size);

// Raw fields without a tag.
uint8_t read_raw8(Engine& eng);
uint16_t read_raw16(Engine& eng);
uint32_t read_raw32(Engine& eng);

// `n` raw bytes in place: returns a pointer into the script buffer and moves past
// them, or nullptr (and stops the context) when they do not fit.
const uint8_t* read_raw_bytes(Engine& eng, uint32_t n);

// Looks at a big-endian u16 at `offset` bytes past the position of context `ctx`
// without moving; false when it lies outside the script.
bool peek_raw16(const Engine& eng, int ctx, uint32_t offset, uint16_t& out);

// The value of variable `index` as the decoders see it: 0 for 30,000 and above.
int32_t operand_variable(const Engine& eng, uint16_t index);

// Stops context `ctx`: it fetches nothing more. The first stop of a context is
// said on stderr with the scenario, the position and `why`. Loading another
// scenario does not clear the stop; starting the secondary context anew does.
void stop_context(Engine& eng, int ctx, const char* why);

}  // namespace q
