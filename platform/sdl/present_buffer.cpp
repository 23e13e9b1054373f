/*
 * Passes frames from one thread to another through a mirror guarded by a single mutex.
 */
#include "platform/sdl/present_buffer.h"

namespace q {

bool PresentBuffer::store(const uint32_t* frame, const FrameChange& change) {
    std::lock_guard<std::mutex> lock(mutex_);
    const bool marked = mirror_.store(frame, change);
    const bool wake = marked && !fresh_;
    fresh_ = fresh_ || marked;
    return wake;
}

// Leaves fresh_ alone, so marking everything here does not swallow the wake of a later store.
void PresentBuffer::mark_all() {
    std::lock_guard<std::mutex> lock(mutex_);
    mirror_.mark_all();
}

void PresentBuffer::copy_image(std::vector<uint32_t>& out) {
    std::lock_guard<std::mutex> lock(mutex_);
    out.assign(mirror_.image().begin(), mirror_.image().end());
}

}  // namespace q
