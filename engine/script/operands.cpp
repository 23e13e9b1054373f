/*
 * Decodes a command's operands from the script buffer of the context the selector picks, moving
 * that context's position past what is read. Value forms begin with a tag byte: zero means an
 * immediate of the reader's width follows, anything else a 16-bit variable index. Raw forms and
 * strings carry no tag. Consuming reads check the script's end first; one that does not fit stops
 * the context and gives zero, empty text or null. Further reads then fail as well, so a handler
 * can test for the stop once, after its last operand.
 */
#include "engine/script/operands.h"

#include <cstring>

#include "common/byte_reader.h"
#include "common/log.h"
#include "common/wrap_int.h"
#include "engine/engine.h"
#include "engine/script/scenario_loader.h"

namespace q {
namespace {

constexpr const char* kRunsPastEnd = "an operand runs past the end of the script";

ScriptContext& selected(Engine& eng) { return eng.script.contexts[eng.script.selector & 1u]; }
int selected_index(const Engine& eng) { return int(eng.script.selector & 1u); }

// True when `n` bytes can be read at the position of `c`.
bool fits(const ScriptContext& c, uint32_t n) {
    uint32_t end = script_end(c);
    // The position is compared first because the unsigned subtraction would wrap if it lay past
    // the end.
    return !c.stopped && c.position <= end && end - c.position >= n;
}

// Makes room for `n` bytes: false (and the context stopped) when they do not fit.
bool need(Engine& eng, uint32_t n) {
    ScriptContext& c = selected(eng);
    if (fits(c, n)) return true;
    stop_context(eng, selected_index(eng), kRunsPastEnd);
    return false;
}

// The take functions check nothing; the caller must have had need() succeed for the same width.
uint8_t take8(ScriptContext& c) { return c.buffer[c.position++]; }

uint16_t take16(ScriptContext& c) {
    uint16_t v = get_u16be(c.buffer.data() + c.position);
    c.position += 2;
    return v;
}

uint32_t take32(ScriptContext& c) {
    uint32_t v = get_u32be(c.buffer.data() + c.position);
    c.position += 4;
    return v;
}

// Reads the tag of a value form. On a variable reference stores the variable's
// value in `value` and returns true; otherwise leaves the position at the
// immediate and returns false. `ok` turns false when the operand does not fit.
bool read_tag(Engine& eng, uint32_t immediate_width, int32_t& value, bool& ok) {
    ok = false;
    value = 0;
    if (!need(eng, 1)) return false;
    ScriptContext& c = selected(eng);
    uint8_t tag = c.buffer[c.position];
    uint32_t width = tag ? 2 : immediate_width;
    // Tag and payload are checked together before the position moves, so a truncated operand stops
    // the context at its tag. A 4-byte immediate needs 5 bytes here, a variable reference 3.
    if (!need(eng, 1 + width)) return false;
    ++c.position;
    ok = true;
    if (!tag) return false;
    value = operand_variable(eng, take16(c));
    return true;
}

}  // namespace

uint32_t script_end(const ScriptContext& c) {
    // A length larger than the buffer is cut to it, which keeps every bounds check inside real
    // memory.
    return c.length <= c.buffer.size() ? c.length : uint32_t(c.buffer.size());
}

ScriptContext& current_context(Engine& eng) { return selected(eng); }

int32_t operand_variable(const Engine& eng, uint16_t index) {
    return index < kVariableCount ? eng.script.variables[index] : 0;
}

void stop_context(Engine& eng, int ctx, const char* why) {
    ScriptContext& c = eng.script.contexts[size_t(ctx & 1)];
    // The first stop wins: its reason and position are not overwritten by later failures.
    if (c.stopped) return;
    c.stopped = true;
    c.stop_reason = why;
    c.stop_position = c.position;
    c.stop_told = false;
    log_line(scenario_path(eng.res.paths, c.scenario) + ": the " + (ctx == kMainContext ? "main" : "secondary") +
             " script context stopped in scenario " + std::to_string(c.scenario) + " at position " +
             std::to_string(c.position) + " (length " + std::to_string(c.length) + "): " + why);
    // Clamped only after the position was recorded and logged, so both show where the script
    // really stood.
    if (c.position > script_end(c)) c.position = script_end(c);
}

uint8_t read_byte(Engine& eng) {
    int32_t v;
    bool ok;
    // A variable keeps only its low 8 bits: 300 reads as 44.
    if (read_tag(eng, 1, v, ok)) return uint8_t(v);
    return ok ? take8(selected(eng)) : 0;
}

uint8_t read_byte_one(Engine& eng) {
    int32_t v;
    bool ok;
    // Only the variable form counts from one: a variable holding 1 gives 0, the same as an
    // immediate 0. A variable holding 0 gives 255.
    if (read_tag(eng, 1, v, ok)) return uint8_t(wrap_sub(v, 1));
    return ok ? take8(selected(eng)) : 0;
}

uint16_t read_word(Engine& eng) {
    int32_t v;
    bool ok;
    if (read_tag(eng, 2, v, ok)) return uint16_t(v);
    return ok ? take16(selected(eng)) : 0;
}

uint16_t read_word_one(Engine& eng) {
    int32_t v;
    bool ok;
    if (read_tag(eng, 2, v, ok)) return uint16_t(wrap_sub(v, 1));
    return ok ? take16(selected(eng)) : 0;
}

uint32_t read_dword(Engine& eng) {
    int32_t v;
    bool ok;
    if (read_tag(eng, 4, v, ok)) return uint32_t(v);
    return ok ? take32(selected(eng)) : 0;
}

uint32_t read_hundredths(Engine& eng) {
    int32_t v;
    bool ok;
    // Only a variable is scaled, so 3 becomes 300; an immediate is returned as stored.
    if (read_tag(eng, 4, v, ok)) return uint32_t(v) * 100u;
    return ok ? take32(selected(eng)) : 0;
}

size_t read_string_into(Engine& eng, char* out, size_t size) {
    if (size) out[0] = 0;
    ScriptContext& c = selected(eng);
    if (!fits(c, 1)) {
        need(eng, 1);
        return 0;
    }
    const uint8_t* start = c.buffer.data() + c.position;
    uint32_t avail = script_end(c) - c.position;
    const void* nul = std::memchr(start, 0, avail);
    if (!nul) {
        stop_context(eng, selected_index(eng), "a string operand has no terminator before the end of the script");
        return 0;
    }
    size_t len = size_t(static_cast<const uint8_t*>(nul) - start);
    // Text is cut to fit, but the position still passes all of it: "hello" into 4 bytes keeps
    // "hel" and advances 6.
    size_t kept = size ? (len < size - 1 ? len : size - 1) : 0;
    if (size) {
        std::memcpy(out, start, kept);
        out[kept] = 0;
    }
    c.position += uint32_t(len + 1);
    return kept;
}

const char* read_string(Engine& eng) {
    // Every call reuses this buffer, so a second string overwrites the first; copy it before
    // reading another.
    char* scratch = eng.script.scratch.data();
    read_string_into(eng, scratch, eng.script.scratch.size());
    return scratch;
}

uint8_t read_raw8(Engine& eng) { return need(eng, 1) ? take8(selected(eng)) : 0; }
uint16_t read_raw16(Engine& eng) { return need(eng, 2) ? take16(selected(eng)) : 0; }
uint32_t read_raw32(Engine& eng) { return need(eng, 4) ? take32(selected(eng)) : 0; }

const uint8_t* read_raw_bytes(Engine& eng, uint32_t n) {
    if (!need(eng, n)) return nullptr;
    ScriptContext& c = selected(eng);
    // Points into the context's own buffer, so it holds only while that buffer is neither replaced
    // nor resized.
    const uint8_t* p = c.buffer.data() + c.position;
    c.position += n;
    return p;
}

bool peek_raw16(const Engine& eng, int ctx, uint32_t offset, uint16_t& out) {
    out = 0;
    const ScriptContext& c = eng.script.contexts[size_t(ctx & 1)];
    uint32_t end = script_end(c);
    // Subtracting step by step avoids the overflow that position + offset could cause. Failure
    // here does not stop the context.
    if (c.position > end || end - c.position < offset || end - c.position - offset < 2) return false;
    out = get_u16be(c.buffer.data() + c.position + offset);
    return true;
}

}  // namespace q
