#include "engine/save/capture.h"

#include <cstring>

#include "common/byte_reader.h"
#include "common/game_path.h"
#include "engine/save/save_state.h"
#include "engine/save/slot_file.h"
#include "engine/save/thumbnail.h"
#include "engine/script/script_state.h"

namespace q {

uint32_t resume_position(const ScriptState& script, const ResumeInput& in) {
    if (in.text_in_progress && in.current_opcode == 0x01) return script.last_speech_position;
    if (in.text_in_progress && in.current_opcode == 0x00) return script.last_text_position;
    if (in.choice_open) return script.last_result_position;
    return script.contexts[kMainContext].position;
}

void capture_save(SaveState& save, uint8_t thumbnail_code, const uint32_t* frame, const ScriptState& script,
                  uint32_t resume) {
    const ThumbnailSize t = thumbnail_size(thumbnail_code);
    const uint32_t length = slot_file_bytes(thumbnail_code);
    if (save.capture.size() < length) save.capture.resize(length);
    uint8_t* rec = save.capture.data();
    rec[0] = 'S';
    rec[1] = 'A';
    rec[2] = 'V';
    rec[3] = t.stored_code;
    capture_thumbnail(thumbnail_code, frame, rec + kSlotHeaderBytes);
    std::memset(rec + t.bytes() + kSlotHeaderBytes, 0, kSlotDateBytes);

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
    write_slot_state(state, rec + t.bytes() + kSlotStateOffset);
    save.capture_length = length;
    save.capture_ready = 1;
}

Status write_captured_slot(SaveState& save, const std::string& path, const LocalDate& date) {
    if (!save.capture_ready || save.capture_length < kSlotFixedBytes) return error_at(path, "nothing was captured");
    uint8_t* rec = save.capture.data();
    SlotDate d{uint16_t(date.year), uint8_t(date.month), uint8_t(date.day), uint8_t(date.hour), uint8_t(date.minute),
               uint8_t(date.second)};
    write_slot_date(d, rec + save.capture_length - kSlotFixedBytes + kSlotHeaderBytes);
    AtomicWriteStep step = save.stop_before_rename ? AtomicWriteStep::kStopBeforeRename : AtomicWriteStep::kComplete;
    if (Status st = write_file_atomic(path, rec, save.capture_length, step); !st)
        return Error{st.message() + "; the slot keeps its old contents"};
    ++save.writes;
    return {};
}

}  // namespace q
