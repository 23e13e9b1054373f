/*
 * Turns the bytes of a picture or mask file into pixels: a picture goes into an image slot's own
 * buffer, a mask into a byte plane the caller supplies. Both paths parse the header, have it
 * checked against the data size, and only then let decode_mcg write. A slot is marked shown once
 * decoding is complete, so a failure on the way leaves it hidden and the problem travels back in
 * the Status.
 */
#include "engine/graphics/mcg_slot.h"

#include <cstring>

#include "engine/graphics/graphics_state.h"
#include "engine/resources/mcg.h"

namespace q {

Status load_mcg_into_slot(const uint8_t* file, size_t size, ImageSlot& slot, SlotLoad mode,
                          std::vector<uint8_t>* scratch) {
    slot.shown = false;  // whatever fails below, the slot's earlier picture is not shown
    McgHeader h;
    if (!parse_mcg_header(file, size, h)) return Error{"the file is shorter than the 16-byte header"};
    const size_t data_size = size - kMcgHeaderSize;
    if (Status header = mcg_header_problem(h, data_size); !header) return header;

    const bool alpha = mcg_has_alpha(h.type);
    const bool picture = mcg_destination(h.type) != McgDestination::kFrame;
    const uint32_t pixels = uint32_t(h.width) * h.height;
    const size_t bytes = size_t(mcg_pixel_bytes(h)) + (picture && mode == SlotLoad::kSystemImage ? 1 : 0);
    if (bytes > kMaxPictureBytes) return Error{"the picture is larger than 8192 x 8192 pixels"};
    if (!slot.buffer.reserve(bytes)) {
        // The 2D and 3D placement code skips a slot whose pixels are null, so no draw follows a
        // pointer into a buffer that could not grow.
        slot.pixels = nullptr;
        return Error{"there is not enough memory for the picture"};
    }
    // Taken after reserve, since growing the buffer can move it.
    slot.pixels = slot.buffer.pixels();
    McgDecodeContext c = mcg_decode_context(h, file, size, slot.buffer.data(), bytes);
    if (size_t need = mcg_scratch_bytes(h.type, pixels); scratch && need) {
        if (scratch->size() < need) {
            scratch->reserve(need);
            scratch->resize(need);
        }
        c.scratch = scratch->data();
        c.scratch_size = scratch->size();
    }
    McgDecodeStatus st = decode_mcg(c, pixels, pixels * 4, uint32_t(bytes));
    if (st != McgDecodeStatus::kComplete) return Error{mcg_status_text(st)};
    // A byte plane fills 640x480 bytes of the picture; what lies beyond them
    // would still show the buffer's earlier picture.
    if ((h.type == kMcgRawBytePlane || h.type == kMcgRunBytePlane) && bytes > kPlaneBytes)
        std::memset(c.dest + kPlaneBytes, 0, bytes - kPlaneBytes);

    slot.shown = true;
    slot.has_alpha = alpha;
    slot.frame_width = h.frame_width;
    slot.frame_height = h.frame_height;
    if (picture || mode == SlotLoad::kSystemImage) {
        slot.offset_x = h.offset_x;
        slot.offset_y = h.offset_y;
        slot.width = h.width;
        slot.height = h.height;
    } else {
        // A frame-type file loaded as a layer picture is placed as the whole frame: offset 0 and
        // the frame's size, whatever rectangle the header names.
        slot.offset_x = slot.offset_y = 0;
        slot.width = h.frame_width;
        slot.height = h.frame_height;
    }
    return {};
}

Status load_mask_plane(const uint8_t* file, size_t size, uint8_t* plane) {
    McgHeader h;
    if (!parse_mcg_header(file, size, h)) return Error{"the file is shorter than the 16-byte header"};
    if (h.type != kMcgRawBytePlane && h.type != kMcgRunBytePlane) return Error{"a mask must be a byte plane (type 4 or 5)"};
    const size_t data_size = size - kMcgHeaderSize;
    if (Status header = mcg_header_problem(h, data_size); !header) return header;
    // The decoder writes straight into the caller's plane, which must hold kPlaneBytes; the type
    // test above has to come first.
    McgDecodeStatus st = decode_mcg(mcg_decode_context(h, file, size, plane, kPlaneBytes), 0, 0, 0);
    if (st != McgDecodeStatus::kComplete) return Error{mcg_status_text(st)};
    return {};
}

}  // namespace q
