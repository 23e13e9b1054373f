// Decoding a 640x480 picture with alpha (MCG type 3) into a slot, as a ratio to
// libpng decoding the same picture, both measured in the same loop.
#include <benchmark/benchmark.h>
#include <png.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "common/png_io.h"
#include "engine/graphics/graphics_state.h"
#include "engine/graphics/mcg_slot.h"
#include "tools/mcg_encode.h"
#include "tools/mcg_png.h"

namespace q {
namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// A character on a transparent ground: soft edges and smooth shading, as drawn
// art is (bottom-up 0xAARRGGBB).
std::vector<uint32_t> character_picture() {
    std::vector<uint32_t> px(static_cast<size_t>(kFramePixels), 0);
    for (int y = 0; y < kFrameHeight; ++y)
        for (int x = 0; x < kFrameWidth; ++x) {
            int64_t dx = int64_t(x - 320) * 256 / 190, dy = int64_t(y - 220) * 256 / 230;
            int64_t d2 = dx * dx + dy * dy;
            int a = int(std::clamp<int64_t>((65536 - d2) / 200, 0, 255));
            if (!a) continue;
            uint32_t r = uint32_t(150 + x / 6), g = uint32_t(100 + y / 5), b = uint32_t(180 - y / 4);
            if ((x / 40 + y / 60) % 3 == 0) r = g = b = 230;  // flat patches of clothing
            px[size_t(y) * kFrameWidth + size_t(x)] = uint32_t(a) << 24 | r << 16 | g << 8 | b;
        }
    return px;
}

void BM_DecodeType3VsLibpng(benchmark::State& state) {
    std::vector<uint32_t> pic = character_picture();
    std::vector<uint8_t> mcg;
    tool::McgEncodeOptions opt;
    opt.type = 3;
    tool::encode_mcg({kFrameWidth, kFrameHeight, pic.data()}, opt, mcg, nullptr);
    tool::BottomUpImage img{kFrameWidth, kFrameHeight, pic};
    std::vector<uint8_t> rgba = tool::to_rgba(img), png;
    if (!encode_png_rgba(kFrameWidth, kFrameHeight, rgba.data(), png)) {
        state.SkipWithError("the reference PNG cannot be encoded");
        return;
    }
    std::vector<uint8_t> out(size_t(kFramePixels) * 4);
    ImageSlot slot;
    std::vector<uint8_t> scratch;

    double best_mcg = 1e9, best_png = 1e9;
    for (auto _ : state) {
        auto t0 = Clock::now();
        Status loaded = load_mcg_into_slot(mcg.data(), mcg.size(), slot, SlotLoad::kPicture, &scratch);
        benchmark::DoNotOptimize(loaded);
        benchmark::DoNotOptimize(slot.pixels);
        auto t1 = Clock::now();
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        png_image_begin_read_from_memory(&image, png.data(), png.size());
        image.format = PNG_FORMAT_BGRA;
        png_image_finish_read(&image, nullptr, out.data(), -int(kFrameWidth * 4), nullptr);
        benchmark::DoNotOptimize(out.data());
        auto t2 = Clock::now();
        best_mcg = std::min(best_mcg, seconds(t0, t1));
        best_png = std::min(best_png, seconds(t1, t2));
        state.SetIterationTime(seconds(t0, t1));
    }
    state.counters["speedup"] = best_png / best_mcg;
    state.counters["mcg_ms"] = best_mcg * 1e3;
    state.counters["libpng_ms"] = best_png * 1e3;
    state.counters["mcg_bytes"] = double(mcg.size());
    state.counters["png_bytes"] = double(png.size());
}

BENCHMARK(BM_DecodeType3VsLibpng)->UseManualTime()->MinTime(0.5);

}  // namespace
}  // namespace q

BENCHMARK_MAIN();
