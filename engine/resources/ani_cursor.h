// Animated cursor files (RIFF "ACON"): an "anih" header, the frames as
// icon or cursor images in a "LIST" "fram" of "icon" chunks, and optional
// "rate" (per-step display times in 1/60 s) and "seq " (per-step frame index)
// chunks. Every read is bounds-checked; a damaged file is refused with the
// problem named, never read past its end.
#pragma once
#include <cstddef>
#include <cstdint>

#include "common/result.h"
#include "platform/cursor_image.h"

namespace q {

namespace ani {
constexpr int kMaxFrames = 256;
constexpr int kMaxSteps = 1024;
constexpr int kMaxSide = 256;              // pixels, each way
constexpr uint32_t kMinStepMs = 17;        // one 1/60 s tick: a zero rate does not spin
}  // namespace ani

// Parses the file into frames and steps. Fails with what is wrong ("truncated
// chunk", "sequence step 3 names frame 9 of 4", "no frames", ...).
Status read_ani_cursor(const uint8_t* data, size_t size, CursorAnimation& out);

// One icon or cursor image file (ICONDIR, first entry): 1-, 4-, 8-, 24- and
// 32-bit bitmaps with their transparency mask. Cursor files give the hot spot.
Status read_icon_image(const uint8_t* data, size_t size, CursorFrame& out);

}  // namespace q
