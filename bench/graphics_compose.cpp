// Composition speed as ratios to references measured in the same run: memcpy of
// one frame, pixman OVER on the same pictures, and pixman's cross-fade (a copy of
// the outgoing picture, then OVER of the incoming one through a solid mask).
//
// Each benchmark times its subject and its reference alternately in the same
// loop and reports `ratio` = subject / reference (of the fastest iterations, so
// that a busy machine disturbs it little).
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "engine/graphics/frame_compose.h"
#include "engine/graphics/layer_ops.h"
#include "engine/resources/game_config.h"
#include "engine/engine.h"

#include "bench/support/ratio_loop.h"

namespace q {
namespace {

using bench::ratio_loop;

// A character-like picture: soft-edged ellipses (opaque inside, a ramp of alpha
// at the edge), transparent elsewhere, shaded colours.
std::vector<uint32_t> sprite_picture() {
    std::vector<uint32_t> px(size_t(kScreenPixels), 0);
    struct Blob {
        int cx, cy, rx, ry;
    } blobs[] = {{320, 380, 70, 80}, {320, 170, 150, 200}, {190, 200, 40, 140}, {450, 200, 40, 140}};
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) {
            int best = 0;
            for (const Blob& b : blobs) {
                // Distance inside the ellipse edge in 1/16 px, roughly.
                int64_t dx = int64_t(x - b.cx) * 256 / b.rx, dy = int64_t(y - b.cy) * 256 / b.ry;
                int64_t d2 = dx * dx + dy * dy;  // 65536 at the edge
                int inside = int((65536 - d2) * std::min(b.rx, b.ry) / 65536 / 2);  // ~px inside
                best = std::max(best, std::clamp(inside * 48, 0, 255));
            }
            if (!best) continue;
            uint32_t r = uint32_t(120 + x / 8), g = uint32_t(80 + y / 4), bl = uint32_t(200 - y / 4);
            px[size_t(y) * kScreenWidth + size_t(x)] = uint32_t(best) << 24 | r << 16 | g << 8 | bl;
        }
    return px;
}

std::vector<uint32_t> random_alpha_picture() {
    std::mt19937 rng(5);
    std::vector<uint32_t> px(static_cast<size_t>(kScreenPixels));
    for (uint32_t& p : px) p = rng();
    return px;
}

std::vector<uint32_t> opaque_picture(uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<uint32_t> px(static_cast<size_t>(kScreenPixels));
    for (uint32_t& p : px) p = rng() | 0xFF000000u;
    return px;
}

std::vector<uint32_t> premultiplied(const std::vector<uint32_t>& px) {
    std::vector<uint32_t> out(px.size());
    for (size_t i = 0; i < px.size(); ++i) {
        uint32_t p = px[i], a = p >> 24;
        uint32_t r = ((p >> 16) & 0xFF) * a / 255, g = ((p >> 8) & 0xFF) * a / 255, b = (p & 0xFF) * a / 255;
        out[i] = a << 24 | r << 16 | g << 8 | b;
    }
    return out;
}

// An engine whose layer 0 shows `pictures` in its slots: slot 0 as the front.
struct Scene {
    std::unique_ptr<Engine> eng = std::make_unique<Engine>();
    GraphicsState& g = eng->gfx;

    Scene() {
        g.frame.assign(size_t(kScreenPixels), 0);
        g.snapshot.assign(size_t(kScreenPixels), 0);
    }
    void put(int slot, const std::vector<uint32_t>& px, bool alpha) {
        ImageSlot& s = g.slots[size_t(slot)];
        s.buffer.reserve(px.size() * 4);
        std::memcpy(s.buffer.data(), px.data(), px.size() * 4);
        s.pixels = s.buffer.pixels();
        s.width = s.frame_width = kScreenWidth;
        s.height = s.frame_height = kScreenHeight;
        s.has_alpha = alpha;
        s.shown = true;
        start_canvas(g.layers[size_t(slot / 2)], kScreenWidth, kScreenHeight);
    }
    void show(int slot) { g.slots[size_t(slot)].draw_enable = true; }
    // Commits a replace of slot 0 by slot 1 with `mode` at time 0.
    void transition(uint8_t mode, uint32_t softness = 0) {
        TransitionRecord t;
        t.mode = mode;
        t.duration = 1000;
        t.softness = uint8_t(softness);
        set_pending_transition(g, 0, t, TransitionShape::kReplace);
        commit_layer(g, 0, 0);
    }
    // Draws layer 0 at `now` without ending its transition.
    void draw(uint32_t now) { draw_layer(g, 0, now); }
};

struct Pixman {
    pixman_image_t* image = nullptr;
    explicit Pixman(pixman_format_code_t f, std::vector<uint32_t>& px)
        : image(pixman_image_create_bits(f, kScreenWidth, kScreenHeight, px.data(), kScreenWidth * 4)) {}
    ~Pixman() { pixman_image_unref(image); }
};

void over_reference(benchmark::State& state, const std::vector<uint32_t>& picture) {
    Scene s;
    s.put(2, picture, true);
    s.show(2);
    std::vector<uint32_t> bg = opaque_picture(1);
    std::vector<uint32_t> src = premultiplied(picture), dst = bg;
    Pixman ps(PIXMAN_a8r8g8b8, src), pd(PIXMAN_x8r8g8b8, dst);
    ratio_loop(
        state,
        [&] {
            std::memcpy(s.g.frame.data(), bg.data(), bg.size() * 4);
            draw_layer(s.g, 1, 0);
            benchmark::DoNotOptimize(s.g.frame.data());
        },
        [&] {
            std::memcpy(dst.data(), bg.data(), bg.size() * 4);
            pixman_image_composite32(PIXMAN_OP_OVER, ps.image, nullptr, pd.image, 0, 0, 0, 0, 0, 0, kScreenWidth,
                                     kScreenHeight);
            benchmark::DoNotOptimize(dst.data());
        });
}

void BM_OpaquePictureVsMemcpy(benchmark::State& state) {
    Scene s;
    std::vector<uint32_t> pic = opaque_picture(2), copy(pic.size());
    s.put(0, pic, false);
    s.show(0);
    ratio_loop(
        state, [&] { s.draw(0); benchmark::DoNotOptimize(s.g.frame.data()); },
        [&] {
            std::memcpy(copy.data(), pic.data(), pic.size() * 4);
            benchmark::DoNotOptimize(copy.data());
        });
}

void BM_SpriteAlphaVsPixmanOver(benchmark::State& state) { over_reference(state, sprite_picture()); }
void BM_RandomAlphaVsPixmanOver(benchmark::State& state) { over_reference(state, random_alpha_picture()); }

// Pixman's cross-fade of two full-screen pictures: copy, then OVER with a solid mask.
struct PixmanCrossFade {
    std::vector<uint32_t> out, in, dst = std::vector<uint32_t>(size_t(kScreenPixels));
    Pixman po, pi, pd;
    pixman_image_t* mask;
    PixmanCrossFade(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
        : out(a), in(b), po(PIXMAN_x8r8g8b8, out), pi(PIXMAN_x8r8g8b8, in), pd(PIXMAN_x8r8g8b8, dst) {
        pixman_color_t half = {0x8000, 0x8000, 0x8000, 0x8000};
        mask = pixman_image_create_solid_fill(&half);
    }
    ~PixmanCrossFade() { pixman_image_unref(mask); }
    void frame() {
        pixman_image_composite32(PIXMAN_OP_SRC, po.image, nullptr, pd.image, 0, 0, 0, 0, 0, 0, kScreenWidth,
                                 kScreenHeight);
        pixman_image_composite32(PIXMAN_OP_OVER, pi.image, mask, pd.image, 0, 0, 0, 0, 0, 0, kScreenWidth,
                                 kScreenHeight);
        benchmark::DoNotOptimize(dst.data());
    }
};

// A whole transition frame of layer 0: the cleared frame buffer, then both slots.
void transition_frame(benchmark::State& state, uint8_t mode) {
    Scene s;
    std::vector<uint32_t> a = opaque_picture(3), b = opaque_picture(4);
    s.put(0, a, false);
    s.put(1, b, false);
    s.show(0);
    if (mode == 4) {
        auto& tr = s.g.layers[0].tr;
        tr.mask_plane.reset(new uint8_t[kScreenPixels]);
        for (int i = 0; i < kScreenPixels; ++i) tr.mask_plane[size_t(i)] = uint8_t(i % kScreenWidth * 255 / 639);
        tr.mask_loaded = true;
        tr.softness = 64;
    }
    s.transition(mode, 64);
    PixmanCrossFade ref(a, b);
    ratio_loop(
        state,
        [&] {
            std::fill(s.g.frame.begin(), s.g.frame.end(), 0u);
            s.draw(500);
            benchmark::DoNotOptimize(s.g.frame.data());
        },
        [&] { ref.frame(); });
}

void BM_CrossFadeFrameVsPixman(benchmark::State& state) { transition_frame(state, 2); }
void BM_DitherFrameVsPixmanCrossFade(benchmark::State& state) { transition_frame(state, 1); }
void BM_WhiteFadeFrameVsPixmanCrossFade(benchmark::State& state) { transition_frame(state, 3); }
void BM_MaskWipeFrameVsPixmanCrossFade(benchmark::State& state) { transition_frame(state, 4); }

BENCHMARK(BM_OpaquePictureVsMemcpy)->UseManualTime()->MinTime(0.5);
BENCHMARK(BM_SpriteAlphaVsPixmanOver)->UseManualTime()->MinTime(0.5);
BENCHMARK(BM_RandomAlphaVsPixmanOver)->UseManualTime()->MinTime(0.5);
BENCHMARK(BM_CrossFadeFrameVsPixman)->UseManualTime()->MinTime(0.5);
BENCHMARK(BM_DitherFrameVsPixmanCrossFade)->UseManualTime()->MinTime(0.5);
BENCHMARK(BM_WhiteFadeFrameVsPixmanCrossFade)->UseManualTime()->MinTime(0.5);
BENCHMARK(BM_MaskWipeFrameVsPixmanCrossFade)->UseManualTime()->MinTime(0.5);

}  // namespace
}  // namespace q

BENCHMARK_MAIN();
