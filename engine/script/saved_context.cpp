/*
 * Moves the main script context between the live ScriptState and a save slot's SlotState. A
 * capture first picks a resume position with resume_position and hands it to main_context_state; a
 * load makes the same copy backwards. The script buffer is not part of the state, so the restored
 * scenario's file has to be loaded separately.
 */
#include "engine/script/saved_context.h"

#include <algorithm>
#include <cstring>

#include "engine/save/slot_file.h"
#include "engine/script/script_state.h"

namespace q {

// Fetching has already moved the position past the running command, so resuming there would skip
// text still on screen: with a 0x01 fetched at 400 the result is 400, not 402 or later.
uint32_t resume_position(const ScriptState& script, const ResumeInput& in) {
    if (in.text_in_progress && in.current_opcode == 0x01) return script.last_speech_position;
    if (in.text_in_progress && in.current_opcode == 0x00) return script.last_text_position;
    if (in.choice_open) return script.last_result_position;
    return script.contexts[kMainContext].position;
}

SlotState main_context_state(const ScriptState& script, uint32_t resume) {
    const ScriptContext& main = script.contexts[kMainContext];
    SlotState state;
    state.scenario = main.scenario;
    state.position = resume;
    std::memcpy(state.variables.data(), script.variables.data(), sizeof state.variables);
    for (uint32_t i = 0; i < kSlotStackLevels; ++i) {
        state.levels[i].scenario = main.scenario_stack[i].scenario;
        state.levels[i].scenario_position = main.scenario_stack[i].position;
        state.levels[i].call_position = main.call_stack[i];
    }
    return state;
}

// Stack entries from kSlotStackLevels up and variables beyond the slot's array keep their present
// values.
void restore_main_context(ScriptState& script, const SlotState& state) {
    ScriptContext& main = script.contexts[kMainContext];
    main.scenario = state.scenario;
    main.position = state.position;
    std::copy(state.variables.begin(), state.variables.end(), script.variables.begin());
    for (uint32_t i = 0; i < kSlotStackLevels; ++i) {
        main.scenario_stack[i] = {state.levels[i].scenario, state.levels[i].scenario_position};
        main.call_stack[i] = state.levels[i].call_position;
    }
}

}  // namespace q
