// Start-up to the first presented frame, and the processor use of the idle
// engine on the threaded driver (the game waiting for input), measured on the
// bundled demo with the real clock and the headless window.
//   bench_engine_idle [DEMO_DISC0_DIR] [SECONDS]
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "engine/engine.h"
#include "engine/shell/startup.h"
#include "frontend/sdl/threaded_driver.h"
#include "platform/fonts/freetype_font_service.h"
#include "platform/headless/answer_queue.h"
#include "platform/headless/headless_boxes.h"
#include "platform/headless/headless_probe.h"
#include "platform/headless/headless_window.h"
#include "platform/headless/virtual_clock.h"

namespace {

// Context switches of every thread of this process so far: each is a wake-up.
uint64_t context_switches() {
    uint64_t total = 0;
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec)) {
        std::ifstream status(task.path() / "status");
        std::string key;
        uint64_t value = 0;
        while (status >> key) {
            if (key == "voluntary_ctxt_switches:" || key == "nonvoluntary_ctxt_switches:") {
                status >> value;
                total += value;
            }
        }
    }
    return total;
}

double cpu_seconds() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) + double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && (std::string(argv[1]) == "-h" || std::string(argv[1]) == "--help")) {
        std::printf("usage: bench_engine_idle [DEMO_DISC0_DIR] [SECONDS]\n"
                    "Starts the demo (default: the build's demo/install/0/) on the threaded driver with\n"
                    "the headless window, reports the time to its first present, then samples the\n"
                    "idle engine for SECONDS (default 3): processor use and wake-ups a second.\n");
        return 0;
    }
    std::string game = argc > 1 ? argv[1] : std::string(QUELON_BINARY_DIR) + "/demo/install/0/";
    double seconds = argc > 2 ? std::atof(argv[2]) : 3.0;
    using clock = std::chrono::steady_clock;

    q::VirtualTime unused_time;  // the headless window only stamps presents with it
    q::HeadlessWindow window(unused_time);
    q::AnswerQueue answers;
    q::HeadlessBoxes boxes(answers);
    q::HeadlessProbe probe;
    q::WakeableClock game_clock;
    q::WindowWaitClock main_clock(window);
    q::ThreadedGameThread thread(game_clock);
    std::unique_ptr<q::FontService> fonts = q::make_freetype_font_service();  // outlives the engine's fonts
    auto eng = std::make_unique<q::Engine>();
    eng->plat.clock = &game_clock;
    eng->plat.main_clock = &main_clock;
    eng->plat.window = &window;
    eng->plat.boxes = &boxes;
    eng->plat.probe = &probe;
    eng->plat.fonts = fonts.get();
    eng->game_thread = &thread;
    eng->options.game_dir = game;

    auto t0 = clock::now();
    // A run on the headless window never touches the game's saves: no lock.
    if (q::start_engine(*eng, nullptr) != q::StartOutcome::Running) {
        std::fprintf(stderr, "start-up failed on %s\n", game.c_str());
        return 1;
    }
    std::thread main_loop([&] { q::run_message_loop(*eng); });
    while (window.present_count() == 0 && clock::now() - t0 < std::chrono::seconds(10))
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    double first_frame_ms = std::chrono::duration<double, std::milli>(clock::now() - t0).count();

    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // let the first scene settle
    double cpu0 = cpu_seconds();
    uint64_t switches0 = context_switches();
    auto w0 = clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    double cpu = cpu_seconds() - cpu0;
    double wall = std::chrono::duration<double>(clock::now() - w0).count();
    double wakeups = double(context_switches() - switches0) / wall;

    window.push_event(q::Event{q::EventType::Close});  // asks END
    q::Event yes{q::EventType::DialogWords};
    yes.text = "はい";
    window.push_event(yes);
    main_loop.join();
    std::printf("start-up to first present: %.1f ms (%llu presents)\n", first_frame_ms,
                static_cast<unsigned long long>(window.present_count()));
    std::printf("idle processor use: %.2f %% of one core over %.1f s (goal: below 0.5 %%)\n", 100.0 * cpu / wall,
                wall);
    std::printf("wake-ups: %.0f a second (goal: below 100)\n", wakeups);
    return 0;
}
