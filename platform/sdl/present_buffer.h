// The hand-over of presented frames from the game thread to the main thread.
#pragma once
#include <cstdint>
#include <mutex>
#include <vector>

namespace q {

class PresentBuffer {
public:
    PresentBuffer();

    // Game thread: copies a rectangle (top-down screen coordinates) of the bottom-up
    // frame. True when the main thread must be woken: the first store since its
    // last take, so that a burst of presents wakes it once.
    bool store(const uint32_t* frame, int x, int y, int w, int h);

    // Main thread: when something was stored since the last take, copies the whole
    // top-down image into `out` (640x480 0xAARRGGBB words) and returns true.
    bool take(std::vector<uint32_t>& out);

private:
    std::mutex mutex_;
    std::vector<uint32_t> image_;
    bool fresh_ = false;
};

}  // namespace q
