/*
 * Simulates and draws falling snow for three systems that share one particle table and one random
 * generator. Loading takes a system's parameters, then derives the field geometry and hands out
 * ranges of the table; a commit makes the pending fade live and enables the system. At each
 * composition step_and_draw_snow reseeds if asked, moves or re-places the flakes, draws them
 * clipped through the fade's run rule, and finally lets an ended fade switch the system's state.
 * Flake positions are computed from an arc's start and the step count, not accumulated from frame
 * to frame.
 */
#include "engine/graphics/snow.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/graphics/level.h"
#include "engine/graphics/pixel_runs.h"
#include "engine/graphics/trig_tables.h"
#include "engine/resources/game_config.h"

namespace q {
namespace {

// One sway arc has 90 steps of 200 table units, 18000 of the 36000 in a full turn. The sine
// therefore rises from 0 and returns to 0 within an arc.
constexpr uint32_t kArcSteps = 90;

// An n of 0 yields 0 without advancing the generator, which also avoids a division by zero.
// Results stay below 32768 whatever n is, because the generator gives 15 bits.
uint32_t below(SnowState& s, uint32_t n) { return n ? snow_random(s) % n : 0; }

// The bounds may come in either order and the larger one is excluded: 3 and 7, or 7 and 3, give 3
// to 6. Equal bounds return that value without using a random number.
uint32_t in_range(SnowState& s, uint16_t a, uint16_t b) {
    if (a == b) return a;
    return std::min(a, b) + below(s, uint32_t(a > b ? a - b : b - a));
}

// Gives a flake new random motion and puts it at the start of an arc. The caller sets base_x and
// base_height. The order of the draws matters, since changing it changes the pattern that follows
// from a seed.
void place_flake(SnowState& s, const SnowSystem& sys, SnowParticle& p) {
    p.fall_speed = in_range(s, sys.speed_min, sys.speed_max);
    p.sway = in_range(s, sys.sway_min, sys.sway_max);
    p.sway_side = snow_random(s) % 2;
    p.step = 0;
}

// Seeds the shared generator with the current time, then scatters the flakes over the whole field,
// so that snow is already falling everywhere at the start. The generator belongs to all systems,
// so this also changes the numbers the others draw next.
void reseed(SnowState& s, SnowSystem& sys, uint32_t now) {
    s.random_state = now;
    for (uint32_t i = 0; i < sys.particle_count; ++i) {
        SnowParticle& p = s.particles[sys.first_particle + i];
        p.alive = true;
        p.base_x = below(s, sys.field_size);
        p.base_height = below(s, sys.field_size);
        place_flake(s, sys, p);
    }
    sys.reseed = false;
}

// Steps 2-6 of a motion step: the particle's field and screen position for its
// current arc step. False when it has left the field.
bool position(const SnowSystem& sys, const Layer& L, SnowParticle& p, uint32_t& height) {
    // The fall is measured from the start of the arc: at speed 3, step 10 lies 30 below
    // base_height.
    const uint32_t fall = p.fall_speed * p.step;
    // The test must come before the subtraction below, because height is unsigned and a negative
    // value would wrap.
    if (p.base_height < fall) return false;
    // The sine is scaled by 65536, hence the shift. At step 45 the index is 9000, a quarter turn,
    // and the flake is displaced by its full sway.
    const int64_t sway = (int64_t(trig_tables().sine[(p.step * 200) % 36000]) * p.sway) >> 16;
    // Side 1 adds the sway and stops at field_size; side 0 subtracts it and stops at 0.
    int64_t x = p.sway_side == 1 ? std::min<int64_t>(int64_t(p.base_x) + sway, sys.field_size)
                                 : std::max<int64_t>(int64_t(p.base_x) - sway, 0);
    int64_t y = int64_t(p.base_height) - fall;
    height = uint32_t(y);
    // Turns the point about the field's centre and shifts it by rotation_offset. With no wind both
    // are skipped. The untilted y is already saved in height, since motion_step needs the fall
    // before rotation.
    if (sys.wind != 0) {
        const uint32_t a = reduce_angle(sys.wind);
        const int64_t c = sys.field_centre, o = sys.rotation_offset;
        const int64_t cs = trig_tables().cosine[a], sn = trig_tables().sine[a];
        const int64_t rx = (((x - c) * cs - (y - c) * sn) >> 16) + o;
        const int64_t ry = (((y - c) * cs + (x - c) * sn) >> 16) + o;
        x = rx;
        y = ry;
    }
    const uint32_t vx = uint32_t(L.view_left) + sys.field_view_x, vy = uint32_t(L.view_bottom) + sys.field_view_y;
    const uint32_t ux = uint32_t(x), uy = uint32_t(y);
    // The view is widened by the margins because draw_flakes subtracts the frame size, so a flake
    // placed past the edge can still reach into the screen. A negative coordinate becomes a huge
    // unsigned number and normally fails the upper limits.
    p.visible = vx < ux && ux < vx + kScreenWidth + sys.margin_x && vy < uy && uy < vy + kScreenHeight + sys.margin_y;
    if (p.visible) {
        p.screen_x = int32_t(ux - vx);
        p.screen_row = int32_t(uy - vy);
    }
    return true;
}

// A flake that leaves the field is dead until the next step, which revives it at the top with a
// new column and new motion. Its first position is computed one step after that.
void motion_step(SnowState& s, SnowSystem& sys, const Layer& L) {
    for (uint32_t i = 0; i < sys.particle_count; ++i) {
        SnowParticle& p = s.particles[sys.first_particle + i];
        if (!p.alive) {
            p.alive = true;
            p.base_height = sys.field_size;
            p.base_x = below(s, sys.field_size);
            place_flake(s, sys, p);
            continue;
        }
        uint32_t height = 0;
        if (!position(sys, L, p, height)) {
            p.alive = false;
            continue;
        }
        // After step 89 the arc ends: the height just reached becomes the new base and the sway
        // changes sides. From base 1000 at speed 3 the next arc starts at 733. The column base
        // stays, because the sway is back near 0.
        if (++p.step == kArcSteps) {
            p.step = 0;
            p.base_height = height;
            p.sway_side = 1 - p.sway_side;
        }
    }
}

// Recomputes positions without advancing the step, so the flakes still follow a moving view. A
// flake outside the field is hidden, not killed, since nothing here would revive it.
void still_step(SnowState& s, SnowSystem& sys, const Layer& L) {
    for (uint32_t i = 0; i < sys.particle_count; ++i) {
        SnowParticle& p = s.particles[sys.first_particle + i];
        uint32_t height = 0;
        if (p.alive && !position(sys, L, p, height)) p.visible = false;
    }
}

// The draw-time displacement of a shaking layer moves the flakes with it.
void shake_displacement(const Layer& L, int32_t& dx, int32_t& drow) {
    dx = drow = 0;
    const ShakeAxis &sx = L.motion.shake[0], &sy = L.motion.shake[1];
    // The offset is stored as a magnitude with a separate sign; an axis that isn't running
    // contributes 0.
    if (sx.flags.running) dx = sx.sign ? -sx.offset : sx.offset;
    if (sy.flags.running) drow = sy.sign ? -sy.offset : sy.offset;
}

void draw_flakes(GraphicsState& g, const SnowSystem& sys, const Layer& L, const RunRule& rule) {
    const ImageSlot& f = sys.flake;
    if (!f.pixels || f.width == 0 || f.height == 0) return;
    int32_t dx, drow;
    shake_displacement(L, dx, drow);
    const int32_t w = int32_t(f.width), h = int32_t(f.height);
    for (uint32_t i = 0; i < sys.particle_count; ++i) {
        const SnowParticle& p = g.snow.particles[sys.first_particle + i];
        if (!p.alive || !p.visible) continue;
        // The stored position marks the far corner of the flake's frame, so the frame size is
        // subtracted before the picture's own offset is added.
        const int32_t x0 = p.screen_x - int32_t(f.frame_width) + int32_t(f.offset_x) + dx;
        const int32_t row0 = p.screen_row - int32_t(f.frame_height) + int32_t(f.offset_y) + drow;
        // Clips to the screen in flake columns: x0 = -5 with a width of 16 gives columns 5 to 15,
        // drawn from screen column 0. A flake wholly outside yields c0 >= c1. Rows are clipped the
        // same way, and there an empty range just skips the loop.
        const int32_t c0 = std::max(0, -x0), c1 = std::min(w, kScreenWidth - x0);
        if (c0 >= c1) continue;
        const int32_t r0 = std::max(0, -row0), r1 = std::min(h, kScreenHeight - row0);
        for (int32_t r = r0; r < r1; ++r)
            draw_run(rule, g.frame.data(), x0 + c0, row0 + r, f.pixels + size_t(r) * size_t(w) + size_t(c0), c1 - c0);
    }
}

void start_snow(GraphicsState& g, SnowSystem& sys, uint32_t now) {
    (void)g;
    if (sys.density == 0) {
        sys.enabled = false;
        return;
    }
    // From here the pending fade is the live one. A mode of 0 leaves the old duration and start
    // time in place, as a cut doesn't use them.
    sys.fading_out = sys.pending_fade_out;
    sys.needs_draw = true;
    sys.enabled = true;
    sys.last_step = now;
    sys.tr.active_mode = sys.tr.pending_mode;
    if (sys.tr.active_mode != 0) {
        sys.tr.duration = sys.tr.pending_duration;
        sys.tr.start_time = now;
    }
}

// Runs after the draw, so the last state of a fade is still shown. While the rule hasn't ended,
// needs_draw stays set and snow_live keeps reporting true. An ended fade-out disables the system;
// an ended fade-in leaves it enabled with no active transition.
void end_snow_transition(SnowSystem& sys, const RunRule& rule, const FrameLevel& level) {
    if (rule.mode == 0) {
        sys.needs_draw = false;
        sys.fading_out = false;
        return;
    }
    if (!run_rule_ended(rule, level)) return;
    if (sys.fading_out) {
        sys.enabled = false;
        sys.fading_out = false;
    } else {
        sys.tr.active_mode = 0;
    }
    sys.needs_draw = false;
}

}  // namespace

// A linear congruential step modulo 2^32, returning bits 16 to 30. State 1 becomes 2745024 and
// yields 41.
uint32_t snow_random(SnowState& s) {
    s.random_state = s.random_state * 214013u + 2531011u;
    return (s.random_state >> 16) & 0x7FFFu;
}

// The field must cover the canvas at any angle, so it is built on the diagonal of a square over
// the longer side. For a 16 x 16 flake on 800 x 600: e = 16, m = 32, side = 832, D = 1176, which
// gives field_size 1208, field_centre 588 and rotation_offset 678.
SnowGeometry snow_geometry(uint32_t fw, uint32_t fh, uint32_t W, uint32_t H, uint32_t density) {
    SnowGeometry out;
    const uint64_t e = fw < fh ? 2 * uint64_t(fh) : fw;
    const uint64_t m = 2 * e;
    const uint64_t side = (W < H ? H : W) + m;
    const uint64_t D = uint64_t(std::sqrt(double(2 * side * side)));
    out.field_size = uint32_t(D + m);
    out.field_centre = uint32_t(D / 2);
    out.rotation_offset = uint32_t(D / 2 + 2 * uint64_t(std::sqrt(double(2 * m * m))));
    out.extent_x = fw + kScreenWidth;
    out.extent_y = fh + kScreenHeight;
    out.margin_x = 2 * fw;
    out.margin_y = 2 * fh;
    out.particle_count = density * out.field_size * out.field_size / uint32_t(kScreenPixels);  // 32-bit, as stored
    return out;
}

// Must run before finish_snow_load, which reads the layer and density set here.
void take_snow_parameters(SnowSystem& sys, const SnowRecord& rec, int k) {
    sys.layer = rec.layer[size_t(k)];
    sys.density = rec.density[size_t(k)];
    sys.speed_min = rec.speed_min[size_t(k)];
    sys.speed_max = rec.speed_max[size_t(k)];
    sys.sway_min = rec.sway_min[size_t(k)];
    sys.sway_max = rec.sway_max[size_t(k)];
    sys.wind = rec.wind[size_t(k)];
    sys.interval = rec.interval[size_t(k)];
}

void finish_snow_load(GraphicsState& g) {
    SnowState& s = g.snow;
    uint32_t used = 0;
    s.capped = false;
    for (int k = 0; k < kSnowSystems; ++k) {
        SnowSystem& sys = s.systems[size_t(k)];
        // The screen size stands in when the system's layer number is out of range or the layer
        // isn't in use.
        uint32_t w = kScreenWidth, h = kScreenHeight;
        if (sys.layer < kLayerCount && g.layers[sys.layer].in_use) {
            w = g.layers[sys.layer].canvas_width;
            h = g.layers[sys.layer].canvas_height;
        }
        SnowGeometry geo = snow_geometry(sys.flake.frame_width, sys.flake.frame_height, w, h, sys.density);
        sys.field_size = geo.field_size;
        sys.field_centre = geo.field_centre;
        sys.rotation_offset = geo.rotation_offset;
        sys.extent_x = geo.extent_x;
        sys.extent_y = geo.extent_y;
        sys.margin_x = geo.margin_x;
        sys.margin_y = geo.margin_y;
        // Systems 0, 1, 2 take [0, p), [p + 1, p + 1 + q), [p + q + 1, ...): one
        // particle between the first two is never used. What does not fit is cut.
        uint32_t first = k == 0 ? 0 : used + (k == 1 ? 1 : 0);
        // With counts of 100 and 50 the systems start at 0, 101 and 151. System 0 may take at most
        // kSnowParticles - 1, so the start of system 1 after the gap never passes the table's end.
        uint32_t room = k == 0 ? kSnowParticles - 1 : kSnowParticles - std::min<uint32_t>(first, kSnowParticles);
        uint32_t count = sys.density ? std::min(geo.particle_count, room) : 0;
        if (count < geo.particle_count && sys.density) s.capped = true;
        sys.first_particle = first;
        sys.particle_count = count;
        used = first + count;
        // The particles are filled at the first draw, where the time used as seed is known.
        sys.reseed = true;
        sys.last_step = 0;
    }
}

void commit_snow(GraphicsState& g, int k, uint32_t now) {
    SnowSystem& sys = g.snow.systems[size_t(k)];
    if (sys.density == 0) {
        sys.enabled = false;
        return;
    }
    start_snow(g, sys, now);
    // Centres the screen in the field by halving the excess size. This relies on finish_snow_load
    // having set field_size.
    sys.field_view_x = (sys.field_size - kScreenWidth) >> 1;
    sys.field_view_y = (sys.field_size - kScreenHeight) >> 1;
}

void set_snow_fade(GraphicsState& g, int k, const TransitionRecord& t, bool fade_out) {
    SnowSystem& sys = g.snow.systems[size_t(k)];
    // Modes above 4 fall back to 0, a cut. Mode 4 gets a softness of at least 1, and its softness
    // becomes live at once; the other values wait for start_snow.
    sys.tr.pending_mode = t.mode <= 4 ? t.mode : 0;
    sys.tr.pending_softness = sys.tr.pending_mode == 4 ? std::max<uint8_t>(t.softness, 1) : t.softness;
    sys.tr.pending_duration = t.duration;
    if (sys.tr.pending_mode == 4) sys.tr.softness = sys.tr.pending_softness;
    sys.pending_fade_out = fade_out;
}

void start_snow_fade_now(GraphicsState& g, int k, uint32_t now) { start_snow(g, g.snow.systems[size_t(k)], now); }

void stop_all_snow(SnowState& s) {
    for (SnowSystem& sys : s.systems) {
        sys.flake_loaded = false;
        sys.density = 0;
        sys.enabled = false;
    }
}

void reset_snow(SnowState& s) {
    for (SnowSystem& sys : s.systems) {
        sys.density = 0;
        sys.particle_count = 0;
        sys.tr.active_mode = 0;
        sys.tr.pending_mode = 0;
        sys.enabled = false;
        sys.needs_draw = false;
        sys.fading_out = false;
    }
}

void step_and_draw_snow(GraphicsState& g, int layer, uint32_t now, bool animated) {
    for (SnowSystem& sys : g.snow.systems) {
        if (!sys.enabled || sys.layer != layer) continue;
        const Layer& L = g.layers[size_t(layer)];
        // The level is shared by all systems, so it has to be computed for this one before its
        // rule is used and its end is tested.
        run_level_routine(g.level, sys.tr, now);
        if (sys.reseed) reseed(g.snow, sys, now);
        if (!animated) {
            still_step(g.snow, sys, L);
        } else if (now - sys.last_step > sys.interval) {
            // At most one step is made per call: with an interval of 50, a gap of 170 still moves
            // the flakes once, and the lost time isn't caught up.
            sys.last_step = now;
            motion_step(g.snow, sys, L);
        }
        RunRule rule = run_rule(g, sys.tr, sys.flake.has_alpha != 0, sys.fading_out != 0);
        if (rule.mode == 0 && sys.fading_out) {
            sys.enabled = false;  // a cut removes the snow on its first draw
            sys.needs_draw = false;
            sys.fading_out = false;
            continue;
        }
        // Without a full-size frame nothing is drawn, but the fade still runs to its end.
        if (g.frame.size() == size_t(kScreenPixels)) draw_flakes(g, sys, L, rule);
        end_snow_transition(sys, rule, g.level);
    }
}

// Animated snow is live as long as it is enabled; still snow only while a draw is outstanding,
// such as during a fade.
bool snow_live(const SnowState& s, bool animated) {
    for (const SnowSystem& sys : s.systems)
        if (sys.enabled && (animated || sys.needs_draw)) return true;
    return false;
}

}  // namespace q
