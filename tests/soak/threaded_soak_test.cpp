// The demo on the threaded driver, the game thread on its own thread, while a
// harness on the main thread sends clicks, keys, wheel turns and cursor moves at
// random: pictures load, transitions run, text and choices show. Run under
// ThreadSanitizer this must end without a report. QUELON_SOAK_SECONDS sets how
// long it runs (default 3 s; CI's ThreadSanitizer stage runs it longer).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <random>
#include <vector>

#include "engine/engine.h"
#include "engine/session/close_request.h"
#include "engine/shell/idle_pass.h"
#include "engine/shell/startup.h"
#include "engine/shell/window_events.h"
#include "frontend/sdl/threaded_driver.h"
#include "platform/clock.h"
#include "platform/fonts/freetype_font_service.h"
#include "support/fake_platform.h"
#include "support/run_program.h"

namespace q {
namespace {

namespace fs = std::filesystem;

// A window whose events come from the harness and whose frame is copied as a
// real window copies it: the game thread presents, the main thread renders.
class HarnessWindow final : public Window {
public:
    Status open(const WindowConfig&) override { return {}; }
    void close() override {}
    void set_title(std::string_view) override {}
    void set_menu(const MenuStrip&) override {}
    void present(const uint32_t* frame, int x, int y, int w, int h) override {
        std::lock_guard<std::mutex> lock(frame_lock_);
        if (shown_.empty()) shown_.assign(size_t(kScreenPixels), 0u);
        for (int row = y; row < y + h; ++row)
            for (int col = x; col < x + w; ++col) shown_[size_t(row) * kScreenWidth + size_t(col)] = frame[size_t(row) * kScreenWidth + size_t(col)];
        presents.fetch_add(1, std::memory_order_relaxed);
    }
    bool poll_event(Event& out) override {
        if (queue_.empty()) return false;
        out = queue_.front();
        queue_.pop_front();
        return true;
    }
    void wait_event(uint32_t) override {}
    void render() override {
        std::lock_guard<std::mutex> lock(frame_lock_);
        for (size_t i = 0; i < shown_.size(); i += 4096) checksum_ += shown_[i];
    }
    void cursor_pos(int32_t& x, int32_t& y) override {
        x = cursor_x.load(std::memory_order_relaxed);
        y = cursor_y.load(std::memory_order_relaxed);
    }
    void position(int32_t& x, int32_t& y) override { x = y = 40; }

    // The harness's side (main thread).
    void push(const Event& e) {
        if (e.type == EventType::MouseMove || e.type == EventType::LButtonDown || e.type == EventType::RButtonDown) {
            cursor_x.store(e.x, std::memory_order_relaxed);
            cursor_y.store(e.y, std::memory_order_relaxed);
        }
        queue_.push_back(e);
    }

    std::atomic<int32_t> cursor_x{320}, cursor_y{240};
    std::atomic<uint64_t> presents{0};

private:
    std::deque<Event> queue_;  // main thread only
    std::mutex frame_lock_;
    std::vector<uint32_t> shown_;
    uint32_t checksum_ = 0;
};

// One random input: mostly clicks (which page text and pick choices), then keys,
// the wheel, right clicks and moves.
Event random_event(std::mt19937& rng) {
    Event e;
    e.x = int32_t(rng() % 640);
    e.y = int32_t(rng() % 480);
    switch (rng() % 12) {
        case 0: case 1: case 2: case 3: e.type = EventType::LButtonDown; break;
        case 4: e.type = EventType::RButtonDown; break;
        case 5: e.type = EventType::Wheel, e.delta = (rng() & 1) ? 120 : -120; break;
        case 6: e.type = EventType::KeyDown, e.key = Key::Enter; break;
        case 7: e.type = EventType::KeyDown, e.key = Key::Ctrl; break;
        case 8: e.type = EventType::KeyUp, e.key = Key::Ctrl; break;
        case 9: e.type = EventType::KeyDown, e.key = (rng() & 1) ? Key::PageUp : Key::PageDown; break;
        default: e.type = EventType::MouseMove; break;
    }
    return e;
}

Event release_of(const Event& e) {
    Event r = e;
    if (e.type == EventType::LButtonDown) r.type = EventType::LButtonUp;
    else if (e.type == EventType::RButtonDown) r.type = EventType::RButtonUp;
    else if (e.type == EventType::KeyDown && e.key != Key::Ctrl) r.type = EventType::KeyUp;
    else r.type = EventType::None;
    return r;
}

// A private copy of the demo's install, so that its saves are the soak's own.
fs::path copy_demo(const fs::path& to) {
    fs::copy(fs::path(test::binary_dir()) / "demo/install", to, fs::copy_options::recursive);
    return to;
}

double soak_seconds() {
    const char* s = std::getenv("QUELON_SOAK_SECONDS");
    return s ? std::atof(s) : 3.0;
}

TEST(ThreadedSoak, TheDemoPlaysWhileEventsArrive) {
    const fs::path demo = fs::path(test::binary_dir()) / "demo/install/0/QUELON34.DAT";
    if (!fs::exists(demo)) GTEST_SKIP() << "the demo is not built";
    fs::path dir = test::fresh_temp_dir("soak");
    fs::path install = copy_demo(dir / "install");
    SteadyClock clock;
    std::unique_ptr<FontService> fonts = make_freetype_font_service();
    std::mt19937 rng(1616);
    const auto start = std::chrono::steady_clock::now();
    const auto deadline = start + std::chrono::duration<double>(soak_seconds());
    int runs = 0;
    uint64_t events = 0, presents = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        HarnessWindow window;
        test::RecordingBoxes boxes;
        test::FixedProbe probe(0x0700);
        ThreadedGameThread thread;
        auto eng = std::make_unique<Engine>();
        eng->plat.clock = &clock;
        eng->plat.main_clock = &clock;
        eng->plat.window = &window;
        eng->plat.boxes = &boxes;
        eng->plat.probe = &probe;
        eng->plat.fonts = fonts.get();
        eng->game_thread = &thread;
        eng->options.game_dir = (install / "0").string();
        eng->options.registry_file = (install / "registry.reg").string();
        ASSERT_EQ(start_engine(*eng, nullptr), StartOutcome::Running) << "run " << runs;
        ++runs;
        auto next_event = std::chrono::steady_clock::now();
        Event pending_release;
        while (!eng->shell.ended && std::chrono::steady_clock::now() < deadline) {
            auto now = std::chrono::steady_clock::now();
            if (now >= next_event) {
                if (pending_release.type != EventType::None) {
                    window.push(pending_release);
                    pending_release = Event{};
                } else {
                    Event e = random_event(rng);
                    window.push(e);
                    pending_release = release_of(e);
                    ++events;
                }
                next_event = now + std::chrono::milliseconds(5 + rng() % 60);
            }
            Event ev;
            if (window.poll_event(ev)) handle_event(*eng, ev);
            else idle_pass(*eng);
            if (ev.type == EventType::LButtonDown || ev.type == EventType::Wheel) window.render();
        }
        if (!eng->shell.ended) {
            // The end of the soak closes the game without its END question.
            {
                std::lock_guard<std::recursive_mutex> lock(eng->engine_lock);
                request_close(eng->session, CloseKind::Forced);
            }
            for (int i = 0; i < 1000 && !eng->shell.ended; ++i) idle_pass(*eng);
        }
        ASSERT_TRUE(eng->shell.ended) << "the forced close ends the game";
        presents += window.presents.load();
        for (const auto& shown : boxes.shown) ADD_FAILURE() << "a box was shown: " << shown.caption << ": " << shown.text;
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("soak: %.1f s, %d runs of the demo, %llu events, %llu frames presented\n", seconds, runs,
                (unsigned long long)events, (unsigned long long)presents);
    EXPECT_GT(presents, 0u);
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace q
