// Snow: the field geometry, particle ranges, commits and fades, the motion step
// with and without wind, and the still setting.
#include <gtest/gtest.h>

#include "engine/graphics/snow.h"
#include "engine/resources/game_config.h"
#include "graphics_fixture.h"

namespace q::test {
namespace {

// Checks falling snow from its geometry to its pixels. SnowScene loads three systems that share
// one particle table, each with a white flake, and a test then enables a system with commit_snow
// or starts a fade. The times passed to compose and step_and_draw_snow drive the motion: the first
// compose after a commit seeds the particles and later ones move them. A test that sets a
// particle's fields therefore does so after that first compose.
TEST(Snow, GeometryOfTheField) {
    struct Row {
        uint32_t fw, fh, w, h, density;
        uint32_t field, centre, offset, count;
    };
    // In the first row 950 + 32 gives the field of 982, and 950 / 2 its centre of 475. Density
    // affects the count alone: the last row has the same field with no particles.
    const Row rows[] = {
        // The worked example: e = 16, m = 32, D = 950.
        {16, 16, 640, 480, 100, 982, 475, 565, 313},
        // A flake taller than wide: e = 2 x 24, m = 96; a tall canvas uses its height.
        {8, 24, 640, 800, 10, 1363, 633, 633 + 2 * 135, 60},
        {16, 16, 640, 480, 0, 982, 475, 565, 0},
    };
    for (const Row& r : rows) {
        SnowGeometry g = snow_geometry(r.fw, r.fh, r.w, r.h, r.density);
        EXPECT_EQ(g.field_size, r.field) << r.fw << "x" << r.fh;
        EXPECT_EQ(g.field_centre, r.centre);
        EXPECT_EQ(g.rotation_offset, r.offset);
        EXPECT_EQ(g.particle_count, r.count);
        EXPECT_EQ(g.extent_x, r.fw + 640);
        EXPECT_EQ(g.margin_y, 2 * r.fh);
    }
}

// A snow scene: three systems with a flake of `fw` x `fh` on layer 0.
struct SnowScene : GfxScene {
    // Bound to the scene's own graphics state, so a change made here is what the draw calls see.
    SnowState& snow = g.snow;
    explicit SnowScene(std::array<uint16_t, 3> density = {100, 0, 0}, int32_t wind = 0) {
        solid(0, 640, 480, 0xFF000000u);
        show_front(0);
        SnowRecord rec;
        for (int k = 0; k < 3; ++k) {
            rec.density[size_t(k)] = density[size_t(k)];
            rec.speed_min[size_t(k)] = 2;
            rec.speed_max[size_t(k)] = 4;
            // Zero sway leaves fall and wind as the sources of movement, so the tests can expect a
            // column or a row to stay exactly the same.
            rec.sway_min[size_t(k)] = 0;
            rec.sway_max[size_t(k)] = 0;
            rec.wind[size_t(k)] = wind;
            rec.interval[size_t(k)] = 10;
            SnowSystem& sys = snow.systems[size_t(k)];
            take_snow_parameters(sys, rec, k);
            ImageSlot& f = sys.flake;
            // The flake is 16 x 16 pixels of four bytes. The buffer must be reserved before its
            // pixel pointer is taken and the 256 white pixels are written.
            EXPECT_TRUE(f.buffer.reserve(16 * 16 * 4));
            f.pixels = f.buffer.pixels();
            for (int i = 0; i < 256; ++i) f.pixels[i] = 0xFFFFFFFFu;
            f.width = f.height = f.frame_width = f.frame_height = 16;
            f.has_alpha = true;
        }
        // Runs once, after the loop, when all three systems have their density and flake. A
        // system's place in the shared table depends on the counts of the systems before it.
        finish_snow_load(g);
    }
    // `i` counts from the start of system k's own range, so it must stay below that system's
    // particle_count or it reaches another system's entries.
    SnowParticle& particle(int k, uint32_t i) { return snow.particles[snow.systems[size_t(k)].first_particle + i]; }
};

TEST(Snow, SystemsShareTheParticleTableWithOneGap) {
    SnowScene s({100, 50, 30});
    const auto& sys = s.snow.systems;
    EXPECT_EQ(sys[0].first_particle, 0u);
    // With 313 particles in system 0, system 1 starts at 314 and entry 313 is the gap. The next
    // line adds no second gap between systems 1 and 2.
    EXPECT_EQ(sys[1].first_particle, sys[0].particle_count + 1);
    EXPECT_EQ(sys[2].first_particle, sys[0].particle_count + sys[1].particle_count + 1);
    EXPECT_FALSE(s.snow.capped);
}

TEST(Snow, ASetThatNeedsMoreParticlesThanTheTableIsCapped) {
    SnowScene s({300, 300, 300});  // 941 each
    const auto& sys = s.snow.systems;
    EXPECT_TRUE(s.snow.capped);
    EXPECT_EQ(sys[0].particle_count, 941u);
    // System 0 takes entries 0 to 940 and the gap is 941. System 1 gets the 58 entries from 942 to
    // 999 instead of its 941, and nothing is left for system 2.
    EXPECT_EQ(sys[1].first_particle, 942u);
    EXPECT_EQ(sys[1].particle_count, 58u);
    EXPECT_EQ(sys[2].particle_count, 0u);
    EXPECT_LE(sys[2].first_particle + sys[2].particle_count, uint32_t(kSnowParticles));
}

TEST(Snow, ASystemWithoutDensityStaysDisabledAfterCommit) {
    SnowScene s({100, 0, 20});
    for (int k = 0; k < 3; ++k) commit_snow(s.g, k, 1000);
    EXPECT_TRUE(s.snow.systems[0].enabled);
    EXPECT_FALSE(s.snow.systems[1].enabled);
    EXPECT_TRUE(s.snow.systems[2].enabled);
    // The screen is centred in the wider field: (982 - 640) / 2 = 171 columns lie to its left.
    EXPECT_EQ(s.snow.systems[0].field_view_x, (982u - 640) / 2);
}

TEST(Snow, WithoutWindFlakesFallStraightDownScreenRows) {
    SnowScene s;
    commit_snow(s.g, 0, 1000);
    s.compose(1000);  // reseeds
    s.compose(1011);  // the first step
    // Follow the visible flakes over a few steps: x stays, the row goes down.
    std::vector<std::pair<int32_t, int32_t>> before;
    for (uint32_t i = 0; i < s.snow.systems[0].particle_count; ++i) {
        const SnowParticle& p = s.particle(0, i);
        // An x of -1 marks a flake that was not visible. One that hangs over the left edge has a
        // negative x too, and is skipped with them.
        before.push_back({p.visible ? p.screen_x : -1, p.screen_row});
    }
    s.compose(1022);
    int followed = 0;
    for (uint32_t i = 0; i < s.snow.systems[0].particle_count; ++i) {
        const SnowParticle& p = s.particle(0, i);
        // A flake is compared only if it was visible in both frames and is in the middle of an
        // arc, so one at step 0 is left out.
        if (before[i].first < 0 || !p.visible || !p.alive || p.step == 0) continue;
        EXPECT_EQ(p.screen_x, before[i].first);
        // Rows count upwards from the bottom of the screen, so a falling flake's row number gets
        // smaller.
        EXPECT_LT(p.screen_row, before[i].second);
        ++followed;
    }
    // Without this the test would pass even if the loop had skipped every flake.
    EXPECT_GT(followed, 20);
}

TEST(Snow, AQuarterTurnOfWindBlowsTheFlakesSideways) {
    // Angles are in hundredths of a degree, so 9000 is 90 degrees: sine 1 and cosine 0. The whole
    // fall turns into sideways movement and the row must not change.
    SnowScene s({100, 0, 0}, 9000);
    commit_snow(s.g, 0, 1000);
    s.compose(1000);
    s.compose(1011);
    std::vector<std::pair<int32_t, int32_t>> before;
    for (uint32_t i = 0; i < s.snow.systems[0].particle_count; ++i) {
        const SnowParticle& p = s.particle(0, i);
        before.push_back({p.visible ? p.screen_x : -1, p.screen_row});
    }
    s.compose(1022);
    int followed = 0;
    for (uint32_t i = 0; i < s.snow.systems[0].particle_count; ++i) {
        const SnowParticle& p = s.particle(0, i);
        if (before[i].first < 0 || !p.visible || p.step == 0) continue;
        EXPECT_EQ(p.screen_row, before[i].second);
        EXPECT_NE(p.screen_x, before[i].first);
        ++followed;
    }
    EXPECT_GT(followed, 20);
}

TEST(Snow, AnArcRestartsFromTheHeightOfItsLastStep) {
    SnowScene s;
    SnowSystem& sys = s.snow.systems[0];
    commit_snow(s.g, 0, 1000);
    s.compose(1000);
    SnowParticle& p = s.particle(0, 0);
    // Set after the first compose, because seeding would overwrite these values. Step 89 is the
    // last of an arc, so the next motion step has to restart it.
    p.base_height = 900;
    p.base_x = 400;
    p.step = 89;
    p.fall_speed = 3;
    s.compose(1000 + sys.interval + 1);
    EXPECT_EQ(p.step, 0u);
    // The new arc starts from the height reached by the old one: 900 - 3 * 89 = 633. Keeping 900
    // would make the flake jump back up.
    EXPECT_EQ(p.base_height, 900u - 3 * 89);
    int32_t row_at_89 = p.screen_row;
    s.compose(1000 + 2 * (sys.interval + 1));
    EXPECT_EQ(p.screen_row, row_at_89) << "step 0 of the new arc stands where step 89 stood";
}

TEST(Snow, TheStillSettingPlacesFlakesOnceAndKeepsThem) {
    SnowScene s({50, 0, 0});
    commit_snow(s.g, 0, 1000);
    // Mode 0 means no fade is running, so the draws below are plain ones and the system can stop
    // asking to be redrawn.
    s.g.snow.systems[0].tr.active_mode = 0;
    step_and_draw_snow(s.g, 0, 1000, false);
    std::vector<int32_t> rows;
    for (uint32_t i = 0; i < s.snow.systems[0].particle_count; ++i) rows.push_back(s.particle(0, i).screen_row);
    for (uint32_t t : {2000u, 5000u}) step_and_draw_snow(s.g, 0, t, false);
    for (uint32_t i = 0; i < s.snow.systems[0].particle_count; ++i) EXPECT_EQ(s.particle(0, i).screen_row, rows[i]);
    EXPECT_FALSE(snow_live(s.snow, false)) << "a plain draw ends the need to draw";
    EXPECT_TRUE(snow_live(s.snow, true));
}

TEST(Snow, FadesEndByTheirMode) {
    // `at` is the time since the fade started, out of a duration of 1000. A finished fade-in stays
    // enabled and returns to mode 0, while a finished fade-out is disabled and keeps its mode.
    struct Row {
        uint8_t mode;
        bool fade_out;
        uint32_t at;
        bool enabled;
        uint8_t active_mode;
    };
    const Row rows[] = {
        {0, true, 0, false, 0},     // a cut fade-out removes the snow on its first draw
        {2, false, 500, true, 2},   // half-way in
        {2, false, 1000, true, 0},  // in: back to mode 0
        {2, true, 1000, false, 2},  // out: disabled
        {1, true, 1000, false, 1},
    };
    for (const Row& r : rows) {
        SnowScene s;
        TransitionRecord t;
        t.mode = r.mode;
        t.duration = 1000;
        set_snow_fade(s.g, 0, t, r.fade_out);
        start_snow_fade_now(s.g, 0, 1000);
        step_and_draw_snow(s.g, 0, 1000 + r.at, true);
        EXPECT_EQ(s.snow.systems[0].enabled != 0, r.enabled) << int(r.mode) << " " << r.fade_out << " " << r.at;
        EXPECT_EQ(s.snow.systems[0].tr.active_mode, r.active_mode) << int(r.mode) << " " << r.at;
    }
}

TEST(Snow, StopAndClearingDisableEverySystem) {
    SnowScene s({100, 50, 30});
    for (int k = 0; k < 3; ++k) commit_snow(s.g, k, 1000);
    // The range includes both ends, hence the - 1. Snow belongs to the scene layers, so the first
    // call must not touch it and the second must.
    clear_layers(s.g, kFirstOverlayLayer, kSystemLayer - 1);
    EXPECT_TRUE(s.snow.systems[0].enabled) << "clearing the overlays leaves the snow";
    clear_layers(s.g, 0, kSceneLayerCount - 1);
    for (const SnowSystem& sys : s.snow.systems) {
        EXPECT_FALSE(sys.enabled);
        EXPECT_EQ(sys.density, 0u);
        EXPECT_TRUE(sys.flake.pixels) << "the flake stays loaded";
    }
    stop_all_snow(s.snow);
    EXPECT_FALSE(s.snow.systems[0].flake_loaded);
}

TEST(Snow, FlakesAreDrawnAfterTheirLayerAndCoveredByTheLayersAbove) {
    SnowScene s;
    commit_snow(s.g, 0, 1000);
    s.compose(1000);
    s.compose(1011);  // flakes show from the first motion step on
    int white = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) white += s.at(x, y) == 0xFFFFFFFFu;
    // At least twenty whole flakes' worth of white pixels; overlapping flakes count once.
    EXPECT_GT(white, 16 * 16 * 20);
    // An opaque picture on layer 1 covers every flake.
    s.solid(2, 640, 480, 0xFF0000FFu);
    // Each layer owns two slots, so slot 2 is the first slot of layer 1.
    s.show_front(2);
    s.compose(1012);
    // Sampling each fifth pixel is enough: a 16-pixel flake that showed through would cover at
    // least three samples in each direction.
    for (int y = 0; y < 480; y += 5)
        for (int x = 0; x < 640; x += 5) ASSERT_EQ(s.at(x, y), 0xFF0000FFu);
}

}  // namespace
}  // namespace q::test
