/*
 * Keeps one top-down copy of the screen under a mutex: store() merges rectangles into it, and
 * take() hands out the whole image, so presents that were never taken singly still show.
 */
#include "platform/sdl/present_buffer.h"

#include "platform/frame_copy.h"
#include "platform/window.h"

namespace q {

// Opaque black, so parts that no store has covered yet still have a defined colour.
PresentBuffer::PresentBuffer() : image_(size_t(kScreenWidth) * kScreenHeight, 0xFF000000u) {}

bool PresentBuffer::store(const uint32_t* frame, int x, int y, int w, int h) {
    std::lock_guard<std::mutex> lock(mutex_);
    copy_frame_rect_top_down(frame, x, y, w, h, image_.data());
    bool wake = !fresh_;
    fresh_ = true;
    return wake;
}

bool PresentBuffer::take(std::vector<uint32_t>& out) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!fresh_) return false;
    out.assign(image_.begin(), image_.end());
    fresh_ = false;
    return true;
}

}  // namespace q
