// The hand-over of presented frames from the game thread to the main thread.
#pragma once
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/frame_mirror.h"

namespace q {

class PresentBuffer {
public:
    // Game thread: copies the changed parts of the bottom-up frame. True when the
    // main thread must be woken: the first store since its last take that changed
    // a pixel, so that a burst of presents wakes it once and a present that
    // changed nothing wakes it not at all.
    bool store(const uint32_t* frame, const FrameChange& change);

    // Main thread: hands the parts changed since the last take to `upload` (see
    // FrameMirror::take); false when nothing changed.
    template <class Upload>
    bool take(Upload&& upload) {
        std::lock_guard<std::mutex> lock(mutex_);
        fresh_ = false;
        return mirror_.take(upload);
    }
    // Main thread: the next take hands over the whole image (the texture lost
    // its contents or was made anew).
    void mark_all();
    // The whole newest image, top-down (640x480 0xAARRGGBB words).
    void copy_image(std::vector<uint32_t>& out);

private:
    std::mutex mutex_;
    FrameMirror mirror_;
    bool fresh_ = false;  // a store marked tiles since the last take: the main thread was woken
};

}  // namespace q
