// Script contexts and the variable table.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/script/flow_state.h"
#include "engine/text/text_key.h"

namespace q {

constexpr int kMainContext = 0;
constexpr int kSecondaryContext = 1;
constexpr int kCallStackDepth = 128;
constexpr int kScenarioStackDepth = 128;
constexpr int kVariableCount = 30000;

struct TimedWait {
    bool active = false;
    uint32_t start = 0;
    uint32_t duration = 0;
    bool click_proof = false;         // a click does not end it
};

struct ScenarioReturn {
    uint16_t scenario = 0;
    uint32_t position = 0;
};

struct ScriptContext {
    std::vector<uint8_t> buffer;      // grow-only script buffer; size() is the capacity
    uint32_t length = 0;              // bytes of the loaded scenario
    uint16_t scenario = 0;
    uint32_t position = 0;
    uint16_t opcode = 0;
    uint16_t previous_opcode = 0;
    bool active = false;              // the context runs
    bool stopped = false;             // its position left the buffer: nothing more is fetched
    std::array<uint32_t, kCallStackDepth> call_stack{};
    std::array<ScenarioReturn, kScenarioStackDepth> scenario_stack{};
    uint16_t result_variable = 0;
    uint32_t timer_start = 0;
    std::array<TimedWait, 2> waits{};
    bool click_wait = false;
    bool click_position_wait = false;
    uint8_t effect_no_wait = 0;
    bool tracking = false;
    std::array<uint16_t, 3> tracking_vars{};
    // VM side: where and why the context stopped (operands.h), for the dump.
    const char* stop_reason = nullptr;
    uint32_t stop_position = 0;
    bool stop_told = false;  // the player has been shown that it stopped
};

struct ScriptState {
    std::array<ScriptContext, 2> contexts{};
    uint32_t selector = 0;            // which context the running handler serves
    std::array<char, 128> scratch{};  // string operand scratch
    std::array<int32_t, kVariableCount> variables{};
    // Positions of the last fetched 0x00, 0x01 and 0x10 of the main context.
    uint32_t last_text_position = 0, last_speech_position = 0, last_result_position = 0;
    // Flow side: click-position waits, mouse tracking, the choice menu, expression
    // buffers, read flags and the random generator (flow_state.h).
    FlowState flow;
    // VM side: the text key of the scenario files' message texts (text_key.h).
    uint8_t text_key = kDefaultTextKey;
    uint64_t scenario_loads = 0;  // scenario files read (or tried), for the runaway guard
};

// The secondary context (the save and load screens) runs: from its start until
// its end, whatever it waits for meanwhile.
inline bool secondary_running(const ScriptState& s) { return s.contexts[kSecondaryContext].active; }

}  // namespace q
