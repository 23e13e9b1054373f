// Layer motion: the view's scroll, shake and way-point path, and the 3D plane's
// move, rotation, spin, zoom, shake and key-frame path. Each motion is stored by
// its command (pending, or started at once), started by the layer's commit,
// advanced by one step per composition and ended by its own time, by another
// command or at once when the layer is prepared for a new picture.
#pragma once
#include <array>
#include <cstdint>

#include "engine/graphics/graphics_state.h"

namespace q {

enum class MotionStart : uint8_t {
    kPending,  // starts at the layer's next commit
    kNow,      // starts at once, with `now` as its start time
};

// Scroll of the view to top-down view position (x, y) over `duration` ms.
void set_scroll(GraphicsState& g, int layer, uint32_t x, uint32_t y, uint32_t duration, MotionStart start,
                uint32_t now);

struct ShakeRequest {
    uint32_t amplitude = 0, cycles = 0, duration = 0;
    bool any() const { return amplitude || cycles || duration; }
};

// Shake of the view, per axis x and y.
void set_shake(GraphicsState& g, int layer, const std::array<ShakeRequest, 2>& axes, MotionStart start,
               uint32_t now);

struct ViewPathInput {
    uint32_t left = 0, bottom = 0, time = 0;
};

// Way-points of the view's left edge and bottom row (counted from the canvas
// bottom). At most 127 points; false (nothing stored) for more.
bool set_view_path(GraphicsState& g, int layer, const ViewPathInput* points, int count, MotionStart start,
                   uint32_t now);

// 3D move to plane point (x, y) and depth, each axis with its own duration.
void set_move3d(GraphicsState& g, int layer, const std::array<uint32_t, 3>& target,
                const std::array<uint32_t, 3>& duration, MotionStart start, uint32_t now);

struct TurnRequest {
    uint8_t direction = 0;  // 0 leave the axis alone, 1 the angle grows, other values it shrinks
    uint32_t amount = 0;    // hundredths of a degree
    uint32_t duration = 0;  // a spin's period
};

// Rotation by an amount over a duration, or a spin that sweeps the amount every period.
void set_rotation(GraphicsState& g, int layer, const std::array<TurnRequest, 3>& axes, MotionStart start,
                  uint32_t now);
void set_spin(GraphicsState& g, int layer, const std::array<TurnRequest, 3>& axes, MotionStart start,
              uint32_t now);

// 0x8A: when a spin runs, the next commit ends the running rotations. 0x8B: the
// rotation of each spinning axis ends now.
void end_rotations_at_commit(GraphicsState& g, int layer);
void end_rotations_now(GraphicsState& g, int layer);

// Zoom so that the front picture's frame width (or height) shows as `size` pixels.
void set_zoom(GraphicsState& g, int layer, uint32_t size, uint32_t duration, bool by_height, MotionStart start,
              uint32_t now);

// Shake of the 3D position, per axis x, y and depth.
void set_shake3d(GraphicsState& g, int layer, const std::array<ShakeRequest, 3>& axes, MotionStart start,
                 uint32_t now);

struct KeyFrameInput {
    uint32_t x = 0, y = 0, depth = 0;
    std::array<TurnRequest, 3> turn{};  // duration unused
    uint32_t time = 0;
};

// A key-frame path of at most 127 points; false (nothing stored) for more.
bool set_key_path(GraphicsState& g, int layer, const KeyFrameInput* points, int count, MotionStart start,
                  uint32_t now);

// The motion part of a commit: pending motions start now when the layer is
// visible and are dropped otherwise; a pending end of rotations applies either way.
void start_pending_motions(GraphicsState& g, int layer, bool visible, uint32_t now);

// One composition's steps of every running motion, in the fixed order.
void step_layer_motion(GraphicsState& g, int layer, uint32_t now);

// Every running motion jumps to its end state (preparation, completion).
void end_motions_at_once(GraphicsState& g, int layer);

// The canvas commands: scrolls and shakes stop. The plane commands: the 3D
// moves, rotations, spins, zoom, 3D shakes and the view path stop.
void stop_view_motions(Layer& L);
void stop_plane_motions(Layer& L);

// Any motion of the layer runs.
bool motion_running(const LayerMotion& m);

// A motion runs that a script waits for: every one but the spins, which never end.
bool motion_blocks(const LayerMotion& m);

// The slot whose picture is on show: the front slot, or the back slot while a
// replace that started on an empty front has not been completed yet.
int shown_front_slot(const GraphicsState& g, int layer);

// The shake's offset at `elapsed` ms: the worked step of both shakes. Returns
// false when the axis has ended (elapsed beyond its duration, or no duration).
bool shake_offset(const ShakeAxis& axis, uint32_t elapsed, int32_t& offset, uint32_t& sign);

}  // namespace q
