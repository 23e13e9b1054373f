// The message window's cost as ratios to one full composition of a scene (an
// opaque background and a character with alpha on layers 0 and 1), measured
// alternately in the same loop:
//   LayOutAndRasterisePage   a full page of text laid out and rasterised (the
//                            work of one text command; done once per page)
//   TextOnlyFrame            a frame that shows one more character: the saved
//                            window background copied back and the text blended
//   WindowFromSnapshot       a frame that draws the whole window anew over the
//                            scene snapshot (after the name box changed)
// `ratio` = subject / reference, each the fastest of its iterations.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "common/sjis.h"
#include "engine/graphics/frame_compose.h"
#include "engine/graphics/layer_ops.h"
#include "engine/resources/layout_block.h"
#include "engine/engine.h"
#include "engine/text/message_buffers.h"
#include "engine/text/message_render.h"
#include "engine/text/message_text.h"
#include "platform/fonts/freetype_font_service.h"

#include "bench/support/ratio_loop.h"

namespace q {
namespace {

using bench::ratio_loop;

void set_layout(GameConfig& c, unsigned offset, std::initializer_list<uint16_t> words) {
    for (uint16_t w : words) {
        c.layout[(offset - 1) / 2] = w;
        offset += 2;
    }
}

Piece piece(int w, int h, uint32_t pixel) {
    Piece p;
    p.width = w;
    p.height = h;
    p.pixels.assign(size_t(w) * size_t(h), pixel);
    return p;
}

// The demo's geometry (three lines of 24 characters at 20 pixels) over a scene.
struct Bench {
    std::unique_ptr<FontService> fonts = make_freetype_font_service([](std::string_view) {});
    std::unique_ptr<Engine> eng = std::make_unique<Engine>();
    std::string page;
    bool ok = false;

    Bench() {
        Engine& e = *eng;
        e.plat.fonts = fonts.get();
        e.gfx.frame.assign(size_t(kScreenPixels), 0);
        e.gfx.snapshot.assign(size_t(kScreenPixels), 0);
        GameConfig& c = e.res.config;
        c.text.lines = 3;
        c.text.chars_per_line = 24;
        c.text.glyph_size = 20;
        set_layout(c, kLayoutWindowOrigin, {70, 332});
        set_layout(c, kLayoutBackground, {50, 360, 108});
        set_layout(c, kLayoutFrame1Position, {50, 360});
        set_layout(c, kLayoutFrame2Position, {60, 328});
        set_layout(c, kLayoutTextOrigin, {70, 380});
        SystemImage& si = e.gfx.system_image;
        si.frame1_present = true;
        si.frame[0] = piece(540, 108, 0x80C0D0FFu);
        si.frame[1] = piece(10, 28, 0xFF304080u);
        si.frame[2] = piece(10, 28, 0xFF304080u);
        si.frame[3] = piece(20, 28, 0xFF304080u);
        si.box = WindowBox{50, 590, 328, 468, 100, 340};
        UserSettings& s = e.res.system_save.settings;
        s.bg_blue = 0x40;
        s.bg_opacity = 60;
        s.text_speed = 30;
        const char face[] = "\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e";  // ＭＳ ゴシック
        std::memcpy(s.font_face.data(), face, sizeof face);
        set_up_glyph_work(e.glyphs, 20);
        ok = create_message_font(e.glyphs, *fonts, face).ok();
        create_message_buffers(e.text, e.res.config);
        put_scene();
        page = utf8_to_cp932_lossy(
            "空はどこまでも低く、雲は重たく町の上に垂れていた。雪の匂いがする、とハルは思った。"
            "窓の外では、誰かが傘を広げて歩いていく。今日は長い一日になりそうだ、と思った。");
    }

    void put(int slot, const std::vector<uint32_t>& px, bool alpha) {
        ImageSlot& sl = eng->gfx.slots[size_t(slot)];
        sl.buffer.reserve(px.size() * 4);
        std::memcpy(sl.buffer.data(), px.data(), px.size() * 4);
        sl.pixels = sl.buffer.pixels();
        sl.width = sl.frame_width = kScreenWidth;
        sl.height = sl.frame_height = kScreenHeight;
        sl.has_alpha = alpha;
        sl.shown = true;
        sl.draw_enable = true;
        start_canvas(eng->gfx.layers[size_t(slot / 2)], kScreenWidth, kScreenHeight);
    }

    void put_scene() {
        std::mt19937 rng(3);
        std::vector<uint32_t> bg(static_cast<size_t>(kScreenPixels));
        std::vector<uint32_t> sprite(static_cast<size_t>(kScreenPixels), 0u);
        for (uint32_t& p : bg) p = rng() | 0xFF000000u;
        for (int y = 40; y < 480; ++y)
            for (int x = 200; x < 440; ++x) {
                const int edge = std::min({x - 200, 440 - x, y - 40}) * 16;
                sprite[size_t(y) * 640 + size_t(x)] = uint32_t(std::min(edge, 255)) << 24 | 0x604080u;
            }
        put(0, bg, false);
        put(2, sprite, true);
    }

    void compose() { compose_scene_layers(eng->gfx, eng->game.tick_time, eng->res.system_save.settings.snow_animated != 0); }

    void show_page() {
        TextState& t = eng->text;
        t.msg = MessageState{};
        t.backlog = Backlog{};
        show_message_text(*eng, reinterpret_cast<const uint8_t*>(page.data()), page.size(), AfterName::No);
    }
};

void BM_LayOutAndRasterisePage(benchmark::State& state) {
    Bench b;
    if (!b.ok) {
        state.SkipWithError("no Japanese font installed");
        return;
    }
    ratio_loop(
        state, [&] { b.show_page(); benchmark::DoNotOptimize(b.eng->text.text_plane.bytes.data()); },
        [&] { b.compose(); benchmark::DoNotOptimize(b.eng->gfx.frame.data()); });
}
BENCHMARK(BM_LayOutAndRasterisePage)->UseManualTime();

// The page shown on a composed scene with the snapshot taken, nearly revealed.
void prepare_window(Bench& b) {
    b.compose();
    b.eng->gfx.snapshot = b.eng->gfx.frame;
    b.eng->gfx.snapshot_valid = true;
    b.show_page();
    b.eng->text.msg.page.revealed = (b.eng->text.msg.page.text_end - b.eng->text.msg.page.text_start) - 2;
    render_message_layer(*b.eng, true);
}

void BM_TextOnlyFrame(benchmark::State& state) {
    Bench b;
    if (!b.ok) {
        state.SkipWithError("no Japanese font installed");
        return;
    }
    prepare_window(b);
    ratio_loop(
        state,
        [&] {
            b.eng->text.render.window_dirty = true;  // as a reveal step marks it
            render_message_layer(*b.eng, false);
            benchmark::DoNotOptimize(b.eng->gfx.frame.data());
        },
        [&] { b.compose(); benchmark::DoNotOptimize(b.eng->gfx.frame.data()); });
}
BENCHMARK(BM_TextOnlyFrame)->UseManualTime();

void BM_WindowFromSnapshot(benchmark::State& state) {
    Bench b;
    if (!b.ok) {
        state.SkipWithError("no Japanese font installed");
        return;
    }
    prepare_window(b);
    ratio_loop(
        state,
        [&] {
            b.eng->gfx.snapshot_valid = true;  // the reference's composition clears the flag, not the snapshot
            invalidate_message_window(b.eng->text);
            render_message_layer(*b.eng, false);
            benchmark::DoNotOptimize(b.eng->gfx.frame.data());
        },
        [&] { b.compose(); benchmark::DoNotOptimize(b.eng->gfx.frame.data()); });
}
BENCHMARK(BM_WindowFromSnapshot)->UseManualTime();

}  // namespace
}  // namespace q

BENCHMARK_MAIN();
