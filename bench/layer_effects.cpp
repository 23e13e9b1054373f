// Layer effects as ratios to references measured in the same run: a card drawn
// by the affine and by the perspective renderer against a plain alpha draw of
// the same picture, 1,000 snow flakes against one whole composition of the
// scene, a 2D shake and a scroll against the plain draw of their layer; and the
// allocations of steady play with every effect running (a counting allocator).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "bench/support/allocation_counter.h"
#include "bench/support/ratio_loop.h"
#include "engine/engine.h"
#include "engine/graphics/frame_animation.h"
#include "engine/graphics/frame_compose.h"
#include "engine/graphics/layer_motion.h"
#include "engine/graphics/layer_ops.h"
#include "engine/graphics/snow.h"

namespace q {
namespace {

using bench::ratio_loop;

std::vector<uint32_t> alpha_picture(uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<uint32_t> px(static_cast<size_t>(kScreenPixels));
    for (uint32_t& p : px) {
        uint32_t a = rng() % 3 == 0 ? 255 : rng() & 0xFF;
        p = a << 24 | (rng() & 0xFFFFFF);
    }
    return px;
}

struct Scene {
    std::unique_ptr<Engine> eng = std::make_unique<Engine>();
    GraphicsState& g = eng->gfx;
    Scene() {
        g.frame.assign(size_t(kScreenPixels), 0);
        g.snapshot.assign(size_t(kScreenPixels), 0);
        g.coverage.assign(size_t(kScreenPixels), 0);
        g.coverage_rows.assign(size_t(kScreenHeight), 0);
    }
    // Layer L shows a full-screen picture in its slot 2L; the 3D plane is at rest.
    void put(int layer, const std::vector<uint32_t>& px, bool alpha) {
        ImageSlot& s = g.slots[size_t(2 * layer)];
        s.buffer.reserve(px.size() * 4);
        std::memcpy(s.buffer.data(), px.data(), px.size() * 4);
        s.pixels = s.buffer.pixels();
        s.width = s.frame_width = kScreenWidth;
        s.height = s.frame_height = kScreenHeight;
        s.has_alpha = alpha;
        s.shown = s.draw_enable = true;
        Layer& L = g.layers[size_t(layer)];
        start_canvas(L, kScreenWidth, kScreenHeight);
        L.p3d.plane_width = kScreenWidth;
        L.p3d.plane_height = kScreenHeight;
        L.p3d.default_depth = L.p3d.depth = 1000;
    }
    void clear() { std::fill(g.frame.begin(), g.frame.end(), 0u); }
};

// The card fills the screen: the plane is placed so that it covers every pixel.
void card_vs_plain(benchmark::State& state, bool perspective) {
    Scene card, plain;
    std::vector<uint32_t> px = alpha_picture(7);
    card.put(1, px, true);
    plain.put(1, px, true);
    Placement3D& p = card.g.layers[1].p3d;
    if (perspective) {
        p.rot_y = 200;  // a slight tilt: 20 x 15 = 300 tiles
        p.depth = 980;
    } else {
        p.rot_z = 1;  // turned by a hundredth of a degree: the affine renderer
        p.depth = 990;
    }
    ratio_loop(
        state,
        [&] {
            card.clear();
            draw_layer(card.g, 1, 0);
            benchmark::DoNotOptimize(card.g.frame.data());
        },
        [&] {
            plain.clear();
            draw_layer(plain.g, 1, 0);
            benchmark::DoNotOptimize(plain.g.frame.data());
        });
}

void BM_AffineCardVsPlainAlphaDraw(benchmark::State& state) { card_vs_plain(state, false); }
void BM_PerspectiveCardVsPlainAlphaDraw(benchmark::State& state) { card_vs_plain(state, true); }

// 999 flakes of 16 x 16 in system 0 and one in system 1 on layer 0.
void snow_scene(Scene& s) {
    for (int k = 0; k < kSnowSystems; ++k) {
        SnowSystem& sys = s.g.snow.systems[size_t(k)];
        ImageSlot& f = sys.flake;
        f.buffer.reserve(16 * 16 * 4);
        f.pixels = f.buffer.pixels();
        for (int i = 0; i < 256; ++i) f.pixels[i] = (i % 3 ? 0xFF000000u : 0x80000000u) | 0xFFFFFFu;
        f.width = f.height = f.frame_width = f.frame_height = 16;
        f.has_alpha = true;
        sys.layer = 0;
        sys.density = k == 0 ? 320 : 0;
        sys.speed_min = 1;
        sys.speed_max = 4;
        sys.sway_min = 2;
        sys.sway_max = 9;
        sys.wind = 1500;
        sys.interval = 0;  // a step every frame
    }
    finish_snow_load(s.g);
    commit_snow(s.g, 0, 0);
}

void BM_ThousandSnowFlakesVsOneComposition(benchmark::State& state) {
    Scene s;
    s.put(0, alpha_picture(1), false);
    s.put(1, alpha_picture(2), true);
    snow_scene(s);
    uint32_t now = 0;
    step_and_draw_snow(s.g, 0, ++now, true);  // reseeds
    Scene ref;
    ref.put(0, alpha_picture(1), false);
    ref.put(1, alpha_picture(2), true);
    ratio_loop(
        state,
        [&] {
            step_and_draw_snow(s.g, 0, ++now, true);
            benchmark::DoNotOptimize(s.g.frame.data());
        },
        [&] {
            compose_scene_layers(ref.eng->gfx, ref.eng->game.tick_time, ref.eng->res.system_save.settings.snow_animated != 0);
            benchmark::DoNotOptimize(ref.g.frame.data());
        });
    state.counters["particles"] = double(s.g.snow.systems[0].particle_count);
}

// A frame of a layer with its motion running against the same frame without it.
void motion_vs_plain(benchmark::State& state, bool shake) {
    Scene moving, still;
    std::vector<uint32_t> wide = alpha_picture(3);
    moving.put(0, wide, true);
    still.put(0, wide, true);
    uint32_t now = 0;
    if (shake) {
        set_shake(moving.g, 0, {ShakeRequest{20, 1000, 1000000}, ShakeRequest{12, 1000, 1000000}}, MotionStart::kNow,
                  0);
    } else {
        start_canvas(moving.g.layers[0], 1280, 480);
        set_scroll(moving.g, 0, 640, 0, 1000000, MotionStart::kNow, 0);  // the view creeps along
    }
    ratio_loop(
        state,
        [&] {
            moving.eng->game.tick_time = ++now;
            compose_scene_layers(moving.eng->gfx, moving.eng->game.tick_time, moving.eng->res.system_save.settings.snow_animated != 0);
            benchmark::DoNotOptimize(moving.g.frame.data());
        },
        [&] {
            still.eng->game.tick_time = now;
            compose_scene_layers(still.eng->gfx, still.eng->game.tick_time, still.eng->res.system_save.settings.snow_animated != 0);
            benchmark::DoNotOptimize(still.g.frame.data());
        });
}

void BM_ShakeFrameVsPlainFrame(benchmark::State& state) { motion_vs_plain(state, true); }
void BM_ScrollFrameVsPlainFrame(benchmark::State& state) { motion_vs_plain(state, false); }

// Steady play with every effect running: frames composed while the allocator counts.
void BM_EveryEffectAllocationsPerFrame(benchmark::State& state) {
    Scene s;
    s.put(0, alpha_picture(4), false);
    s.put(1, alpha_picture(5), true);
    s.put(2, alpha_picture(6), true);
    s.put(3, alpha_picture(8), true);
    snow_scene(s);
    GraphicsState& g = s.g;
    set_shake(g, 0, {ShakeRequest{20, 1000, 1000000}, ShakeRequest{12, 1000, 1000000}}, MotionStart::kNow, 0);
    set_spin(g, 1, {TurnRequest{1, 36000, 3000}, TurnRequest{}, TurnRequest{1, 36000, 5000}}, MotionStart::kNow, 0);
    set_shake3d(g, 2, {ShakeRequest{10, 100, 1000000}, ShakeRequest{}, ShakeRequest{30, 100, 1000000}},
                MotionStart::kNow, 0);
    set_zoom(g, 2, 100, 1000000, false, MotionStart::kNow, 0);
    // Frame animation on layer 3: its slot points into a block of two frames.
    FrameAnimation& a = g.layers[3].anim;
    const uint32_t entry = 16 + 64 * 64 * 4;
    a.block.reserve(2 * entry);
    for (int f = 0; f < 2; ++f) {
        uint8_t* e = a.block.data() + f * entry;
        const uint8_t header[16] = {'M', 'C', 'G', 1, 0, 64, 0, 64, 0, 0, 0, 0, 0, 64, 0, 64};
        std::memcpy(e, header, 16);
        std::memset(e + 16, f ? 0xCC : 0x77, entry - 16);
        a.frame_offset[size_t(f)] = uint32_t(f) * entry;
        a.frame_size[size_t(f)] = entry;
    }
    a.frame_count = 2;
    a.slot = 6;
    a.shown = true;
    FrameStep steps[2] = {{0, 40}, {1, 80}};
    (void)set_frame_steps(g, 3, steps, 2);
    play_frames_now(g, 3, FramePlay::kLooped, 0);
    uint32_t now = 0;
    for (int i = 0; i < 10; ++i) {
        s.eng->game.tick_time = now += 16;
        compose_frame(s.eng->gfx, s.eng->game.tick_time, s.eng->res.system_save.settings.snow_animated != 0);
    }
    uint64_t frames = 0, before = bench::allocations();
    for (auto _ : state) {
        s.eng->game.tick_time = now += 16;
        s.eng->gfx.full_redraw = true;
        compose_frame(s.eng->gfx, s.eng->game.tick_time, s.eng->res.system_save.settings.snow_animated != 0);
        benchmark::DoNotOptimize(g.frame.data());
        ++frames;
    }
    state.counters["allocations_per_frame"] = double(bench::allocations() - before) / double(frames ? frames : 1);
    state.counters["effects_running"] = double(layer_effects_running(s.eng->gfx));
}

BENCHMARK(BM_AffineCardVsPlainAlphaDraw)->UseManualTime();
BENCHMARK(BM_PerspectiveCardVsPlainAlphaDraw)->UseManualTime();
BENCHMARK(BM_ThousandSnowFlakesVsOneComposition)->UseManualTime();
BENCHMARK(BM_ShakeFrameVsPlainFrame)->UseManualTime();
BENCHMARK(BM_ScrollFrameVsPlainFrame)->UseManualTime();
BENCHMARK(BM_EveryEffectAllocationsPerFrame);

}  // namespace
}  // namespace q

BENCHMARK_MAIN();
