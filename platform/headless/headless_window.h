// The window of a headless run: keeps the presented frame as a top-down image,
// takes its events from the driver and records its title and menu.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/headless/virtual_clock.h"
#include "platform/frame_mirror.h"
#include "platform/window.h"

namespace q {

class HeadlessWindow final : public Window {
public:
    explicit HeadlessWindow(const VirtualTime& time);

    Status open(const WindowConfig& config) override;
    void close() override;
    void set_title(std::string_view utf8) override;
    void set_menu(const MenuStrip& menu) override;
    void present(const uint32_t* frame, int x, int y, int w, int h) override;
    void present_changes(const uint32_t* frame, const FrameChange& change) override;
    bool poll_event(Event& out) override;
    // A real wait, for the threaded driver on this window (benchmarks); the
    // deterministic driver never waits.
    void wait_event(uint32_t timeout_ms) override;
    void wake_main() override;
    void render() override {}
    void cursor_pos(int32_t& x, int32_t& y) override;
    void position(int32_t& x, int32_t& y) override;

    // Driver side: queues an event; mouse events also move the cursor.
    void push_event(const Event& event);
    bool has_events() const;

    // What the player sees: 640x480 0xAARRGGBB words, rows top-down.
    std::vector<uint32_t> image() const;
    // The parts of the image changed since the last call (tiles of
    // FrameMirror, joined into rectangles); the first call has the whole image.
    std::vector<FrameChange::Rect> take_changes();
    // What the last present said it changed.
    FrameChange last_change() const;
    // Writes the image as an opaque 640x480 PNG.
    Status save_screenshot(const std::string& path) const;

    bool is_open() const;
    std::string title() const;
    MenuStrip menu() const;
    uint64_t present_count() const;
    // Virtual time of the last present; false when nothing was presented yet.
    bool last_present_ms(uint32_t& ms) const;

private:
    const VirtualTime& time_;
    mutable std::mutex mutex_;
    std::condition_variable waiting_;
    // Written under the mutex; read without it where a stale value costs
    // nothing: a wake already pending needs no second one, an empty queue no lock.
    std::atomic<bool> woken_{false};
    bool open_ = false;
    std::string title_;
    MenuStrip menu_;
    int32_t x_ = 0, y_ = 0;
    std::atomic<uint64_t> cursor_{0};  // x in the low 32 bits, y in the high
    FrameMirror mirror_;  // the presented frame, with what changed since take_changes
    std::vector<Event> events_;  // events_[head_..] wait; the storage only grows
    size_t head_ = 0;
    std::atomic<size_t> queued_{0};  // events_.size() - head_
    FrameChange last_change_;
    uint64_t presents_ = 0;
    uint32_t last_present_ms_ = 0;
};

}  // namespace q
