// The main context as a save holds it: where a loaded game resumes, the state
// block taken for a capture and the state block put back by a load.
#pragma once
#include <cstdint>

namespace q {

struct ScriptState;
struct SlotState;

// Where a loaded game resumes: the latest 0x01 while its text is still being
// shown, else the latest 0x00 while its text is, else the latest 0x10 while a
// choice menu is open, else the main context's position.
struct ResumeInput {
    bool text_in_progress = false;  // the page is still being revealed
    uint16_t current_opcode = 0;    // the main context's last executed command
    bool choice_open = false;
};
uint32_t resume_position(const ScriptState& script, const ResumeInput& in);

// The main context's scenario and stacks and variables 0-9999, resuming at
// `resume`.
SlotState main_context_state(const ScriptState& script, uint32_t resume);

// Puts a loaded state block back into the main context and the variables.
void restore_main_context(ScriptState& script, const SlotState& state);

}  // namespace q
