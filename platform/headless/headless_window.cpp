/*
 * Stands in for a real window: presented pixels go into a mirror that the image and screenshot
 * calls copy from, and events travel from push_event through a queue to poll_event. One mutex
 * guards the state. The queue length, the wake flag and the cursor are atomics as well, so polling
 * an empty queue, repeating a wake or reading the cursor takes no lock. wait_event sleeps on the
 * condition variable that push_event and wake_main notify.
 */
#include "platform/headless/headless_window.h"

#include <chrono>

#include "platform/frame_png.h"

namespace q {
namespace {

// Other event types leave the cursor where it was, whatever their x and y hold.
bool carries_position(EventType type) {
    switch (type) {
        case EventType::MouseMove:
        case EventType::LButtonDown:
        case EventType::LButtonUp:
        case EventType::RButtonDown:
        case EventType::RButtonUp: return true;
        default: return false;
    }
}

}  // namespace

HeadlessWindow::HeadlessWindow(const VirtualTime& time) : time_(time) {}

Status HeadlessWindow::open(const WindowConfig& config) {
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = true;
    title_ = config.title;
    x_ = config.x;
    y_ = config.y;
    return {};
}

void HeadlessWindow::close() {
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = false;
}

void HeadlessWindow::set_title(std::string_view utf8) {
    std::lock_guard<std::mutex> lock(mutex_);
    title_.assign(utf8);
}

void HeadlessWindow::set_menu(const MenuStrip& menu) {
    std::lock_guard<std::mutex> lock(mutex_);
    menu_ = menu;
}

// Takes no lock itself: present_changes locks the mutex, which is not recursive.
void HeadlessWindow::present(const uint32_t* frame, int x, int y, int w, int h) {
    FrameChange change;
    change.add(x, y, w, h);
    present_changes(frame, change);
}

void HeadlessWindow::present_changes(const uint32_t* frame, const FrameChange& change) {
    std::lock_guard<std::mutex> lock(mutex_);
    mirror_.store(frame, change);
    last_change_ = change;
    ++presents_;
    last_present_ms_ = time_.now_ms();
}

FrameChange HeadlessWindow::last_change() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return last_change_;
}

std::vector<FrameChange::Rect> HeadlessWindow::take_changes() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<FrameChange::Rect> out;
    // The callback runs with the mutex held, so it must not call back into the window.
    mirror_.take([&out](const uint32_t*, const FrameChange::Rect& r) { out.push_back(r); });
    return out;
}

bool HeadlessWindow::poll_event(Event& out) {
    if (queued_.load(std::memory_order_acquire) == 0) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    // Checked again under the lock, since another caller may have taken the last event after the
    // count was read.
    if (head_ >= events_.size()) return false;
    out = events_[head_++];
    // Taken events stay in the vector until it is drained: with three pushed and two polled, head_
    // is 2 and one waits; the third poll resets both.
    if (head_ == events_.size()) {
        events_.clear();  // keeps the capacity
        head_ = 0;
    }
    queued_.store(events_.size() - head_, std::memory_order_release);
    return true;
}

void HeadlessWindow::push_event(const Event& event) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        events_.push_back(event);
        queued_.store(events_.size() - head_, std::memory_order_release);
        // The cursor moves when the event is queued, not when it is polled. Going through uint32_t
        // keeps a negative x from spilling into y's half: x = -1, y = 2 packs to
        // 0x00000002FFFFFFFF.
        if (carries_position(event.type))
            cursor_.store(uint64_t(uint32_t(event.x)) | uint64_t(uint32_t(event.y)) << 32, std::memory_order_release);
    }
    waiting_.notify_all();
}

void HeadlessWindow::wait_event(uint32_t timeout_ms) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The predicate catches a wake or event that came before the wait, and ignores spurious
    // wakeups.
    waiting_.wait_for(lock, std::chrono::milliseconds(timeout_ms), [this] { return woken_ || head_ < events_.size(); });
    woken_ = false;
}

void HeadlessWindow::wake_main() {
    // Still set: the waiter has not taken the last wake yet and will see this one.
    if (woken_.load(std::memory_order_acquire)) return;
    {
        // Setting the flag under the mutex keeps it from falling between the waiter's test and its
        // sleep, where the notification would be lost.
        std::lock_guard<std::mutex> lock(mutex_);
        woken_ = true;
    }
    waiting_.notify_all();
}

bool HeadlessWindow::has_events() const { return queued_.load(std::memory_order_acquire) != 0; }

void HeadlessWindow::cursor_pos(int32_t& x, int32_t& y) {
    uint64_t packed = cursor_.load(std::memory_order_acquire);
    x = int32_t(uint32_t(packed));
    y = int32_t(uint32_t(packed >> 32));
}

void HeadlessWindow::position(int32_t& x, int32_t& y) {
    std::lock_guard<std::mutex> lock(mutex_);
    x = x_;
    y = y_;
}

std::vector<uint32_t> HeadlessWindow::image() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return mirror_.image();
}

Status HeadlessWindow::save_screenshot(const std::string& path) const {
    std::vector<uint32_t> image;
    {
        // Only the copy is made under the lock, so writing the file does not hold up a present.
        std::lock_guard<std::mutex> lock(mutex_);
        image = mirror_.image();
    }
    return write_frame_png(path, image);
}

bool HeadlessWindow::is_open() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return open_;
}

std::string HeadlessWindow::title() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return title_;
}

MenuStrip HeadlessWindow::menu() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return menu_;
}

uint64_t HeadlessWindow::present_count() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return presents_;
}

bool HeadlessWindow::last_present_ms(uint32_t& ms) const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Written even before the first present, when it is 0; the result tells the two cases apart.
    ms = last_present_ms_;
    return presents_ > 0;
}

}  // namespace q
