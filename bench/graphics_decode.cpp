// Decoding pictures into a slot as the loaders do, as a ratio to libpng
// decoding the same pictures, both measured alternately in the same loop:
// drawn art with soft edges, flat colour, noise, and the demo's own pictures.
// The goal is a ratio of at most 1/8 (eight times faster than libpng).
#include <benchmark/benchmark.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "bench/support/ratio_loop.h"
#include "common/game_path.h"
#include "common/png_io.h"
#include "engine/graphics/graphics_state.h"
#include "engine/graphics/mcg_slot.h"
#include "tools/mcg_encode.h"
#include "tools/mcg_png.h"

namespace q {
namespace {

using Picture = std::vector<uint32_t>;  // bottom-up 0xAARRGGBB, 640 x 480

// A character on a transparent ground: soft edges and smooth shading.
Picture drawn_art() {
    Picture px(size_t(kScreenPixels), 0);
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) {
            int64_t dx = int64_t(x - 320) * 256 / 190, dy = int64_t(y - 220) * 256 / 230;
            int64_t d2 = dx * dx + dy * dy;
            int a = int(std::clamp<int64_t>((65536 - d2) / 200, 0, 255));
            if (!a) continue;
            uint32_t r = uint32_t(150 + x / 6), g = uint32_t(100 + y / 5), b = uint32_t(180 - y / 4);
            if ((x / 40 + y / 60) % 3 == 0) r = g = b = 230;  // flat patches of clothing
            px[size_t(y) * kScreenWidth + size_t(x)] = uint32_t(a) << 24 | r << 16 | g << 8 | b;
        }
    return px;
}

// Large areas of one colour, as a user-interface panel or a sky.
Picture flat_colour() {
    Picture px(size_t(kScreenPixels), 0u);
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            px[size_t(y) * kScreenWidth + size_t(x)] = (y < 300 ? 0xFF4080C0u : 0xFF306020u) ^ (x >= 320 ? 0x00101010u : 0);
    return px;
}

// Every pixel different: the worst case of the run-length encodings.
Picture noise() {
    Picture px(size_t(kScreenPixels), 0u);
    std::mt19937 gen(34);
    for (uint32_t& p : px) p = 0xFF000000u | (gen() & 0xFFFFFFu);
    return px;
}

// One of the demo's pictures, decoded from its file; empty when not built.
Picture demo_picture(const char* name) {
    std::vector<uint8_t> file;
    if (!read_game_file(std::string(QUELON_BINARY_DIR) + "/demo/install/0/MCG/" + name, file)) return {};
    ImageSlot slot;
    std::vector<uint8_t> scratch;
    if (!load_mcg_into_slot(file.data(), file.size(), slot, SlotLoad::kPicture, &scratch)) return {};
    if (slot.width != uint32_t(kScreenWidth) || slot.height != uint32_t(kScreenHeight)) return {};
    return Picture(slot.pixels, slot.pixels + kScreenPixels);
}

void decode_against_libpng(benchmark::State& state, const Picture& pic, int type) {
    if (pic.empty()) {
        state.SkipWithError("the picture is not available (build the demo)");
        return;
    }
    tool::McgEncodeOptions opt;
    opt.type = type;
    std::vector<uint8_t> mcg = tool::encode_mcg({kScreenWidth, kScreenHeight, pic.data()}, opt).value();
    tool::BottomUpImage img{kScreenWidth, kScreenHeight, pic};
    std::vector<uint8_t> rgba = tool::to_rgba(img), png;
    if (!encode_png_rgba(kScreenWidth, kScreenHeight, rgba.data(), png)) {
        state.SkipWithError("the reference PNG cannot be encoded");
        return;
    }
    std::vector<uint8_t> out(size_t(kScreenPixels) * 4);
    ImageSlot slot;
    std::vector<uint8_t> scratch;
    bench::ratio_loop(
        state,
        [&] {
            Status loaded = load_mcg_into_slot(mcg.data(), mcg.size(), slot, SlotLoad::kPicture, &scratch);
            benchmark::DoNotOptimize(loaded);
            benchmark::DoNotOptimize(slot.pixels);
        },
        [&] {
            png_image image{};
            image.version = PNG_IMAGE_VERSION;
            png_image_begin_read_from_memory(&image, png.data(), png.size());
            image.format = PNG_FORMAT_BGRA;
            png_image_finish_read(&image, nullptr, out.data(), -int(kScreenWidth * 4), nullptr);
            benchmark::DoNotOptimize(out.data());
        });
    state.counters["speedup"] = state.counters["ratio"] > 0 ? 1.0 / state.counters["ratio"] : 0;
    state.counters["mcg_bytes"] = double(mcg.size());
    state.counters["png_bytes"] = double(png.size());
}

void BM_DecodeDrawnArt(benchmark::State& s) { decode_against_libpng(s, drawn_art(), 3); }
void BM_DecodeFlatColour(benchmark::State& s) { decode_against_libpng(s, flat_colour(), 2); }
void BM_DecodeNoise(benchmark::State& s) { decode_against_libpng(s, noise(), 2); }
void BM_DecodeDemoBackground(benchmark::State& s) { decode_against_libpng(s, demo_picture("BG_DAY.mcg"), 2); }
void BM_DecodeDemoNight(benchmark::State& s) { decode_against_libpng(s, demo_picture("BG_NIGHT.mcg"), 2); }

BENCHMARK(BM_DecodeDrawnArt)->UseManualTime()->MinTime(0.5);
BENCHMARK(BM_DecodeFlatColour)->UseManualTime()->MinTime(0.5);
BENCHMARK(BM_DecodeNoise)->UseManualTime()->MinTime(0.5);
BENCHMARK(BM_DecodeDemoBackground)->UseManualTime()->MinTime(0.5);
BENCHMARK(BM_DecodeDemoNight)->UseManualTime()->MinTime(0.5);

}  // namespace
}  // namespace q

BENCHMARK_MAIN();
