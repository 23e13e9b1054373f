/*
 * Encodes, decodes and checks slot files. The thumbnail's size code decides how long a file must
 * be and where the date and state block start, so the code is checked against the file size before
 * those offsets are used. The state and date each have a matching reader and writer that must keep
 * the same field order and widths. Slots can be parsed whole from memory, or have just their state
 * block read from disk.
 */
#include "engine/save/slot_file.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "common/byte_reader.h"
#include "common/file_access.h"
#include "common/game_path.h"

namespace q {
namespace {

void put_u16be(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v >> 8);
    p[1] = uint8_t(v);
}

}  // namespace

ThumbnailSize thumbnail_size(uint8_t code) {
    switch (code) {
        case 1: return {1, 320, 240};
        case 2: return {2, 160, 120};
        case 3: return {3, 80, 60};
        case 4: return {4, 40, 30};
        case 5: return {5, 220, 165};
        // Unknown codes share the full-screen size and are stored as 0, so a record written with
        // code 9 still passes check_slot.
        default: return {0, kScreenWidth, kScreenHeight};
    }
}

std::string slot_file_name(std::string_view prefix, uint16_t slot) {
    char digits[8];
    // The largest slot, 65535, needs five digits and a terminator, which fit in the eight bytes.
    std::snprintf(digits, sizeof digits, "%04u", unsigned(slot));
    return std::string(prefix) + digits + ".SAV";
}

SlotCheck check_slot(uint8_t code, uint64_t file_size) {
    // This test must come first: thumbnail_size would treat code 6 as full screen, and a file of
    // that length would be accepted. For code 4 the only accepted size is 4,800 + 43,377 = 48,177.
    if (code > 5) return SlotCheck::kDamaged;
    return file_size == slot_file_bytes(code) ? SlotCheck::kAccepted : SlotCheck::kDamaged;
}

SlotCheck check_slot_file(const std::string& path, uint8_t* code_out) {
    FILE* f = open_game_file(path);
    if (!f) return SlotCheck::kMissing;
    uint8_t head[kSlotHeaderBytes];
    bool read = std::fread(head, 1, sizeof head, f) == sizeof head;
    // Each step runs only if the one before worked, and -1 stands for any failure, so the file can
    // be closed in one place before the results are judged.
    bool sized = read && std::fseek(f, 0, SEEK_END) == 0;
    long size = sized ? std::ftell(f) : -1;
    std::fclose(f);
    if (!read) return SlotCheck::kUnreadable;
    // The code is handed out even when the size then proves wrong; a missing file or short header
    // leaves the caller's value untouched.
    if (code_out) *code_out = head[3];
    if (size < 0) return SlotCheck::kUnreadable;
    return check_slot(head[3], uint64_t(size));
}

const char* slot_check_text(SlotCheck c) {
    switch (c) {
        case SlotCheck::kAccepted: return "accepted";
        case SlotCheck::kMissing: return "the file cannot be opened";
        case SlotCheck::kUnreadable: return "the thumbnail size code at offset 3 cannot be read";
        case SlotCheck::kDamaged: return "damaged: the thumbnail size code is not 0-5 or the size does not fit it";
    }
    return "";
}

bool read_slot_state(const uint8_t* block, size_t size, SlotState& out) {
    ByteReader in(block, size);
    // Extra bytes are allowed and ignored; on a short block, out is left unchanged.
    if (size < kSlotStateBytes) return false;
    in.u16be(out.scenario);
    in.u32be(out.position);
    for (int32_t& v : out.variables) {
        // Values are stored as unsigned bit patterns, so 0xFFFFFFFF comes back as -1.
        uint32_t u;
        in.u32be(u);
        v = int32_t(u);
    }
    in.skip(kSlotReservedBytes);
    for (SlotLevel& l : out.levels) {
        in.u16be(l.scenario);
        in.u32be(l.scenario_position);
        in.u32be(l.call_position);
    }
    return !in.failed();
}

void write_slot_state(const SlotState& s, uint8_t* out) {
    uint8_t* p = out;
    put_u16be(p, s.scenario);
    put_u32be(p + 2, s.position);
    p += 6;
    for (int32_t v : s.variables) {
        put_u32be(p, uint32_t(v));
        p += 4;
    }
    // The output may be a reused buffer, so the reserved area has to be cleared explicitly or old
    // bytes would reach the file.
    std::memset(p, 0, kSlotReservedBytes);
    p += kSlotReservedBytes;
    for (const SlotLevel& l : s.levels) {
        put_u16be(p, l.scenario);
        put_u32be(p + 2, l.scenario_position);
        put_u32be(p + 6, l.call_position);
        p += kSlotLevelBytes;
    }
}

SlotDate read_slot_date(const uint8_t* p) {
    return SlotDate{uint16_t((p[0] << 8) | p[1]), p[2], p[3], p[4], p[5], p[6]};
}

void write_slot_date(const SlotDate& d, uint8_t* p) {
    put_u16be(p, d.year);
    p[2] = d.month;
    p[3] = d.day;
    p[4] = d.hour;
    p[5] = d.minute;
    p[6] = d.second;
}

Result<SlotView> parse_slot_file(const uint8_t* data, size_t size) {
    if (size < kSlotHeaderBytes) return Error{"shorter than its 4-byte header"};
    SlotView out;
    // A wrong signature is recorded but does not make the parse fail.
    out.magic = data[0] == 'S' && data[1] == 'A' && data[2] == 'V';
    // Once this passes, the size matches the code exactly, so the offsets below stay inside the
    // data and the size subtraction cannot wrap.
    if (check_slot(data[3], size) != SlotCheck::kAccepted)
        return Error{"damaged: the thumbnail size code is not 0-5 or the size does not fit it"};
    out.thumb = thumbnail_size(data[3]);
    const uint32_t t = out.thumb.bytes();
    // This points into the caller's buffer, which must outlive the view; the date and state are
    // copied out.
    out.pixels = data + kSlotHeaderBytes;
    out.date = read_slot_date(data + t + kSlotHeaderBytes);
    if (!read_slot_state(data + t + kSlotStateOffset, size - t - kSlotStateOffset, out.state))
        return Error{"the state block is short"};
    return out;
}

Status read_slot_state_file(const std::string& path, uint8_t code, SlotState& state) {
    std::vector<uint8_t> block(kSlotStateBytes);
    // The code is not checked against the file here, and a wrong one would read from the wrong
    // offset. Code 4 starts at 4,800 + 11 = 4,811.
    Q_TRY(read_game_file_at(path, thumbnail_size(code).bytes() + kSlotStateOffset, block.data(), block.size()));
    if (!read_slot_state(block.data(), block.size(), state)) return error_at(path, "the state block is short");
    return {};
}

}  // namespace q
