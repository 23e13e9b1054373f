// Slot save files "<SAV><prefix><slot>.SAV": the record's layout, its sizes by
// thumbnail size code, the acceptance check and the reading of its parts.
//
//   0         "SAV"
//   3         thumbnail size code (1-5, or 0 for the full-size thumbnail)
//   4         T bytes of thumbnail pixels, bottom-up rows as in the frame buffer
//   T + 4     date: year (u16), month, day, hour, minute, second
//   T + 11    scenario (u16), resume position (u32)
//   T + 17    variables 0-9999 (i32 each)
//   T + 40017 2080 reserved bytes, zero
//   T + 42097 128 levels of (scenario u16, position u32) then (call position u32)
//   T + 43377 end of file
// Numbers are big-endian.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/result.h"
#include "common/screen_size.h"

namespace q {

constexpr uint32_t kSlotHeaderBytes = 4;        // "SAV" and the code
constexpr uint32_t kSlotDateBytes = 7;
constexpr uint32_t kSlotVariables = 10000;
constexpr uint32_t kSlotReservedBytes = 2080;
constexpr uint32_t kSlotStackLevels = 128;
constexpr uint32_t kSlotLevelBytes = 10;
constexpr uint32_t kSlotStateOffset = kSlotHeaderBytes + kSlotDateBytes;  // after T
constexpr uint32_t kSlotStateBytes = 2 + 4 + kSlotVariables * 4 + kSlotReservedBytes + kSlotStackLevels * kSlotLevelBytes;
constexpr uint32_t kSlotFixedBytes = kSlotStateOffset + kSlotStateBytes;  // 43,377: everything but the thumbnail
static_assert(kSlotStateBytes == 43366 && kSlotFixedBytes == 43377);

// The thumbnail of a size code: 1 320x240, 2 160x120, 3 80x60, 4 40x30,
// 5 220x165, any other code the whole screen (stored as code 0).
struct ThumbnailSize {
    uint8_t stored_code = 0;
    int width = kScreenWidth, height = kScreenHeight;
    uint32_t bytes() const { return uint32_t(width) * uint32_t(height) * 4; }
};
ThumbnailSize thumbnail_size(uint8_t code);

// Bytes of a slot file for a size code, and where its date starts.
inline uint32_t slot_file_bytes(uint8_t code) { return thumbnail_size(code).bytes() + kSlotFixedBytes; }
inline uint32_t slot_date_offset(uint8_t code) { return thumbnail_size(code).bytes() + kSlotHeaderBytes; }

// "<prefix>0012.SAV"; numbers above 9999 keep all their digits.
std::string slot_file_name(std::string_view prefix, uint16_t slot);

// What the load check says of a file's code byte and size.
enum class SlotCheck : uint8_t {
    kAccepted,
    kMissing,     // the file cannot be opened
    kUnreadable,  // byte 3 cannot be read
    kDamaged,     // the code is not 0-5, or the size does not fit it
};
// The check on the code at offset 3 and the file's size.
SlotCheck check_slot(uint8_t code, uint64_t file_size);
// Reads a file's byte 3 and size and checks them (the path is native).
SlotCheck check_slot_file(const std::string& path, uint8_t* code_out = nullptr);
const char* slot_check_text(SlotCheck c);

struct SlotDate {
    uint16_t year = 0;
    uint8_t month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

struct SlotLevel {
    uint16_t scenario = 0;
    uint32_t scenario_position = 0;
    uint32_t call_position = 0;
};

// The state block of a slot (from T + 11 to the end).
struct SlotState {
    uint16_t scenario = 0;
    uint32_t position = 0;
    std::array<int32_t, kSlotVariables> variables{};
    std::array<SlotLevel, kSlotStackLevels> levels{};
};

// Decodes the 43,366 bytes of a state block; false when fewer are given.
bool read_slot_state(const uint8_t* block, size_t size, SlotState& out);
// Reads the state block of slot file `path`, whose thumbnail size code is
// `code`; fails with the file and the reason when it cannot be read or is
// shorter.
Status read_slot_state_file(const std::string& path, uint8_t code, SlotState& state);
// Encodes a state block into 43,366 bytes at `out`.
void write_slot_state(const SlotState& state, uint8_t* out);

// The date block of 7 bytes.
SlotDate read_slot_date(const uint8_t* p);
void write_slot_date(const SlotDate& d, uint8_t* p);

// A whole slot file held in memory, parsed: the code, the thumbnail's place and
// the state, or what is wrong with it.
struct SlotView {
    bool magic = true;                // starts with "SAV" (the engine does not look)
    ThumbnailSize thumb;
    const uint8_t* pixels = nullptr;  // thumbnail, bottom-up rows
    SlotDate date;
    SlotState state;
};
Result<SlotView> parse_slot_file(const uint8_t* data, size_t size);

}  // namespace q
