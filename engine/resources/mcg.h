// MCG pictures: the 16-byte header and the decoder of the eight encodings.
//
// Header (big-endian): 3 tag bytes, type (u8), frame width and height, offset x,
// offset y (rows up from the frame's bottom row), width and height of the stored
// rectangle. Pixels decode to bottom-up 0xAARRGGBB words; masks to a 640x480
// byte plane.
#pragma once
#include <cstddef>
#include <cstdint>

#include "common/result.h"
#include "common/screen_size.h"

namespace q {

constexpr size_t kMcgHeaderSize = 16;
// The largest decoded picture the loaders accept (64 Mi pixels, 8192 x 8192):
// a header may claim frames of up to 65535 x 65535 pixels, 16 GiB, with no data.
constexpr uint64_t kMaxPictureBytes = uint64_t(256) << 20;
// The plane types hold one byte per pixel of the screen; the file code does
// its size arithmetic unsigned.
constexpr uint32_t kPlaneWidth = kScreenWidth;
constexpr uint32_t kPlaneHeight = kScreenHeight;
constexpr uint32_t kPlaneBytes = kPlaneWidth * kPlaneHeight;  // 307,200

enum McgType : uint8_t {
    kMcgRawPlanes = 0,        // B, G, R planes, opaque, into the frame
    kMcgRawPixels = 1,        // pixels as stored, with alpha
    kMcgRunPlanes = 2,        // run-length B, G, R planes, opaque, into the frame
    kMcgRunPlanesAlpha = 3,   // run-length B, G, R, A planes
    kMcgRawBytePlane = 4,     // 640x480 byte plane as stored
    kMcgRunBytePlane = 5,     // run-length 640x480 byte plane
    kMcgEmptyFrame = 6,       // no data: a frame of zero pixels
    kMcgEmptyFrame2 = 7,
};

enum class McgDestination : uint8_t {
    kFrame,    // frame width x height pixels; the stored rectangle placed at its offsets
    kPicture,  // width x height pixels, rows contiguous
    kPlane,    // 307,200 bytes
    kNothing,  // unknown type: nothing is written
};

struct McgHeader {
    uint8_t type = 0;
    uint16_t frame_width = 0, frame_height = 0;
    uint16_t offset_x = 0, offset_y = 0;
    uint16_t width = 0, height = 0;
};

// False when fewer than 16 bytes are given.
bool parse_mcg_header(const uint8_t* data, size_t size, McgHeader& out);

// Every type except 0 and 2 carries per-pixel opacity.
inline bool mcg_has_alpha(uint8_t type) { return type != kMcgRawPlanes && type != kMcgRunPlanes; }

McgDestination mcg_destination(uint8_t type);

// Bytes of the 32-bit pixels a picture slot holds for header `h`: the whole
// frame for the frame destination, else width x height pixels (a byte plane is
// held as a picture of the header's size).
inline uint64_t mcg_pixel_bytes(const McgHeader& h) {
    if (mcg_destination(h.type) == McgDestination::kFrame) return uint64_t(h.frame_width) * h.frame_height * 4;
    return uint64_t(h.width) * h.height * 4;
}

// Checks that the header's sizes fit its frame (frame types 0 and 2) and the data
// that follows it (raw types 0, 1 and 4); fails with the problem.
Status mcg_header_problem(const McgHeader& h, size_t data_size);

// What one decode call is given. `source` is the first byte after the header.
// For frame destinations the stored rectangle's rows start at frame row index
// `y_offset` and byte column `x_offset_bytes` of rows `frame_row_bytes` long.
struct McgDecodeContext {
    const uint8_t* source = nullptr;
    size_t source_size = 0;
    uint8_t* dest = nullptr;
    size_t dest_size = 0;
    uint8_t type = 0;
    uint32_t frame_row_bytes = 0;
    uint32_t x_offset_bytes = 0;
    uint32_t y_offset = 0;
    uint32_t picture_width = 0;
    // Optional work space: with room for every plane of a run-length picture
    // (3 or 4 x pixel count bytes) the planes are decoded into it as rows of
    // bytes and then interleaved, which is faster than writing every fourth byte.
    uint8_t* scratch = nullptr;
    size_t scratch_size = 0;
};

// The decode of a whole file `file` (`size` bytes, header `h`) into `dest`:
// the source after the header and, for the frame destination, where the stored
// rectangle's rows go.
McgDecodeContext mcg_decode_context(const McgHeader& h, const uint8_t* file, size_t size, uint8_t* dest,
                                    size_t dest_size);

enum class McgDecodeStatus : uint8_t {
    kComplete,
    kSourceEnded,  // the data ended before the picture was complete; decoding stopped there
    kDoesNotFit,   // the destination cannot hold what the sizes describe; nothing was written
};

// Bytes of work space that lets decode_mcg take its faster path for a type.
size_t mcg_scratch_bytes(uint8_t type, uint32_t pixel_count);

// Decodes one picture. `pixel_count` = width x height; `byte_count` (type 1) =
// pixel_count x 4; `buffer_size` (types 6, 7) = bytes to clear. Every read stays
// inside the source and every write inside the destination. Runs never write
// past the end of their plane.
McgDecodeStatus decode_mcg(const McgDecodeContext& ctx, uint32_t pixel_count, uint32_t byte_count,
                           uint32_t buffer_size);

const char* mcg_status_text(McgDecodeStatus status);

}  // namespace q
