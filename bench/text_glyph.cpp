// Cost of rasterising glyphs: one character, a full page of cells, and the 2 x 2
// reduction alone, each against copying one 640x480 frame, timed alternately in
// the same loop (ratio = subject / frame copy, medians).
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "bench/support/ratio_loop.h"
#include "engine/text/glyph_planes.h"
#include "engine/text/glyph_work.h"
#include "platform/fonts/freetype_font_service.h"

namespace {

using namespace q;

const char kMsGothic[] = "\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e";

// Kanji of the first level, walked in turn so no glyph repeats back to back.
uint8_t kanji_trail(size_t i) { return uint8_t(0x9F + i % 94); }

struct Fixture {
    std::unique_ptr<FontService> fonts = make_freetype_font_service([](std::string_view) {});
    GlyphWork work;
    bool ok = false;

    explicit Fixture(int glyph_size) {
        set_up_glyph_work(work, glyph_size);
        ok = create_message_font(work, *fonts, kMsGothic).ok();
    }
};

// The reference: one 640x480 frame copied.
struct FrameCopy {
    std::vector<uint32_t> a = std::vector<uint32_t>(640 * 480, 0x11223344u), b = std::vector<uint32_t>(640 * 480);
    void operator()() {
        std::memcpy(b.data(), a.data(), a.size() * 4);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
};

void BM_ReduceGlyph(benchmark::State& state) {
    GlyphWork work;
    set_up_glyph_work(work, int(state.range(0)));
    for (size_t i = 0; i < work.bitmap.bits.size(); ++i) work.bitmap.bits[i] = uint8_t(i * 37);
    FrameCopy copy;
    bench::ratio_loop_batched(
        state, 64,
        [&] {
            reduce_glyph(work.procedure, GlyphWidth::Full, work.bitmap, work.map);
            benchmark::DoNotOptimize(work.map.level.data());
        },
        1, copy);
}
BENCHMARK(BM_ReduceGlyph)->Arg(16)->Arg(20)->Arg(26)->UseManualTime();

void BM_RasteriseGlyph(benchmark::State& state) {
    Fixture f(int(state.range(0)));
    if (!f.ok) {
        state.SkipWithError("no Japanese font installed");
        return;
    }
    size_t i = 0;
    FrameCopy copy;
    bench::ratio_loop_batched(
        state, 16,
        [&] {
            rasterise_full_width(f.work, 0x88, kanji_trail(i++));
            benchmark::DoNotOptimize(f.work.map.level.data());
        },
        1, copy);
}
BENCHMARK(BM_RasteriseGlyph)->Arg(16)->Arg(20)->Arg(26)->UseManualTime();

// A page of 4 lines of 25 full-width characters (W = 26) at S = 20, laid out
// from an empty page into the text plane.
void BM_RasterisePage(benchmark::State& state) {
    constexpr int kLines = 4, kColumns = 26, kSize = 20;
    Fixture f(kSize);
    if (!f.ok) {
        state.SkipWithError("no Japanese font installed");
        return;
    }
    const PageGrid grid{2 * kColumns, kSize + 1, kLines};
    std::vector<TextCell> cells(size_t(kLines * 2 * kColumns));
    for (int line = 0; line < kLines; ++line)
        for (int col = 0; col < kColumns - 1; ++col) {
            TextCell& c = cells[size_t(line * 2 * kColumns + 2 * col)];
            c.kind = CellKind::Full;
            c.chr[0] = 0x88;
            c.chr[1] = kanji_trail(size_t(line * kColumns + col));
        }
    GlyphPlane plane;
    plane.resize(kSize / 2 * 2 * kColumns, kLines * (kSize + 1));
    FrameCopy copy;
    bench::ratio_loop(
        state,
        [&] {
            uint32_t laid_out = 0, revealed = 0;
            rasterise_page_cells(f.work, cells, uint32_t(cells.size()), grid, laid_out, revealed, plane);
            benchmark::DoNotOptimize(plane.bytes.data());
        },
        copy);
    state.counters["glyphs"] = kLines * (kColumns - 1);
}
BENCHMARK(BM_RasterisePage)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
