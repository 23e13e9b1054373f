// Saving as ratios to references measured in the same run: the capture with
// each thumbnail code against one full composition of a scene, and the write
// of a code-0 slot (1.27 MB through a temporary file, flushed and renamed)
// against writing the same bytes with one write call.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/support/ratio_loop.h"
#include "engine/engine.h"
#include "engine/graphics/frame_compose.h"
#include "engine/graphics/layer_ops.h"
#include "engine/save/capture.h"
#include "engine/script/saved_context.h"
#include "engine/save/slot_file.h"

namespace q {
namespace {

using bench::ratio_loop;

// An engine whose scene is one opaque 640x480 picture on layer 0 and a
// half-size alpha picture on layer 1.
struct SceneEngine {
    std::unique_ptr<Engine> eng = std::make_unique<Engine>();
    SceneEngine() {
        GraphicsState& g = eng->gfx;
        // Both planes are sized here because compose() draws into this engine's own frame, and the
        // captures read from it.
        g.frame.assign(size_t(kScreenPixels), 0u);
        g.snapshot.assign(size_t(kScreenPixels), 0u);
        put(0, 640, 480, 0xFF000000u);
        put(1, 320, 240, 0x80000000u);
    }
    void put(int layer, uint32_t w, uint32_t h, uint32_t alpha) {
        GraphicsState& g = eng->gfx;
        start_canvas(g.layers[size_t(layer)], kScreenWidth, kScreenHeight);
        // Slots are taken two per layer: layer 0 fills slot 0 and layer 1 fills slot 2.
        ImageSlot& s = g.slots[size_t(2 * layer)];
        s.buffer.reserve(size_t(w) * h * 4);
        // The pointer is fetched after reserve(), which provides the w * h * 4 bytes that the loop
        // below fills.
        s.pixels = s.buffer.pixels();
        // The unsigned product wraps, and its upper 24 bits become the colour, so neighbouring
        // pixels differ but every run gets the same picture. Pixel 1 gives 0x9E3779B1 >> 8 =
        // 0x9E3779, stored as 0xFF9E3779 on layer 0 and 0x809E3779 on layer 1.
        for (uint32_t i = 0; i < w * h; ++i) s.pixels[i] = alpha | ((i * 2654435761u) >> 8 & 0xFFFFFFu);
        s.frame_width = s.width = w;
        s.frame_height = s.height = h;
        s.has_alpha = alpha != 0xFF000000u;
        s.shown = s.draw_enable = true;
        s.canvas_x = 0;
        // A picture of full screen height gets row 0; the 240-row one on a 480-row screen gets 480
        // - 240 = 240.
        s.canvas_row = int32_t(kScreenHeight - h);
    }
    void compose() {
        // Requested before each composition, so that every pass of the reference pays for the
        // whole picture and not only the first.
        request_full_redraw(eng->gfx);
        compose_frame(eng->gfx, eng->game.tick_time, eng->res.system_save.settings.snow_animated != 0);
        benchmark::DoNotOptimize(eng->gfx.frame.data());
    }
};

void capture_vs_composition(benchmark::State& state, uint8_t code) {
    SceneEngine scene;
    // Without this the first capture would read the zeros the constructor put in the frame.
    scene.compose();
    SaveState save;
    auto script = std::make_unique<ScriptState>();
    capture_save(save, code, scene.eng->gfx.frame.data(), main_context_state(*script, 2));  // the buffer is grown once
    // Capture and composition alternate, one call each, so each timed capture after the first
    // reads a frame that was just rewritten with the same scene. A ratio below 1 means the capture
    // is the cheaper.
    ratio_loop(
        state,
        [&] {
            capture_save(save, code, scene.eng->gfx.frame.data(), main_context_state(*script, 2));
            benchmark::DoNotOptimize(save.capture.data());
        },
        [&] { scene.compose(); });
}

void BM_CaptureCode1VsComposition(benchmark::State& s) { capture_vs_composition(s, 1); }
void BM_CaptureCode2VsComposition(benchmark::State& s) { capture_vs_composition(s, 2); }
void BM_CaptureCode3VsComposition(benchmark::State& s) { capture_vs_composition(s, 3); }
void BM_CaptureCode4VsComposition(benchmark::State& s) { capture_vs_composition(s, 4); }
void BM_CaptureCode5VsComposition(benchmark::State& s) { capture_vs_composition(s, 5); }
void BM_CaptureCode0VsComposition(benchmark::State& s) { capture_vs_composition(s, 0); }

void BM_WriteCode0SlotVsOneWrite(benchmark::State& state) {
    namespace fs = std::filesystem;
    // The process id keeps two runs at once out of each other's files.
    fs::path dir = fs::temp_directory_path() / ("quelon_bench_save_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string slot = (dir / "BENCH0001.SAV").string(), plain = (dir / "PLAIN.SAV").string();
    SceneEngine scene;
    scene.compose();
    SaveState save;
    auto script = std::make_unique<ScriptState>();
    // Captured once, outside the loop, so only the writing is timed and both sides write from the
    // same capture.
    capture_save(save, 0, scene.eng->gfx.frame.data(), main_context_state(*script, 2));
    ratio_loop(
        state, [&] { (void)write_captured_slot(save, slot, {2026, 12, 18, 21, 0, 0}); },
        [&] {
            // Opening, truncating and closing count towards the reference time; O_TRUNC makes each
            // pass start from an empty file.
            int fd = ::open(plain.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd < 0) return;
            ssize_t n = ::write(fd, save.capture.data(), save.capture_length);
            benchmark::DoNotOptimize(n);
            ::close(fd);
        });
    state.counters["bytes"] = double(save.capture_length);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace q

// ratio_loop hands the library the subject's time alone through SetIterationTime; manual time
// makes the reported time leave out the reference.
BENCHMARK(q::BM_CaptureCode1VsComposition)->UseManualTime();
BENCHMARK(q::BM_CaptureCode2VsComposition)->UseManualTime();
BENCHMARK(q::BM_CaptureCode3VsComposition)->UseManualTime();
BENCHMARK(q::BM_CaptureCode4VsComposition)->UseManualTime();
BENCHMARK(q::BM_CaptureCode5VsComposition)->UseManualTime();
BENCHMARK(q::BM_CaptureCode0VsComposition)->UseManualTime();
// The count is fixed at 40 slot writes; the medians are then the sample at index 20 in sorted
// order.
BENCHMARK(q::BM_WriteCode0SlotVsOneWrite)->UseManualTime()->Iterations(40);
BENCHMARK_MAIN();
