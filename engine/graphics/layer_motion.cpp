/*
 * Moves a layer's view and its 3D plane over time. Each set_ function stores a request in the
 * layer's LayerMotion and either starts it at once or marks it pending; start_pending_motions
 * later starts the pending ones, and step_layer_motion advances the running ones for a given time.
 * A start function records the start time and derives the distances, and the step functions work
 * out values from those rather than from the previous step, so uneven steps add up no error. The
 * pending and running flags are separate, so a stored request and a playing motion can exist side
 * by side. The remaining functions end or stop motions, or report whether one runs.
 */
#include "engine/graphics/layer_motion.h"

#include <algorithm>

#include "common/wrap_int.h"

#include "engine/graphics/transition_end.h"
#include "engine/graphics/trig_tables.h"

namespace q {
namespace {

// One whole cycle of a shake: store_shake multiplies the number of cycles by it and shake_offset
// reduces the phase by it, so both must use the same value.
constexpr uint32_t kFullTurn = 36000;

// Taking the arguments as 64-bit values keeps the difference of two far-apart 32-bit numbers
// exact: -2000000000 and 2000000000 give 4000000000, which fits the unsigned result but not an
// int32_t.
uint32_t distance_between(int64_t a, int64_t b) { return uint32_t(a > b ? a - b : b - a); }

// Half the plane size as the 3D commands take it (an integer half).
int32_t half(uint32_t v) { return int32_t(v) / 2; }

// A pending request leaves the running flag alone, so a motion that already plays is not stopped
// by storing the next one. An immediate start also drops an earlier pending mark, which would
// otherwise start the motion a second time.
void begin(MotionFlags& f, MotionStart start) {
    if (start == MotionStart::kPending) {
        f.pending = true;
    } else {
        f.pending = false;
        f.running = true;
    }
}

// ---- scroll ---------------------------------------------------------------

int32_t& view_edge(Layer& L, int axis) { return axis == 0 ? L.view_left : L.view_bottom; }

// The view is a window of fixed size held as two edges per axis, but motions change just the left
// or bottom one. Each write through view_edge has to be followed by this call, or the window would
// change its size.
void settle_view(Layer& L, int axis) {
    if (axis == 0) L.view_right = wrap_add(L.view_left, kScreenWidth);
    else L.view_top = wrap_add(L.view_bottom, kScreenHeight);
}

// The start and the distance are read here and not when the request is made, because a pending
// scroll may begin after the view has moved.
void start_scroll_axis(Layer& L, int axis, uint32_t now) {
    ScrollAxis& a = L.motion.scroll[size_t(axis)];
    a.start = view_edge(L, axis);
    a.distance = distance_between(a.target, a.start);
    a.start_time = now;
    a.flags.pending = false;
    a.flags.running = true;
}

// Both axes share scroll_duration but keep their own start time and flags, so one may end while
// the other goes on. Going from 100 to 40 in 300 ticks, an elapsed time of 100 gives a delta of 60
// * 100 / 300 = 20 and an edge of 80.
void step_scroll_axis(Layer& L, int axis, uint32_t now) {
    ScrollAxis& a = L.motion.scroll[size_t(axis)];
    uint32_t d = L.motion.scroll_duration;
    // The unsigned subtraction stays right when the clock wraps: a start at 0xFFFFFFF0 and a
    // present time of 0x10 give 32. The other step functions rely on the same.
    uint32_t elapsed = now - a.start_time;
    int64_t value;
    if (d == 0 || elapsed >= d) {
        value = a.target;
    } else {
        uint32_t delta = a.distance * elapsed / d;  // 32-bit product, as the motion is defined
        value = a.target > a.start ? int64_t(a.start) + delta : int64_t(a.start) - delta;
        if (a.target > a.start ? value >= a.target : value <= a.target) value = a.target;
    }
    view_edge(L, axis) = int32_t(value);
    settle_view(L, axis);
    // Reaching the target is what ends the axis. The branch for a used-up duration sets the target
    // exactly, so no rounding rest can keep the scroll running.
    if (value == a.target) a.flags.running = false;
}

// ---- shakes ---------------------------------------------------------------

void store_shake(ShakeAxis& a, const ShakeRequest& r) {
    // The phase is stored for the whole shake, not per cycle: 3 cycles give 108000, which
    // shake_offset spreads over the duration.
    a.amplitude = r.amplitude;
    a.phase_total = r.cycles * kFullTurn;
    a.duration = r.duration;
}

// Shifts the base edges of the view and the front image's shaken position by the same amplitude,
// once, at the start. The steps then change just the offset and the sign, so these bases must be
// set before the first step.
void start_view_shake_axis(GraphicsState& g, int layer, int axis, uint32_t now) {
    Layer& L = g.layers[size_t(layer)];
    ShakeAxis& a = L.motion.shake[size_t(axis)];
    ImageSlot& front = g.slots[size_t(shown_front_slot(g, layer))];
    const int32_t A = int32_t(a.amplitude);
    if (axis == 0) {
        a.base_low = wrap_add(L.view_left, A);
        a.base_high = wrap_add(L.view_right, A);
        front.shaken_x = wrap_add(front.canvas_x, A);
    } else {
        a.base_low = wrap_add(L.view_bottom, A);
        a.base_high = wrap_add(L.view_top, A);
        front.shaken_row = wrap_add(front.canvas_row, A);
    }
    a.sign = 0;
    a.offset = 0;
    a.start_time = now;
    a.flags.pending = false;
    a.flags.running = true;
    // The complement belongs to the vertical axis alone and matches an offset of 0 here;
    // step_layer_motion updates it while that axis shakes.
    if (axis == 1) L.motion.shake_complement = kScreenHeight;
}

// Undoes the amplitude shift of start_view_shake_axis by copying the plain edges and canvas
// position back, and stops the axis. A pending mark is not touched.
void reset_view_shake_axis(GraphicsState& g, int layer, int axis) {
    Layer& L = g.layers[size_t(layer)];
    ShakeAxis& a = L.motion.shake[size_t(axis)];
    ImageSlot& front = g.slots[size_t(shown_front_slot(g, layer))];
    a.flags.running = false;
    a.offset = 0;
    a.sign = 0;
    if (axis == 0) {
        a.base_low = L.view_left;
        a.base_high = L.view_right;
        front.shaken_x = front.canvas_x;
    } else {
        a.base_low = L.view_bottom;
        a.base_high = L.view_top;
        front.shaken_row = front.canvas_row;
        L.motion.shake_complement = kScreenHeight;
    }
}

// Serves the view shakes and the 3D shakes alike. The results go through locals, so the step that
// finds the shake over clears the running flag and leaves the last stored offset and sign as they
// were.
void step_shake_axis(ShakeAxis& a, uint32_t now) {
    int32_t offset = 0;
    uint32_t sign = 0;
    if (!shake_offset(a, now - a.start_time, offset, sign)) {
        a.flags.running = false;
        return;
    }
    a.offset = offset;
    a.sign = sign;
}

// Unlike a view shake it has no base edges to shift, so it needs neither the layer nor an image
// slot.
void start_shake3d_axis(ShakeAxis& a, uint32_t now) {
    a.sign = 0;
    a.offset = 0;
    a.start_time = now;
    a.flags.pending = false;
    a.flags.running = true;
}

// ---- 3D move --------------------------------------------------------------

int32_t& plane_value(Placement3D& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.depth; }

// The direction is fixed at the start, from the plane's position at that moment; step_move_axis
// adds or subtracts the unsigned distance accordingly.
void start_move_axis(Layer& L, int axis, uint32_t now) {
    MoveAxis& m = L.motion.move[size_t(axis)];
    m.start = plane_value(L.p3d, axis);
    m.increasing = m.start < m.target;
    m.distance = distance_between(m.target, m.start);
    m.start_time = now;
    m.flags.pending = false;
    m.flags.running = true;
}

void step_move_axis(Layer& L, int axis, uint32_t now) {
    MoveAxis& m = L.motion.move[size_t(axis)];
    uint32_t elapsed = now - m.start_time;
    // Starting from the target means that a duration of 0 or a used-up one lands on it without any
    // division.
    int64_t value = m.target;
    if (m.duration != 0 && elapsed < m.duration) {
        // The product is formed in 64 bits, since a long distance times a long elapsed time would
        // not fit 32. A move from 100 to -100 over 1000 ticks has a distance of 200; at 250 the
        // delta is 50 and the value 50.
        int64_t delta = int64_t(uint64_t(m.distance) * elapsed / m.duration);
        value = m.increasing ? int64_t(m.start) + delta : int64_t(m.start) - delta;
        if (m.increasing ? value >= m.target : value <= m.target) value = m.target;
    }
    plane_value(L.p3d, axis) = int32_t(value);
    if (value == m.target) m.flags.running = false;
}

// ---- rotation and spin ----------------------------------------------------

int32_t& angle_of(Placement3D& p, int axis) { return axis == 0 ? p.rot_x : axis == 1 ? p.rot_y : p.rot_z; }

// The sum is signed and 64 bits wide, so a shrinking turn can pass below zero before it is
// reduced: a start of 1000 less 3000 hands -2000 to reduce_angle instead of a huge unsigned
// number.
int32_t turned(uint32_t start, uint32_t by, bool shrinks) {
    return int32_t(reduce_angle(shrinks ? int64_t(start) - int64_t(by) : int64_t(start) + int64_t(by)));
}

// Shared by rotations and spins, which differ just in the array passed as turns. An axis without
// direction, amount or duration loses its pending request and is otherwise left as it is, so a
// stored duration is never 0 here.
void store_turns(Layer& L, std::array<TurnAxis, 3>& turns, const std::array<TurnRequest, 3>& axes,
                 MotionStart start, uint32_t now) {
    for (int k = 0; k < 3; ++k) {
        const TurnRequest& r = axes[size_t(k)];
        TurnAxis& t = turns[size_t(k)];
        if (r.direction == 0 || r.amount == 0 || r.duration == 0) {
            t.flags.pending = false;  // a running turn of this axis continues
            continue;
        }
        // There is one direction flag per axis for both kinds of turn, so a request for a rotation
        // also sets the direction in which a spin of that axis is stepped, and the other way
        // round. Direction 1 grows the angle; any other value but 0 shrinks it.
        L.motion.turn_shrinks[size_t(k)] = r.direction != 1;
        t.amount = r.amount;
        t.duration = r.duration;
        begin(t.flags, start);
        // A pending turn gets its start angle and time from start_turn instead, when it is really
        // started, because the plane may have turned by then.
        if (start == MotionStart::kNow) {
            t.start_angle = uint32_t(angle_of(L.p3d, k));
            t.start_time = now;
        }
    }
}

void start_turn(Layer& L, TurnAxis& t, int axis, uint32_t now) {
    t.start_angle = uint32_t(angle_of(L.p3d, axis));
    t.start_time = now;
    t.flags.pending = false;
    t.flags.running = true;
}

void step_rotation(Layer& L, int axis, uint32_t now) {
    TurnAxis& t = L.motion.rotate[size_t(axis)];
    bool shrinks = L.motion.turn_shrinks[size_t(axis)];
    uint32_t elapsed = now - t.start_time;
    if (elapsed < t.duration) {
        angle_of(L.p3d, axis) = turned(t.start_angle, t.amount * elapsed / t.duration, shrinks);
    } else {
        // The last step applies the whole amount instead of a fraction, so the end angle is exact
        // even when the step comes late.
        angle_of(L.p3d, axis) = turned(t.start_angle, t.amount, shrinks);
        t.flags.running = false;
    }
}

// A spin repeats the same turn lap after lap from an unchanged start_angle. It does not end by
// itself: the running flag is cleared here just for a duration of 0, which could not be divided
// by.
void step_spin(Layer& L, int axis, uint32_t now) {
    TurnAxis& t = L.motion.spin[size_t(axis)];
    if (t.duration == 0) {
        t.flags.running = false;
        return;
    }
    bool shrinks = L.motion.turn_shrinks[size_t(axis)];
    uint32_t elapsed = now - t.start_time;
    uint32_t e = elapsed;
    if (elapsed >= t.duration) {
        // The start moves on by one duration, not to the present time, so the time past the end of
        // a lap is kept. With a duration of 1000 and an elapsed time of 1030, the new lap is
        // already 30 old and e is 30.
        t.start_time += t.duration;
        e = elapsed - t.duration;
    }
    angle_of(L.p3d, axis) = turned(t.start_angle, t.amount * e / t.duration, shrinks);
}

// ---- zoom -----------------------------------------------------------------

void step_zoom(Layer& L, uint32_t now) {
    // The zoom is linear in the size shown, not in the depth. Each step interpolates the size and
    // divides size_constant by it: from 640 to 1280 with a constant of 640000, half the time gives
    // a size of 960 and a depth of 666, while the end depth is 500.
    ZoomMotion& z = L.motion.zoom;
    uint32_t elapsed = now - z.start_time;
    int64_t delta = z.duration ? int64_t(uint64_t(z.distance) * elapsed / z.duration) : int64_t(z.distance);
    int64_t s = z.increasing ? int64_t(z.start_size) + delta : int64_t(z.start_size) - delta;
    bool short_of = z.increasing ? s < int64_t(z.target_size) : s > int64_t(z.target_size);
    if (short_of && elapsed < z.duration && s > 0) {
        L.p3d.depth = int32_t(z.size_constant / s);
        return;
    }
    if (short_of && elapsed < z.duration) return;  // a size of 0 shows nothing to divide by
    // The end depth was worked out by set_zoom from the target size, so the plane lands on it
    // whatever the last interpolated size was.
    L.p3d.depth = z.end_depth;
    z.flags.running = false;
}

// Works from the start_size that set_zoom stored and does not read the depth again, unlike
// start_move_axis, which samples the plane when it starts.
void start_zoom(Layer& L, uint32_t now) {
    ZoomMotion& z = L.motion.zoom;
    z.increasing = z.start_size < z.target_size;
    z.distance = distance_between(z.target_size, z.start_size);
    z.start_time = now;
    z.flags.pending = false;
    z.flags.running = true;
}

// ---- paths ----------------------------------------------------------------

// The segment k with time[k] <= elapsed < time[k + 1], scanning from point 0.
template <typename Points>
int find_segment(const Points& points, int count, uint32_t elapsed) {
    // With times 0, 100 and 300, an elapsed time of 100 already belongs to segment 1. Where two
    // points share a time the scan passes the empty segment between them. The times must not
    // decrease, or the scan stops too early.
    int k = 0;
    while (k + 1 < count && points[size_t(k + 1)].time <= elapsed) ++k;
    // Callers first end the path when the last point's time is reached, so k stays below the last
    // point and point k + 1 exists for them.
    return k;
}

int32_t along(int32_t from, bool increasing, uint32_t distance, uint32_t e, uint32_t duration) {
    // Without a duration the whole distance counts as covered, which avoids a division by zero.
    uint32_t delta = duration ? distance * e / duration : distance;
    return increasing ? int32_t(int64_t(from) + delta) : int32_t(int64_t(from) - delta);
}

// Point 0 is filled with the view's present position when the path starts, so the first segment
// leads from wherever the view is then to the first given point. The segments can be derived only
// after that.
void start_view_path(Layer& L, uint32_t now) {
    ViewPath& p = L.motion.view_path;
    p.points[0] = {L.view_left, L.view_bottom, 0};
    for (int k = 0; k < p.count; ++k) {
        const ViewPathPoint &a = p.points[size_t(k)], &b = p.points[size_t(k + 1)];
        ViewPathSegment& s = p.segments[size_t(k)];
        s.increasing = {a.left < b.left, a.bottom < b.bottom};
        s.distance = {distance_between(a.left, b.left), distance_between(a.bottom, b.bottom)};
        // Times count from the start of the path, with point 0 at 0, so points at 100 and 300 give
        // durations of 100 and 200.
        s.duration = b.time - a.time;
    }
    p.start_time = now;
    p.flags.pending = false;
    p.flags.running = true;
}

// Puts the view on the last point exactly. It serves both the normal end in step_view_path and the
// early one in end_motions_at_once. A path of no points ends on point 0, where the view started.
void end_view_path(Layer& L) {
    ViewPath& p = L.motion.view_path;
    L.view_left = p.points[p.count].left;
    L.view_bottom = p.points[p.count].bottom;
    settle_view(L, 0);
    settle_view(L, 1);
    p.flags.running = false;
}

void step_view_path(Layer& L, uint32_t now) {
    ViewPath& p = L.motion.view_path;
    uint32_t elapsed = now - p.start_time;
    // This check has to come before the segment search, which needs a point after the elapsed
    // time. With no points given, the last one is point 0 with time 0, so the first step ends the
    // path.
    if (elapsed >= p.points[p.count].time) {
        end_view_path(L);
        return;
    }
    int k = find_segment(p.points, p.count + 1, elapsed);
    const ViewPathPoint &a = p.points[size_t(k)], &b = p.points[size_t(k + 1)];
    const ViewPathSegment& s = p.segments[size_t(k)];
    // Interpolation runs on the time inside the segment: at 150 on a segment from 100 to 300, e is
    // 50 of 200, a quarter of the distance.
    uint32_t e = elapsed - a.time;
    if (a.left != b.left) {
        L.view_left = along(a.left, s.increasing[0], s.distance[0], e, s.duration);
        settle_view(L, 0);
    }
    if (a.bottom != b.bottom) {
        L.view_bottom = along(a.bottom, s.increasing[1], s.distance[1], e, s.duration);
        settle_view(L, 1);
    }
}

// Like a view path it begins at the present state, here position, depth and angles. Requests give
// turns and not absolute angles, so the angle of each point can be known only now.
void start_key_path(Layer& L, uint32_t now) {
    KeyFramePath& p = L.motion.key_path;
    KeyFramePoint& first = p.points[0];
    first.x = L.p3d.x;
    first.y = L.p3d.y;
    first.depth = L.p3d.depth;
    first.angle = {uint32_t(L.p3d.rot_x), uint32_t(L.p3d.rot_y), uint32_t(L.p3d.rot_z)};
    first.time = 0;
    for (int k = 0; k < p.count; ++k) {
        const KeyFramePoint& a = p.points[size_t(k)];
        KeyFramePoint& b = p.points[size_t(k + 1)];
        KeyFrameSegment& s = p.segments[size_t(k)];
        const int32_t av[3] = {a.x, a.y, a.depth}, bv[3] = {b.x, b.y, b.depth};
        for (int c = 0; c < 3; ++c) {
            s.increasing[size_t(c)] = av[c] < bv[c];
            s.distance[size_t(c)] = distance_between(av[c], bv[c]);
            uint8_t dir = s.turn[size_t(c)];
            uint32_t amount = s.turn_amount[size_t(c)];
            // Each angle builds on that of the point before, so the points must be handled in
            // ascending order. A direction of 0 carries the angle over; turns of 9000 and then
            // 4000, both growing from 0, give 9000 and 13000.
            b.angle[size_t(c)] = dir == 0 ? a.angle[size_t(c)] : uint32_t(turned(a.angle[size_t(c)], amount, dir != 1));
        }
        s.duration = b.time - a.time;
    }
    p.start_time = now;
    p.flags.pending = false;
    p.flags.running = true;
}

// Writes all six values without interpolation, so a path that ends lands exactly on its last
// point, including the angles chained up in start_key_path.
void apply_key_point(Layer& L, const KeyFramePoint& pt) {
    L.p3d.x = pt.x;
    L.p3d.y = pt.y;
    L.p3d.depth = pt.depth;
    L.p3d.rot_x = int32_t(pt.angle[0]);
    L.p3d.rot_y = int32_t(pt.angle[1]);
    L.p3d.rot_z = int32_t(pt.angle[2]);
}

void step_key_path(Layer& L, uint32_t now) {
    KeyFramePath& p = L.motion.key_path;
    uint32_t elapsed = now - p.start_time;
    if (elapsed >= p.points[p.count].time) {
        apply_key_point(L, p.points[p.count]);
        p.flags.running = false;
        return;
    }
    int k = find_segment(p.points, p.count + 1, elapsed);
    const KeyFramePoint &a = p.points[size_t(k)], &b = p.points[size_t(k + 1)];
    const KeyFrameSegment& s = p.segments[size_t(k)];
    uint32_t e = elapsed - a.time;
    int32_t* value[3] = {&L.p3d.x, &L.p3d.y, &L.p3d.depth};
    const int32_t av[3] = {a.x, a.y, a.depth}, bv[3] = {b.x, b.y, b.depth};
    for (int c = 0; c < 3; ++c)
        if (av[c] != bv[c]) *value[c] = along(av[c], s.increasing[size_t(c)], s.distance[size_t(c)], e, s.duration);
    for (int c = 0; c < 3; ++c) {
        uint8_t dir = s.turn[size_t(c)];
        uint32_t amount = s.turn_amount[size_t(c)];
        if (dir == 0 || amount == 0) continue;
        // The turn is spread evenly over its segment and measured from the angle of the segment's
        // first point: an amount of 9000 halfway through turns by 4500.
        uint32_t by = s.duration ? amount * e / s.duration : amount;
        angle_of(L.p3d, c) = turned(a.angle[size_t(c)], by, dir != 1);
    }
}

}  // namespace

bool shake_offset(const ShakeAxis& a, uint32_t elapsed, int32_t& offset, uint32_t& sign) {
    // A shake without a duration ends on its first step: nothing may divide by it.
    if (a.duration == 0 || elapsed > a.duration) return false;
    // The division comes first, which gives a whole phase step per tick. Two cycles over 1000
    // ticks make 72000 / 1000 = 72, so an elapsed time of 125 gives a phase of 9000.
    uint32_t phase = (a.phase_total / a.duration) * elapsed;
    if (phase >= kFullTurn) phase %= kFullTurn;
    uint32_t i = phase;
    sign = 0;
    // The second half of a cycle reuses the table entries of the first and reports the difference
    // through sign, so the index stays at or below 18000. A phase of 27000 gives sign 1 and index
    // 9000.
    if (phase > kFullTurn / 2) {
        sign = 1;
        i = phase - kFullTurn / 2;
    }
    // The amplitude fades evenly to nothing: 100 is down to 75 after a quarter of the duration and
    // is 0 when the elapsed time equals it, which still counts as a step of the shake.
    uint32_t decayed = a.amplitude - a.amplitude * elapsed / a.duration;
    int64_t product = int64_t(decayed) * trig_tables().sine[i];
    offset = int32_t(product >> 16);  // floor division, the sign kept
    return true;
}

void set_scroll(GraphicsState& g, int layer, uint32_t x, uint32_t y, uint32_t duration, MotionStart start,
                uint32_t now) {
    Layer& L = g.layers[size_t(layer)];
    if (duration == 0) return;
    LayerMotion& m = L.motion;
    m.scroll[0].target = int32_t(x);
    // Requests count rows from the top while view_bottom counts from the bottom, hence the
    // reversal. For y = 0 the target is canvas_height - kScreenHeight, which puts view_top at the
    // canvas height.
    m.scroll[1].target = int32_t(int64_t(L.canvas_height) - int64_t(y) - kScreenHeight);
    m.scroll_duration = duration;
    for (int axis = 0; axis < 2; ++axis) {
        ScrollAxis& a = m.scroll[size_t(axis)];
        // An axis that is already in place needs no motion, and its earlier pending request must
        // go too, or it would start later for nothing.
        if (view_edge(L, axis) == a.target) {
            a.flags.pending = false;
            continue;
        }
        a.distance = distance_between(a.target, view_edge(L, axis));
        if (start == MotionStart::kPending) {
            a.flags.pending = true;
        } else {
            start_scroll_axis(L, axis, now);
            mark_effect_running(g, layer);
        }
    }
}

void set_shake(GraphicsState& g, int layer, const std::array<ShakeRequest, 2>& axes, MotionStart start,
               uint32_t now) {
    LayerMotion& m = g.layers[size_t(layer)].motion;
    for (int axis = 0; axis < 2; ++axis) {
        const ShakeRequest& r = axes[size_t(axis)];
        ShakeAxis& a = m.shake[size_t(axis)];
        if (!r.any()) {
            // An immediate request that leaves an axis out ends the shake of that axis and
            // restores its bases; a pending request leaves such an axis alone.
            if (start == MotionStart::kNow) reset_view_shake_axis(g, layer, axis);
            continue;
        }
        store_shake(a, r);
        if (start == MotionStart::kPending) {
            a.flags.pending = true;
        } else {
            start_view_shake_axis(g, layer, axis, now);
            mark_effect_running(g, layer);
        }
    }
}

bool set_view_path(GraphicsState& g, int layer, const ViewPathInput* points, int count, MotionStart start,
                   uint32_t now) {
    // Point 0 is reserved for the start position, so at most kPathPoints - 1 points are accepted.
    // The check precedes all writes, so a refused path leaves the stored one unchanged.
    if (count < 0 || count >= kPathPoints) return false;
    Layer& L = g.layers[size_t(layer)];
    ViewPath& p = L.motion.view_path;
    g.path_written[size_t(layer)] = 1;
    p.count = uint8_t(count);
    for (int i = 0; i < count; ++i)
        p.points[size_t(i + 1)] = {int32_t(points[i].left), int32_t(points[i].bottom), points[i].time};
    if (start == MotionStart::kPending) {
        p.flags.pending = true;
    } else {
        start_view_path(L, now);
        mark_effect_running(g, layer);
    }
    return true;
}

void set_move3d(GraphicsState& g, int layer, const std::array<uint32_t, 3>& target,
                const std::array<uint32_t, 3>& duration, MotionStart start, uint32_t now) {
    Layer& L = g.layers[size_t(layer)];
    // Requests place the plane's top left corner, whereas the stored position is that of its
    // centre line with y pointing up. For a plane of 640 by 480, a target of 0, 0 becomes x = -320
    // and y = 240; the depth is taken as given.
    const int32_t goal[3] = {int32_t(int64_t(int32_t(target[0])) - half(L.p3d.plane_width)),
                             int32_t(int64_t(half(L.p3d.plane_height)) - int32_t(target[1])), int32_t(target[2])};
    for (int axis = 0; axis < 3; ++axis) {
        MoveAxis& m = L.motion.move[size_t(axis)];
        // An axis without a duration, or already at its goal, is passed over with its flags
        // unchanged, so a move of it that already runs or waits is kept.
        if (duration[size_t(axis)] == 0 || goal[axis] == plane_value(L.p3d, axis)) continue;
        m.target = goal[axis];
        m.duration = duration[size_t(axis)];
        if (start == MotionStart::kPending) {
            m.flags.pending = true;
        } else {
            start_move_axis(L, axis, now);
            mark_effect_running(g, layer);
        }
    }
}

void set_rotation(GraphicsState& g, int layer, const std::array<TurnRequest, 3>& axes, MotionStart start,
                  uint32_t now) {
    Layer& L = g.layers[size_t(layer)];
    store_turns(L, L.motion.rotate, axes, start, now);
    if (start == MotionStart::kNow) mark_effect_running(g, layer);
}

void set_spin(GraphicsState& g, int layer, const std::array<TurnRequest, 3>& axes, MotionStart start,
              uint32_t now) {
    Layer& L = g.layers[size_t(layer)];
    store_turns(L, L.motion.spin, axes, start, now);
    if (start == MotionStart::kNow) mark_effect_running(g, layer);
}

// Only leaves a mark when a spin runs; start_pending_motions acts on it and clears it, so nothing
// changes before that call.
void end_rotations_at_commit(GraphicsState& g, int layer) {
    LayerMotion& m = g.layers[size_t(layer)].motion;
    for (const TurnAxis& s : m.spin)
        if (s.flags.running) m.spin_stop_pending = true;
}

void end_rotations_now(GraphicsState& g, int layer) {
    LayerMotion& m = g.layers[size_t(layer)].motion;
    for (int k = 0; k < 3; ++k)
        if (m.spin[size_t(k)].flags.running) m.rotate[size_t(k)].flags.running = false;
}

void set_zoom(GraphicsState& g, int layer, uint32_t size, uint32_t duration, bool by_height, MotionStart start,
              uint32_t now) {
    Layer& L = g.layers[size_t(layer)];
    const ImageSlot& front = g.slots[size_t(shown_front_slot(g, layer))];
    // Both the depth and the target size are divisors.
    if (L.p3d.depth <= 0 || size == 0 || duration == 0) return;
    int64_t half_frame = int64_t((by_height ? front.frame_height : front.frame_width) / 2);
    ZoomMotion& z = L.motion.zoom;
    // The size shown is in inverse proportion to the depth. With a frame width of 640 and a
    // default depth of 1000, a depth of 1000 gives 640 and a depth of 500 gives 1280.
    int64_t s0 = 2 * ((half_frame * L.p3d.default_depth) / L.p3d.depth);
    // No zoom is stored when the size is already right or the present size does not fit the
    // unsigned start_size; an earlier zoom then stays as it was.
    if (s0 == int64_t(size) || s0 < 0 || s0 > int64_t(UINT32_MAX)) return;
    z.size_constant = 2 * half_frame * L.p3d.default_depth;
    z.start_size = uint32_t(s0);
    z.target_size = size;
    z.duration = duration;
    // This is the depth at which the target size shows: a constant of 640000 and a size of 1280
    // give 500. It is fixed now so that the end does not depend on the steps.
    z.end_depth = int32_t(z.size_constant / int64_t(size));
    if (start == MotionStart::kPending) {
        z.flags.pending = true;
    } else {
        start_zoom(L, now);
        mark_effect_running(g, layer);
    }
}

void set_shake3d(GraphicsState& g, int layer, const std::array<ShakeRequest, 3>& axes, MotionStart start,
                 uint32_t now) {
    LayerMotion& m = g.layers[size_t(layer)].motion;
    for (int axis = 0; axis < 3; ++axis) {
        const ShakeRequest& r = axes[size_t(axis)];
        // An axis left out keeps its present shake, even on an immediate start, which differs from
        // set_shake.
        if (!r.any()) continue;
        ShakeAxis& a = m.shake3d[size_t(axis)];
        store_shake(a, r);
        if (start == MotionStart::kPending) {
            a.flags.pending = true;
        } else {
            start_shake3d_axis(a, now);
            mark_effect_running(g, layer);
        }
    }
}

bool set_key_path(GraphicsState& g, int layer, const KeyFrameInput* points, int count, MotionStart start,
                  uint32_t now) {
    if (count < 0 || count >= kPathPoints) return false;
    Layer& L = g.layers[size_t(layer)];
    KeyFramePath& p = L.motion.key_path;
    g.path_written[size_t(layer)] = 1;
    p.count = uint8_t(count);
    for (int i = 0; i < count; ++i) {
        const KeyFrameInput& in = points[i];
        KeyFramePoint& pt = p.points[size_t(i + 1)];
        pt.x = int32_t(int64_t(int32_t(in.x)) - half(L.p3d.plane_width));
        pt.y = int32_t(int64_t(half(L.p3d.plane_height)) - int32_t(in.y));
        pt.depth = int32_t(in.depth);
        pt.time = in.time;
        // Segment i leads from point i to point i + 1, so the turn given with a point is carried
        // out on the way to it.
        KeyFrameSegment& s = p.segments[size_t(i)];
        for (int c = 0; c < 3; ++c) {
            s.turn[size_t(c)] = in.turn[size_t(c)].direction;
            s.turn_amount[size_t(c)] = in.turn[size_t(c)].amount;
        }
    }
    if (start == MotionStart::kPending) {
        p.flags.pending = true;
    } else {
        start_key_path(L, now);
        mark_effect_running(g, layer);
    }
    return true;
}

void start_pending_motions(GraphicsState& g, int layer, bool visible, uint32_t now) {
    Layer& L = g.layers[size_t(layer)];
    LayerMotion& m = L.motion;
    // Stopping has to come before the pending motions are started, or a rotation started by this
    // very call would be cleared again.
    if (m.spin_stop_pending) {
        for (TurnAxis& r : m.rotate) r.flags.running = false;
        m.spin_stop_pending = false;
    }
    bool started = false;
    // The pending mark is used up even when the layer is not visible, so the request is dropped
    // and does not start when the layer is shown later.
    auto take = [&](MotionFlags& f) {
        if (!f.pending) return false;
        f.pending = false;
        if (!visible) return false;
        started = true;
        return true;
    };
    // All motions begin with the same time and no step runs in between, so those that start
    // together stay in step with each other.
    for (int axis = 0; axis < 2; ++axis)
        if (take(m.scroll[size_t(axis)].flags)) start_scroll_axis(L, axis, now);
    for (int axis = 0; axis < 2; ++axis)
        if (take(m.shake[size_t(axis)].flags)) start_view_shake_axis(g, layer, axis, now);
    for (int axis = 0; axis < 3; ++axis)
        if (take(m.move[size_t(axis)].flags)) start_move_axis(L, axis, now);
    for (int axis = 0; axis < 3; ++axis)
        if (take(m.rotate[size_t(axis)].flags)) start_turn(L, m.rotate[size_t(axis)], axis, now);
    for (int axis = 0; axis < 3; ++axis)
        if (take(m.spin[size_t(axis)].flags)) start_turn(L, m.spin[size_t(axis)], axis, now);
    if (take(m.zoom.flags)) start_zoom(L, now);
    for (ShakeAxis& a : m.shake3d)
        if (take(a.flags)) start_shake3d_axis(a, now);
    if (take(m.key_path.flags)) start_key_path(L, now);
    if (take(m.view_path.flags)) start_view_path(L, now);
    if (started) mark_effect_running(g, layer);
}

// The order matters where several motions write the same value, since the later one wins: a zoom
// overrides the depth of a move, a spin the angle of a rotation, and the paths come last.
void step_layer_motion(GraphicsState& g, int layer, uint32_t now) {
    Layer& L = g.layers[size_t(layer)];
    LayerMotion& m = L.motion;
    for (int axis = 0; axis < 2; ++axis)
        if (m.scroll[size_t(axis)].flags.running) step_scroll_axis(L, axis, now);
    for (int axis = 0; axis < 2; ++axis)
        if (m.shake[size_t(axis)].flags.running) step_shake_axis(m.shake[size_t(axis)], now);
    // Needs the offset of this step, so it follows the shake loop. A shake that has just ended is
    // no longer running and leaves the complement as it was.
    if (m.shake[1].flags.running) m.shake_complement = wrap_sub(kScreenHeight, m.shake[1].offset);
    for (int axis = 0; axis < 3; ++axis)
        if (m.move[size_t(axis)].flags.running) step_move_axis(L, axis, now);
    if (m.zoom.flags.running) step_zoom(L, now);
    for (int axis = 0; axis < 3; ++axis)
        if (m.rotate[size_t(axis)].flags.running) step_rotation(L, axis, now);
    for (int axis = 0; axis < 3; ++axis)
        if (m.spin[size_t(axis)].flags.running) step_spin(L, axis, now);
    for (ShakeAxis& a : m.shake3d)
        if (a.flags.running) step_shake_axis(a, now);
    if (m.key_path.flags.running) step_key_path(L, now);
    if (m.view_path.flags.running) step_view_path(L, now);
}

// Jumps each running motion that has a goal to its end value and keeps the order of
// step_layer_motion, so the same motion wins where two share a value. Shakes have no goal and
// merely stop. Pending requests are not touched.
void end_motions_at_once(GraphicsState& g, int layer) {
    Layer& L = g.layers[size_t(layer)];
    LayerMotion& m = L.motion;
    for (int axis = 0; axis < 2; ++axis) {
        ScrollAxis& a = m.scroll[size_t(axis)];
        if (!a.flags.running) continue;
        view_edge(L, axis) = a.target;
        settle_view(L, axis);
        a.flags.running = false;
    }
    for (ShakeAxis& a : m.shake) a.flags.running = false;
    for (int axis = 0; axis < 3; ++axis) {
        MoveAxis& a = m.move[size_t(axis)];
        if (!a.flags.running) continue;
        plane_value(L.p3d, axis) = a.target;
        a.flags.running = false;
    }
    for (auto* turns : {&m.rotate, &m.spin})
        for (int axis = 0; axis < 3; ++axis) {
            TurnAxis& t = (*turns)[size_t(axis)];
            if (!t.flags.running) continue;
            // A spin is set to the end of one lap, since it has no other end; coming after the
            // rotation, it decides the angle when both run.
            angle_of(L.p3d, axis) = turned(t.start_angle, t.amount, m.turn_shrinks[size_t(axis)]);
            t.flags.running = false;
        }
    if (m.zoom.flags.running) {
        L.p3d.depth = m.zoom.end_depth;
        m.zoom.flags.running = false;
    }
    for (ShakeAxis& a : m.shake3d) a.flags.running = false;
    if (m.key_path.flags.running) {
        apply_key_point(L, m.key_path.points[m.key_path.count]);
        m.key_path.flags.running = false;
    }
    if (m.view_path.flags.running) end_view_path(L);
}

// Resets the flags, pending requests included, without a last step, so the view stays where it is
// instead of jumping to its target as in end_motions_at_once.
void stop_view_motions(Layer& L) {
    for (auto& a : L.motion.scroll) a.flags = {};
    for (auto& a : L.motion.shake) a.flags = {};
}

void stop_plane_motions(Layer& L) {
    LayerMotion& m = L.motion;
    for (auto& a : m.move) a.flags = {};
    for (auto& a : m.rotate) a.flags = {};
    for (auto& a : m.spin) a.flags = {};
    m.zoom.flags = {};
    for (auto& a : m.shake3d) a.flags = {};
    m.view_path.flags = {};
}

// Prefers the front slot. The back slot is returned only when the front is not on show and the
// back is on show and in a transition; a slot counts as on show through its own flag or through a
// shown animation that uses it.
int shown_front_slot(const GraphicsState& g, int layer) {
    int f = front_slot(g, layer), b = back_slot(g, layer);
    const FrameAnimation& a = g.layers[size_t(layer)].anim;
    auto on_show = [&](int s) { return g.slots[size_t(s)].shown || (a.shown && a.slot == uint32_t(s)); };
    if (!on_show(f) && on_show(b) && g.slots[size_t(b)].in_transition) return b;
    return f;
}

namespace {

bool any_running(const LayerMotion& m, bool spins) {
    for (const auto& a : m.scroll)
        if (a.flags.running) return true;
    for (const auto& a : m.shake)
        if (a.flags.running) return true;
    for (const auto& a : m.move)
        if (a.flags.running) return true;
    for (const TurnAxis& t : m.rotate)
        if (t.flags.running) return true;
    if (spins)
        for (const TurnAxis& t : m.spin)
            if (t.flags.running) return true;
    for (const auto& a : m.shake3d)
        if (a.flags.running) return true;
    return m.zoom.flags.running || m.key_path.flags.running || m.view_path.flags.running;
}

}  // namespace

// Spins are left out because they repeat without an end, so waiting for one to finish would not
// end either.
bool motion_blocks(const LayerMotion& m) { return any_running(m, false); }

bool motion_running(const LayerMotion& m) { return any_running(m, true); }

}  // namespace q
