// The capture of a save and the write of the captured record into a slot.
#pragma once
#include <cstdint>
#include <string>

#include "common/result.h"
#include "platform/clock.h"

namespace q {

struct SaveState;
struct ScriptState;

// Where a loaded game resumes: the latest 0x01 while its text is still being
// shown, else the latest 0x00 while its text is, else the latest 0x10 while a
// choice menu is open, else the main context's position.
struct ResumeInput {
    bool text_in_progress = false;  // the page is still being revealed
    uint16_t current_opcode = 0;    // the main context's last executed command
    bool choice_open = false;
};
uint32_t resume_position(const ScriptState& script, const ResumeInput& in);

// Builds the record in the capture buffer from the frame buffer (640x480,
// bottom-up), the main context and variables 0-9999; the date is left as zeros
// for the write. Marks the capture ready.
void capture_save(SaveState& save, uint8_t thumbnail_code, const uint32_t* frame, const ScriptState& script,
                  uint32_t resume);

// Fills the date into the captured record and writes it to `path` through a
// temporary file in the same folder that is flushed and renamed over the slot.
// Nothing happens without a ready capture. A failed write leaves the old slot as
// it was and returns the reason.
Status write_captured_slot(SaveState& save, const std::string& path, const LocalDate& date);

}  // namespace q
