// The capture of a save and the write of the captured record into a slot.
#pragma once
#include <cstdint>
#include <string>

#include "common/result.h"
#include "platform/clock.h"

namespace q {

struct SaveState;
struct SlotState;

// Builds the record in the capture buffer from the frame buffer (640x480,
// bottom-up) and the state block of the main context (its position is where
// the loaded game resumes); the date is left as zeros for the write. Marks the
// capture ready.
void capture_save(SaveState& save, uint8_t thumbnail_code, const uint32_t* frame, const SlotState& state);

// Fills the date into the captured record and writes it to `path` through a
// temporary file in the same folder that is flushed and renamed over the slot.
// Nothing happens without a ready capture. A failed write leaves the old slot as
// it was and returns the reason.
Status write_captured_slot(SaveState& save, const std::string& path, const LocalDate& date);

}  // namespace q
