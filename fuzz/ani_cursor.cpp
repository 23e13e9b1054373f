// Animated cursor files of any bytes: the reader either refuses them with a
// message or gives frames whose pixels and steps are all in range.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/resources/ani_cursor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    q::CursorAnimation anim;
    q::Status read = q::read_ani_cursor(data, size, anim);
    if (!read) {
        if (read.message().empty()) std::abort();
        return 0;
    }
    if (anim.frames.empty() || anim.steps.empty()) std::abort();
    for (const q::CursorFrame& f : anim.frames) {
        if (f.width < 1 || f.height < 1 || f.width > q::ani::kMaxSide || f.height > q::ani::kMaxSide) std::abort();
        if (f.argb.size() != size_t(f.width) * size_t(f.height)) std::abort();
        if (f.hot_x < 0 || f.hot_y < 0 || f.hot_x >= f.width || f.hot_y >= f.height) std::abort();
    }
    for (const q::CursorStep& s : anim.steps)
        if (s.frame >= anim.frames.size() || s.duration_ms < q::ani::kMinStepMs) std::abort();
    return 0;
}
