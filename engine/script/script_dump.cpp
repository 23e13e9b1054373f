/*
 * Turns the script state into JSON for the state dump, reading the state without changing it.
 * dump_script_state fills one object per context and then adds the read flags, the choice menu and
 * the system save counters. The helpers reshape what would be hard to read raw: fixed-size stacks
 * lose their empty tail, flag bits become message numbers, CP932 text becomes UTF-8 and "no item"
 * becomes null.
 */
#include "engine/script/script_dump.h"

#include <nlohmann/json.hpp>

#include "common/sjis.h"
#include "engine/resources/resource_state.h"
#include "engine/script/script_state.h"
#include "engine/text/message_state.h"

namespace q {
namespace {

// Stack entries up to the last one in use (an unused entry is all zero).
nlohmann::json call_stack(const ScriptContext& c) {
    // Searches from the top down, so a zero between used entries is kept: 5, 0, 7 followed by
    // zeros gives [5, 0, 7].
    size_t used = c.call_stack.size();
    while (used > 0 && c.call_stack[used - 1] == 0) --used;
    nlohmann::json list = nlohmann::json::array();
    for (size_t i = 0; i < used; ++i) list.push_back(c.call_stack[i]);
    return list;
}

nlohmann::json scenario_stack(const ScriptContext& c) {
    // An entry counts as unused only when both fields are zero. A return to scenario 0 at position
    // 40 is kept, since 0 is a valid scenario number.
    size_t used = c.scenario_stack.size();
    while (used > 0 && c.scenario_stack[used - 1].scenario == 0 && c.scenario_stack[used - 1].position == 0) --used;
    nlohmann::json list = nlohmann::json::array();
    for (size_t i = 0; i < used; ++i)
        list.push_back({{"scenario", c.scenario_stack[i].scenario}, {"position", c.scenario_stack[i].position}});
    return list;
}

nlohmann::json timed_wait(const TimedWait& w) {
    return {{"active", w.active != 0}, {"start", w.start}, {"duration", w.duration},
            {"click_proof", w.click_proof != 0}};
}

// The state of a context lies in two places: the flags and stacks come from ScriptContext, while
// the click state and the variable numbers of the mouse waits come from the flow side. Keys
// already in `out` that are not assigned here stay.
void add_context(const ScriptState& script, int ctx, nlohmann::json& out) {
    const ScriptContext& c = script.contexts[size_t(ctx)];
    const ContextFlow& f = script.flow.contexts[size_t(ctx)];
    out["result_variable"] = c.result_variable;
    out["opcode"] = c.opcode;
    out["call_stack"] = call_stack(c);
    out["scenario_stack"] = scenario_stack(c);
    out["timer_start"] = c.timer_start;
    out["wait_a"] = timed_wait(c.waits[0]);
    out["wait_b"] = timed_wait(c.waits[1]);
    out["click_wait"] = c.click_wait != 0;
    out["click_position_wait"] = {{"active", c.click_position_wait != 0},
                                  {"state", f.click_state},
                                  {"variables", f.click_vars}};
    out["effect_no_wait"] = c.effect_no_wait;
    out["tracking"] = {{"active", c.tracking != 0}, {"variables", f.tracking_vars}};
}

// The numbers of the messages marked read in the current scenario.
nlohmann::json read_messages(const ScriptState& script) {
    nlohmann::json list = nlohmann::json::array();
    const std::vector<uint8_t>& bits = script.flow.read_flags.bits;
    // The lowest bit of a byte is its first message: bit 3 of byte 2 is message 2 * 8 + 3 = 19.
    // The shift binds tighter than the &, so the test takes one bit at a time.
    for (size_t byte = 0; byte < bits.size(); ++byte)
        for (unsigned bit = 0; bit < 8; ++bit)
            if (bits[byte] >> bit & 1u) list.push_back(byte * 8 + bit);
    return list;
}

nlohmann::json choice_menu(const ChoiceMenu& m, const ChoiceScreen& screen) {
    nlohmann::json items = nlohmann::json::array();
    // Goes by m.count, not by the size of the arrays, so entries left beyond the count are not
    // listed. Item i and band i belong together.
    for (int i = 0; i < int(m.count); ++i) {
        const ChoiceBand& b = screen.bands[size_t(i)];
        // The item text is CP932, and the JSON library expects UTF-8: by default it throws on
        // other bytes when the document is written out.
        items.push_back({{"text", cp932_to_utf8(m.items[size_t(i)].data())}, {"top", b.top}, {"bottom", b.bottom}});
    }
    // Turns the "no item" mark into null so that a reader of the dump cannot take it for an index.
    // pressed_item is looked at only while `pressed` is set; otherwise it is given as null too.
    auto item = [](uint8_t v) { return v == kNoChoiceItem ? nlohmann::json(nullptr) : nlohmann::json(v); };
    return {{"open", m.open != 0},
            {"width", m.width},
            {"left", screen.left},
            {"right", screen.right},
            {"items", items},
            {"highlighted", item(m.highlighted)},
            {"shown", item(m.shown)},
            {"pressed", m.pressed ? item(m.pressed_item) : nlohmann::json(nullptr)},
            {"hover_sounds", m.hover_sounds},
            {"select_sounds", m.select_sounds}};
}

}  // namespace

void dump_script_state(const ScriptState& script, const TextState& text, const ResourceState& res, nlohmann::json& j) {
    nlohmann::json& contexts = j["contexts"];
    // A missing key comes back from j["contexts"] as null, which is replaced by an array here, and
    // the array is then filled up to two objects. Entries that are already there keep their other
    // keys.
    if (!contexts.is_array()) contexts = nlohmann::json::array();
    while (contexts.size() < 2) contexts.push_back(nlohmann::json::object());
    for (int ctx = 0; ctx < 2; ++ctx) add_context(script, ctx, contexts[size_t(ctx)]);
    const ReadFlagState& rf = script.flow.read_flags;
    // The flags are paired with the main context's number because load_main_scenario loads them
    // for that scenario; the secondary context has none of its own here.
    j["read_flags"] = {{"scenario", script.contexts[kMainContext].scenario},
                       {"read", read_messages(script)},
                       {"already_read", rf.already_read != 0}};
    j["choice"] = choice_menu(script.flow.choice, text.choice_screen);
    j["system_save"] = {{"writes", res.system_save.writes},
                        {"bytes_written", res.system_save.bytes_written}};
}

}  // namespace q
