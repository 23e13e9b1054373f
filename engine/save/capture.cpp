/*
 * Assembles a slot record in memory and writes it to disk in a separate, later call. The two calls
 * share the buffer, length and ready flag in the save record. The first lays down the signature,
 * size code, thumbnail, zeroed date and state block, then raises the flag. The second needs that
 * flag, stamps the date into the same buffer and hands it to the atomic write.
 */
#include "engine/save/capture.h"

#include <cstring>

#include "common/byte_reader.h"
#include "common/game_path.h"
#include "engine/save/save_state.h"
#include "engine/save/slot_file.h"
#include "engine/save/thumbnail.h"

namespace q {

void capture_save(SaveState& save, uint8_t thumbnail_code, const uint32_t* frame, const SlotState& state) {
    const ThumbnailSize t = thumbnail_size(thumbnail_code);
    const uint32_t length = slot_file_bytes(thumbnail_code);
    // The buffer never shrinks, so capture_length, not size(), tells where the current record
    // ends.
    if (save.capture.size() < length) save.capture.resize(length);
    uint8_t* rec = save.capture.data();
    rec[0] = 'S';
    rec[1] = 'A';
    rec[2] = 'V';
    rec[3] = t.stored_code;
    capture_thumbnail(thumbnail_code, frame, rec + kSlotHeaderBytes);
    std::memset(rec + t.bytes() + kSlotHeaderBytes, 0, kSlotDateBytes);
    write_slot_state(state, rec + t.bytes() + kSlotStateOffset);
    save.capture_length = length;
    save.capture_ready = true;
}

Status write_captured_slot(SaveState& save, const std::string& path, const LocalDate& date) {
    if (!save.capture_ready || save.capture_length < kSlotFixedBytes) return error_at(path, "nothing was captured");
    uint8_t* rec = save.capture.data();
    SlotDate d{uint16_t(date.year), uint8_t(date.month), uint8_t(date.day), uint8_t(date.hour), uint8_t(date.minute),
               uint8_t(date.second)};
    // Length minus the fixed bytes is the thumbnail size: a 48,177-byte record gives 4,800, so the
    // date lands at 4,804. The length test above keeps the subtraction from wrapping.
    write_slot_date(d, rec + save.capture_length - kSlotFixedBytes + kSlotHeaderBytes);
    AtomicWriteStep step = save.stop_before_rename ? AtomicWriteStep::kStopBeforeRename : AtomicWriteStep::kComplete;
    if (Status st = write_file_atomic(path, rec, save.capture_length, step); !st)
        return Error{st.message() + "; the slot keeps its old contents"};
    ++save.writes;
    return {};
}

}  // namespace q
