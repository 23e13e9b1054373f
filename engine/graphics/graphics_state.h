// Graphics state: the frame buffer, the scene snapshot, the coverage plane, the
// 257 layers with their 514 image slots, the frame's level values, the loader
// contexts and requests, and the cut pieces of the system image.
#pragma once
#include <array>
#include <cstring>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/screen_size.h"
#include "engine/graphics/grow_buffer.h"
#include "engine/graphics/row_ops.h"

namespace q {

constexpr int kLayerCount = 257;
constexpr int kSceneLayerCount = 128;  // layers 0-127
constexpr int kFirstOverlayLayer = 128;  // layers 128-255
constexpr int kSystemLayer = 256;
constexpr int kSlotCount = 2 * kLayerCount;
constexpr int kMaskNameSize = 9;

// One image slot (layer L owns slots 2L and 2L + 1).
struct ImageSlot {
    bool shown = false;
    bool has_alpha = false;
    GrowBuffer buffer;            // owned pixels: allocated flag and capacity are the buffer's
    uint32_t* pixels = nullptr;   // first pixel: the buffer, or a frame of an animation block
    uint32_t frame_width = 0, frame_height = 0;
    uint32_t base_x = 0, base_y = 0;     // requested position, canvas coordinates, y top-down
    uint32_t offset_x = 0, offset_y = 0; // stored rectangle inside its frame; y from the bottom
    uint32_t width = 0, height = 0;      // stored rectangle; row pitch width x 4 bytes
    bool outgoing = false;
    bool swap_at_end = false;
    bool draw_enable = false;
    bool in_transition = false;
    int32_t canvas_x = 0;         // base x + offset x
    int32_t canvas_row = 0;       // bottom-up canvas row of the picture's bottom row
    int32_t shaken_x = 0, shaken_row = 0;
    // Pivot of the 3D card: set by the pivot command, cleared when a picture is
    // installed (the card then turns about the picture's centre).
    bool pivot_set = false;
    int32_t pivot_x = 0, pivot_y = 0;   // frame point, y counted from the frame's bottom
    int32_t centre_k = 319;             // screen column of the pivot at rest, before the margin term
};

// Transition state of a layer.
struct LayerTransition {
    uint8_t active_mode = 0;      // 0-4
    uint8_t softness = 0;
    uint32_t duration = 0;
    uint8_t pending_mode = 0;
    uint8_t pending_softness = 0;
    bool outgoing_only = false;   // pending shape: the front slot alone takes part
    bool swap_at_end = false;     // pending shape: flip the selector at the end instead of hiding
    uint32_t pending_duration = 0;
    uint32_t front_selector = 0;  // front = 2L + selector
    bool pending = false;         // a transition waits for the commit
    bool recompose = false;
    uint32_t start_time = 0;
    bool start_after_mask = false;  // an immediate mask transition waits for its mask load
    std::array<char, kMaskNameSize> mask_name{};
    bool mask_loaded = false;
    std::unique_ptr<uint8_t[]> mask_plane;  // 640x480 bytes, bottom-up, allocated on first load
};

// A rectangle of the screen the layer is limited to.
struct ScreenWindow {
    bool enabled = false;
    int32_t x = 0;
    int32_t top_row = 0;          // bottom-up row of the top edge: kScreenHeight - y
    int32_t width = 0, height = 0;
};

// Running and pending flags of one motion; the motion code keeps its own
// parameters beside them.
struct MotionFlags {
    bool running = false;
    bool pending = false;
};

struct ScrollAxis {
    int32_t target = 0, start = 0;
    uint32_t distance = 0, start_time = 0;
    MotionFlags flags;
};

struct ShakeAxis {
    uint32_t amplitude = 0, phase_total = 0, duration = 0, start_time = 0;
    int32_t base_low = 0, base_high = 0, offset = 0;
    uint32_t sign = 0;
    MotionFlags flags;
};

// A 3D move of one axis (x, y or depth).
struct MoveAxis {
    int32_t target = 0, start = 0;
    uint32_t distance = 0;
    bool increasing = false;
    uint32_t duration = 0, start_time = 0;
    MotionFlags flags;
};

// A rotation or a spin of one axis: amount over duration (a spin: per period).
struct TurnAxis {
    uint32_t amount = 0, duration = 0, start_angle = 0, start_time = 0;
    MotionFlags flags;
};

struct ZoomMotion {
    uint32_t target_size = 0, start_size = 0;
    int64_t size_constant = 0;  // 2 x half the frame size x default depth
    int32_t end_depth = 0;
    uint32_t distance = 0;
    bool increasing = false;
    uint32_t duration = 0, start_time = 0;
    MotionFlags flags;
};

constexpr int kPathPoints = 128;  // point 0 and at most 127 more

struct KeyFramePoint {
    int32_t x = 0, y = 0, depth = 0;
    std::array<uint32_t, 3> angle{};
    uint32_t time = 0;
};

// Segment k runs from point k to point k + 1.
struct KeyFrameSegment {
    std::array<bool, 3> increasing{};      // x, y, depth
    std::array<uint32_t, 3> distance{};
    std::array<uint8_t, 3> turn{};         // 0 none, 1 the angle grows, other values it shrinks
    std::array<uint32_t, 3> turn_amount{};
    uint32_t duration = 0;
};

struct KeyFramePath {
    uint8_t count = 0;                     // the last point's index
    std::array<KeyFramePoint, kPathPoints> points{};
    std::array<KeyFrameSegment, kPathPoints> segments{};
    uint32_t start_time = 0;
    MotionFlags flags;
};

struct ViewPathPoint {
    int32_t left = 0, bottom = 0;
    uint32_t time = 0;
};

struct ViewPathSegment {
    std::array<bool, 2> increasing{};
    std::array<uint32_t, 2> distance{};
    uint32_t duration = 0;
};

struct ViewPath {
    uint8_t count = 0;
    std::array<ViewPathPoint, kPathPoints> points{};
    std::array<ViewPathSegment, kPathPoints> segments{};
    uint32_t start_time = 0;
    MotionFlags flags;
};

// Layer motion: 2D scroll and shake per axis (x, y), the 3D motions per axis
// (x, y, depth or x, y, z) and the two paths.
struct LayerMotion {
    std::array<ScrollAxis, 2> scroll{};
    uint32_t scroll_duration = 0;
    std::array<ShakeAxis, 2> shake{};
    int32_t shake_complement = 0;  // kScreenHeight - vertical offset
    std::array<MoveAxis, 3> move{};
    std::array<TurnAxis, 3> rotate{}, spin{};
    std::array<bool, 3> turn_shrinks{};     // shared by the rotation and the spin of an axis
    std::array<ShakeAxis, 3> shake3d{};
    ZoomMotion zoom;
    KeyFramePath key_path;
    ViewPath view_path;
    bool spin_stop_pending = false;
};

constexpr int kAnimationFrames = 128;
constexpr int kAnimationSteps = 127;           // the end marker takes the last entry
constexpr uint32_t kStepEndMarker = 0xFFFFFFFFu;

struct FrameAnimation {
    bool running = false;
    bool pending = false;         // play once at the next commit
    bool loop_pending = false;    // play looped at the next commit
    bool shown = false;
    bool looped = false;
    uint32_t slot = 0;            // the slot it draws into
    GrowBuffer block;             // frames one after another: 16-byte header, then pixels
    uint32_t frame_count = 0;
    std::array<uint32_t, kAnimationFrames> frame_offset{};  // entry i's start in the block
    std::array<uint32_t, kAnimationFrames> frame_size{};    // entry i's bytes
    uint32_t step_count = 0;
    std::array<uint16_t, kAnimationSteps + 1> step_frame{};
    std::array<uint32_t, kAnimationSteps + 1> step_end{};   // closed by kStepEndMarker
    uint32_t current_step = 0;
    uint32_t start_time = 0;
    std::vector<uint8_t> file;    // grow-only file buffer of the frame loads
};

struct Placement3D {
    uint8_t interlace = 0;        // 0 all rows, 1 even, 2 odd
    uint32_t plane_width = 0, plane_height = 0;
    uint32_t distance = 0;        // focal length term
    int32_t default_depth = 0;
    int32_t x = 0, y = 0, depth = 0;
    int32_t rot_x = 0, rot_y = 0, rot_z = 0;  // hundredths of a degree
    uint32_t reserved = 0;        // the fifth operand of the plane commands; kept, not used
};

struct Layer {
    // Canvas and view (rows counted from the canvas bottom).
    bool in_use = false;
    uint32_t canvas_width = 0, canvas_height = 0;
    int32_t view_left = 0, view_bottom = 0, view_right = 0, view_top = 0;
    LayerTransition tr;
    ScreenWindow window;
    LayerMotion motion;
    FrameAnimation anim;
    Placement3D p3d;
};

constexpr int kSnowSystems = 3;
constexpr int kSnowParticles = 1000;

struct SnowParticle {
    uint32_t step = 0;            // position in the sway arc, 0-89
    uint32_t base_x = 0;          // field x at the start of the arc
    uint32_t base_height = 0;     // field height at the start of the arc (larger = higher)
    int32_t screen_x = 0, screen_row = 0;
    uint32_t fall_speed = 0, sway = 0;
    bool alive = false, visible = false;
    uint32_t sway_side = 0;
};

struct SnowSystem {
    uint32_t field_size = 0;
    uint32_t extent_x = 0, extent_y = 0;   // screen width and height plus the flake's
    uint32_t field_centre = 0;
    uint32_t rotation_offset = 0;
    uint32_t field_view_x = 0, field_view_y = 0;
    uint16_t layer = 0;
    uint16_t density = 0;
    uint32_t first_particle = 0;           // its particles in the shared table
    uint32_t particle_count = 0;
    uint16_t speed_min = 0, speed_max = 0, sway_min = 0, sway_max = 0;
    int32_t wind = 0;                      // hundredths of a degree
    LayerTransition tr;                    // mode, softness, durations, start, mask
    bool needs_draw = false;
    bool reseed = false;
    bool fading_out = false;
    bool enabled = false;
    bool pending_fade_out = false;
    uint32_t last_step = 0;
    uint32_t interval = 0;
    bool flake_loaded = false;
    ImageSlot flake;                       // the decoded flake picture
    uint32_t margin_x = 0, margin_y = 0;   // 2 x flake width, 2 x flake height
};

struct SnowState {
    std::array<SnowSystem, kSnowSystems> systems{};
    std::array<SnowParticle, kSnowParticles> particles{};
    uint32_t random_state = 1;             // the 15-bit generator
    int32_t loaded_set = -1;               // the snow set last loaded
    bool capped = false;                   // the last set asked for more particles than the table holds
};

// The frame's level values, set by the level routine before a layer's first slot.
struct FrameLevel {
    uint32_t level = 0;           // modes 1-3
    uint32_t c = 0;               // mode 4: elapsed x range / duration
    int32_t b = 0, a = 0;         // mode 4: 256 - c, f + 256 - c
    uint32_t s = 0;               // mode 4: 256 / f
    uint32_t f = 0;
    uint32_t range = 0;
};

// A decoder context with its own grow-only file buffer. Context 0 serves the game
// thread (system image, DISP_LoadMcg, DISP_LoadMsk); 1 and 2 the main thread for
// the first and second script context; 3 the snow loaders.
struct LoaderContext {
    std::vector<uint8_t> file;
    std::vector<uint8_t> planes;  // work space of the run-length decoder
};

enum LoadRequestIndex : int {
    kRequestPicture1 = 0,
    kRequestMask1,
    kRequestPicture2,
    kRequestMask2,
    kRequestSnowPictures,
    kRequestSnowMask,
    kRequestCommit1,
    kRequestCommit2,
    kLoadRequestCount,
};

struct LoadRequest {
    bool posted = false;
    bool active = false;
    bool busy = false;
    std::string path;             // full native path, prepared by the poster
    int32_t layer = 0;
    int32_t slot = 0;
    int32_t transition = 0;
    bool start_at_once = false;   // picture loads of 0x62 / 0x63: commit when loaded
};

// A piece cut out of the system image: a bottom-up bitmap of its own.
struct Piece {
    std::vector<uint32_t> pixels;
    int32_t width = 0, height = 0;
    bool present() const { return width > 0 && height > 0; }
};

struct WindowBox {
    int32_t left = 0, right = 0, top = 0, bottom = 0;
    int32_t slide_x = 0, slide_y = 0;  // room to slide horizontally and vertically
};

struct SystemImage {
    std::array<Piece, 4> frame{};   // frame pieces 1-4
    std::array<Piece, 5> panel{};   // panel pieces 5-9
    Piece wait_cursor;              // 8 cells of glyph size side by side
    std::array<Piece, 3> bar_a{}, bar_b{};  // left, middle, right
    bool frame1_present = false;
    WindowBox box;
    uint32_t loads = 0;             // how many times it was loaded
};

struct GraphicsState {
    // Bottom-up 640x480 pixels (0xAARRGGBB); allocated once at initialisation.
    std::vector<uint32_t> frame;
    std::vector<uint32_t> snapshot;
    bool snapshot_valid = false;
    bool full_redraw = true;     // the next present composes the whole frame again
    bool snapshot_armed = false;
    // The frame buffer was written beyond the message window's drawing since
    // the last present (take_frame_rewritten).
    bool frame_rewritten = true;
    // Coverage plane and row array of the perspective renderers.
    std::vector<uint8_t> coverage;
    std::vector<uint8_t> coverage_rows;

    std::array<Layer, kLayerCount> layers{};
    // Layers whose effects may be running: set wherever a transition, motion or
    // frame animation starts (mark_effect_running), cleared by the busy scan once
    // it finds the layer idle. The scan, which runs every tick, then reads one
    // byte per layer instead of each whole record.
    mutable std::array<uint8_t, kLayerCount> effect_hint{};
    // Layers that may be live (a slot in a transition, a recompose asked for, an
    // effect started): set wherever one of those begins (mark_layer_live),
    // cleared by the live scan once it finds the layer still. The present
    // decision's scan, every tick, then skips still layers by one byte each.
    mutable std::array<uint8_t, kLayerCount> live_hint{};
    // How many bytes of each hint array are set: a tick with none reads neither array.
    mutable uint32_t effect_hints_set = 0;
    mutable uint32_t live_hints_set = 0;
    // Layers whose key-frame or view path tables were written (set_key_path,
    // set_view_path, the only writers of those tables): an engine reset reads
    // the 12 KiB of tables of these layers only.
    std::array<uint8_t, kLayerCount> path_written{};
    std::array<ImageSlot, kSlotCount> slots{};
    int32_t current_layer = 0;
    int32_t current_slot = 0;
    FrameLevel level;

    // Composition bookkeeping.
    uint32_t scene_composed = 0;       // compositions of the scene pass so far
    uint32_t scene_settled = 0;        // the value of scene_composed at the last settle_scene
    uint32_t overlay_still_passes = 0; // overlay passes since the overlays went still
    bool system_layer_active = false;  // draw layer 256 (context switches, loading a game)

    SnowState snow;

    std::array<LoaderContext, 4> loaders{};
    std::array<LoadRequest, kLoadRequestCount> requests{};
    SystemImage system_image;

    RowOps ops = best_row_ops();
    std::array<uint8_t, kScreenWidth> zero_mask_row{};  // stands in for a mask not loaded yet
};

// The first layer of first..last whose hint byte is set, or last + 1: eight
// still layers are passed over with one read.
inline int next_marked(const std::array<uint8_t, kLayerCount>& hints, int first, int last) {
    int i = first;
    while (i <= last && (i & 7)) {
        if (hints[size_t(i)]) return i;
        ++i;
    }
    for (; i + 7 <= last; i += 8) {
        uint64_t word;
        std::memcpy(&word, hints.data() + i, sizeof word);
        if (word) break;
    }
    for (; i <= last; ++i)
        if (hints[size_t(i)]) return i;
    return last + 1;
}

// Every start of a slot's transition or a recompose of a layer calls this.
inline void mark_layer_live(GraphicsState& g, int layer) {
    uint8_t& hint = g.live_hint[size_t(layer)];
    g.live_hints_set += hint ^ 1u;
    hint = 1;
}

// Every start of a transition, motion or frame animation on a layer calls this.
inline void mark_effect_running(GraphicsState& g, int layer) {
    uint8_t& hint = g.effect_hint[size_t(layer)];
    g.effect_hints_set += hint ^ 1u;
    hint = 1;
    mark_layer_live(g, layer);
}

// The scans call these when they find a marked layer idle or still.
inline void clear_effect_hint(const GraphicsState& g, int layer) {
    g.effect_hint[size_t(layer)] = 0;
    --g.effect_hints_set;
}
inline void clear_live_hint(const GraphicsState& g, int layer) {
    g.live_hint[size_t(layer)] = 0;
    --g.live_hints_set;
}

}  // namespace q
