// Layer effects: the 3D plane (0x51, 0x52, 0x58, 0x59, 0x68), snow (0x79-0x7E),
// motion (0x80-0x97, 0x9E, 0x9F) and frame animation (0x98-0x9D). Like the other
// graphics commands they only change records; the next composition shows them.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "common/game_path.h"
#include "common/log.h"
#include "common/sjis.h"
#include "engine/graphics/frame_animation.h"
#include "engine/graphics/layer_motion.h"
#include "engine/graphics/layer_ops.h"
#include "engine/graphics/placement_3d.h"
#include "engine/graphics/snow.h"
#include "engine/graphics/picture_loaders.h"
#include "engine/graphics/snow_loaders.h"
#include "engine/script/command_groups.h"
#include "engine/script/effect_commands.h"
#include "engine/script/handler_helpers.h"
#include "engine/script/operands.h"
#include "engine/session/close_request.h"
#include "engine/engine.h"

namespace q {
namespace {

// Closes a handler according to its start form: set_present for the immediate one, toggle_present
// for the pending one. Handlers call it outside their stopped check, so it also runs after a
// failed read.
void present(Engine& eng, MotionStart start) {
    if (start == MotionStart::kNow) set_present(eng);
    else toggle_present(eng);
}

// Start times come from the stored tick time and not from a fresh clock reading, so commands that
// run under the same value start together.
uint32_t now(const Engine& eng) { return eng.game.tick_time; }

// Reads the layer operand and makes it the current layer. A variable holding 1 means layer 0, and
// one holding 0 wraps to 255; the range is not checked here.
int read_layer(Engine& eng) {
    int layer = read_byte_one(eng);
    set_current_layer(eng.gfx, layer);
    return layer;
}

// A snow system operand: 0-2, anything else addresses nothing.
int read_snow_system(Engine& eng) {
    // A variable holding 0 wraps to 255, which fails the bound below and becomes -1 like any other
    // unknown system.
    int k = read_byte_one(eng);
    return k < kSnowSystems ? k : -1;
}

// Callers have consumed all their operands by the time they refuse, so the script goes on with the
// next command.
void refuse(const std::string& what) { log_line(what + "; the command is skipped"); }

// ---- 3D plane --------------------------------------------------------------

void plane_cmd(Engine& eng) {
    int layer = read_layer(eng);
    // Declarators separated by commas are initialised from left to right, so these reads follow
    // the script's order. Placed directly in the argument list of set_plane_3d, the reads would
    // have no fixed order and could swap operands.
    uint32_t pw = read_dword(eng), ph = read_dword(eng), focal = read_dword(eng), depth = read_dword(eng);
    uint8_t interlace = read_byte(eng);
    if (!stopped(eng)) set_plane_3d(eng.gfx, layer, pw, ph, focal, depth, interlace);
    set_present(eng);
}

// Takes the operands of plane_cmd with a canvas size in front. The canvas is declared before the
// plane is set on it, and a recompose of the layer is requested last.
void canvas_plane_cmd(Engine& eng) {
    int layer = read_layer(eng);
    uint32_t w = read_dword(eng), h = read_dword(eng);
    uint32_t pw = read_dword(eng), ph = read_dword(eng), focal = read_dword(eng), depth = read_dword(eng);
    uint8_t interlace = read_byte(eng);
    if (!stopped(eng)) {
        declare_canvas(eng.gfx, layer, w, h);
        set_plane_3d(eng.gfx, layer, pw, ph, focal, depth, interlace);
        request_recompose(eng.gfx, layer);
    }
    set_present(eng);
}

void place_cmd(Engine& eng) {
    int layer = read_layer(eng);
    uint32_t x = read_dword(eng), y = read_dword(eng), depth = read_dword(eng);
    // The rotations are in hundredths: a variable holding 45 arrives as 4500.
    uint32_t rx = read_hundredths(eng), ry = read_hundredths(eng), rz = read_hundredths(eng);
    if (!stopped(eng)) place_plane_3d(eng.gfx, layer, x, y, depth, rx, ry, rz);
    set_present(eng);
}

// Combines a view move with the placement of place_cmd. Both wait for the last operand, so a
// script that ends halfway changes neither.
void view_and_place_cmd(Engine& eng) {
    int layer = read_layer(eng);
    uint32_t vx = read_dword(eng), vy = read_dword(eng);
    uint32_t x = read_dword(eng), y = read_dword(eng), depth = read_dword(eng);
    uint32_t rx = read_hundredths(eng), ry = read_hundredths(eng), rz = read_hundredths(eng);
    if (!stopped(eng)) {
        move_view(eng.gfx, layer, vx, vy);
        place_plane_3d(eng.gfx, layer, x, y, depth, rx, ry, rz);
    }
    set_present(eng);
}

void pivot_cmd(Engine& eng) {
    int layer = read_layer(eng);
    // The dwords are reinterpreted as signed, so 0xFFFFFFF6 gives a pivot coordinate of -10.
    int32_t x = int32_t(read_dword(eng)), y = int32_t(read_dword(eng));
    if (!stopped(eng)) set_pivot(eng.gfx, layer, x, y);
    set_present(eng);
}

// ---- snow ------------------------------------------------------------------

void load_snow_cmd(Engine& eng) {
    int set = read_byte(eng);
    // This only posts the load, together with the context that asked for it.
    if (!stopped(eng)) post_snow_load(eng.gfx, running_context(eng), set);
    toggle_present(eng);
}

// Reads no operands, so there is no failed read to check for before acting.
void stop_snow_cmd(Engine& eng) {
    stop_all_snow(eng.gfx.snow);
    toggle_present(eng);
}

// One body serves four opcodes. FadeOut gives the direction and Start decides whether the fade
// begins here or is left pending.
template <bool FadeOut, MotionStart Start>
void snow_fade_cmd(Engine& eng) {
    int k = read_snow_system(eng);
    int number = read_byte(eng);
    // The system is tested only after both operands are read, so an unknown one still leaves the
    // position at the next command.
    if (!stopped(eng) && k >= 0) {
        const TransitionRecord& t = transition_record(eng.res.config, number);
        set_snow_fade(eng.gfx, k, t, FadeOut);
        request_snow_mask(eng.gfx, eng.res.paths, running_context(eng), k, t);
        // The start comes last, once the fade of system k has been set from the transition record.
        if (Start == MotionStart::kNow) start_snow_fade_now(eng.gfx, k, now(eng));
    }
    present(eng, Start);
}

// ---- motion ----------------------------------------------------------------

template <MotionStart Start>
void scroll_cmd(Engine& eng) {
    int layer = read_layer(eng);
    uint32_t x = read_dword(eng), y = read_dword(eng), d = read_dword(eng);
    // Both forms hand over the current tick; Start tells set_scroll whether the motion is pending
    // or immediate.
    if (!stopped(eng)) set_scroll(eng.gfx, layer, x, y, d, Start, now(eng));
    present(eng, Start);
}

template <MotionStart Start>
void move3d_cmd(Engine& eng) {
    int layer = read_layer(eng);
    std::array<uint32_t, 3> target{}, duration{};
    // Target and duration alternate axis by axis in the script: target 0, duration 0, target 1,
    // and so on. Reading three targets and then three durations would mix them up.
    for (int axis = 0; axis < 3; ++axis) {
        target[size_t(axis)] = read_dword(eng);
        duration[size_t(axis)] = read_dword(eng);
    }
    if (!stopped(eng)) set_move3d(eng.gfx, layer, target, duration, Start, now(eng));
    present(eng, Start);
}

// Reads direction, amount and duration for each of three axes. The direction is a bare byte
// without a tag, so it cannot come from a variable; the amount is in hundredths, so a variable
// holding 90 gives 9000.
std::array<TurnRequest, 3> read_turns(Engine& eng) {
    std::array<TurnRequest, 3> turns{};
    for (TurnRequest& t : turns) {
        t.direction = read_raw8(eng);
        t.amount = read_hundredths(eng);
        t.duration = read_dword(eng);
    }
    return turns;
}

template <MotionStart Start>
void rotate_cmd(Engine& eng) {
    int layer = read_layer(eng);
    std::array<TurnRequest, 3> turns = read_turns(eng);
    if (!stopped(eng)) set_rotation(eng.gfx, layer, turns, Start, now(eng));
    present(eng, Start);
}

// The operands are laid out exactly as for rotate_cmd; only the function that receives the turns
// differs. A change to read_turns therefore affects both commands.
template <MotionStart Start>
void spin_cmd(Engine& eng) {
    int layer = read_layer(eng);
    std::array<TurnRequest, 3> turns = read_turns(eng);
    if (!stopped(eng)) set_spin(eng.gfx, layer, turns, Start, now(eng));
    present(eng, Start);
}

// Defers the end of the rotations to the layer's commit and so closes with toggle_present. Its
// counterpart below ends them at once and closes with set_present.
void end_rotations_at_commit_cmd(Engine& eng) {
    int layer = read_layer(eng);
    if (!stopped(eng)) end_rotations_at_commit(eng.gfx, layer);
    toggle_present(eng);
}

void end_rotations_cmd(Engine& eng) {
    int layer = read_layer(eng);
    if (!stopped(eng)) end_rotations_now(eng.gfx, layer);
    set_present(eng);
}

// ByHeight does not change the operands: size and duration are read alike, and set_zoom is told
// which dimension the size refers to.
template <bool ByHeight, MotionStart Start>
void zoom_cmd(Engine& eng) {
    int layer = read_layer(eng);
    uint32_t size = read_dword(eng), d = read_dword(eng);
    if (!stopped(eng)) set_zoom(eng.gfx, layer, size, d, ByHeight, Start, now(eng));
    present(eng, Start);
}

// Each axis's amplitude, cycles and duration in turn.
template <size_t Axes>
std::array<ShakeRequest, Axes> read_shakes(Engine& eng) {
    // The number of axes fixes the operand length: two axes take six dwords, three take nine.
    std::array<ShakeRequest, Axes> axes{};
    for (ShakeRequest& a : axes) {
        a.amplitude = read_dword(eng);
        a.cycles = read_dword(eng);
        a.duration = read_dword(eng);
    }
    return axes;
}

template <MotionStart Start>
void shake_cmd(Engine& eng) {
    int layer = read_layer(eng);
    std::array<ShakeRequest, 2> axes = read_shakes<2>(eng);
    if (!stopped(eng)) set_shake(eng.gfx, layer, axes, Start, now(eng));
    present(eng, Start);
}

// Differs from shake_cmd in its third axis, so the two opcodes cannot be exchanged in a script
// without changing the operands.
template <MotionStart Start>
void shake3d_cmd(Engine& eng) {
    int layer = read_layer(eng);
    std::array<ShakeRequest, 3> axes = read_shakes<3>(eng);
    if (!stopped(eng)) set_shake3d(eng.gfx, layer, axes, Start, now(eng));
    present(eng, Start);
}

template <MotionStart Start>
void key_path_cmd(Engine& eng) {
    int layer = read_layer(eng);
    read_raw8(eng);  // the count's tag is not examined
    int count = read_raw8(eng);
    // The count is a single byte, so 255 entries hold whatever the script gives and the index
    // never exceeds 254. The path's own, smaller limit is applied after reading.
    std::array<KeyFrameInput, 255> points{};
    for (int i = 0; i < count; ++i) {
        KeyFrameInput& p = points[size_t(i)];
        p.x = read_dword(eng);
        p.y = read_dword(eng);
        p.depth = read_dword(eng);
        // A key-frame's turns carry no duration of their own, unlike those of read_turns. The
        // field stays 0, and the single time read after the three turns belongs to the whole
        // key-frame.
        for (TurnRequest& t : p.turn) {
            t.direction = read_raw8(eng);
            t.amount = read_hundredths(eng);
        }
        p.time = read_dword(eng);
    }
    // After a stop the left side is false, so set_key_path is not called and no refusal is logged.
    // Otherwise a false result means too many key-frames, and the whole path is skipped rather
    // than shortened.
    if (!stopped(eng) && !set_key_path(eng.gfx, layer, points.data(), count, Start, now(eng)))
        refuse("key_path: " + std::to_string(count) + " key-frames given; a path holds at most " +
               std::to_string(kPathPoints - 1));
    present(eng, Start);
}

template <MotionStart Start>
void view_path_cmd(Engine& eng) {
    int layer = read_layer(eng);
    read_raw8(eng);  // the count's tag is not examined
    int count = read_raw8(eng);
    std::array<ViewPathInput, 255> points{};
    // There is no stop check in the loop: after a failed read the rest yield 0 without moving, and
    // at most 255 rounds remain. The zeros are never used, because the check below skips the path.
    for (int i = 0; i < count; ++i) {
        points[size_t(i)].left = read_dword(eng);
        points[size_t(i)].bottom = read_dword(eng);
        points[size_t(i)].time = read_dword(eng);
    }
    if (!stopped(eng) && !set_view_path(eng.gfx, layer, points.data(), count, Start, now(eng)))
        refuse("view_path: " + std::to_string(count) + " way-points given; a path holds at most " +
               std::to_string(kPathPoints - 1));
    present(eng, Start);
}

// ---- frame animation -------------------------------------------------------

Status read_file(const std::string& path, std::vector<uint8_t>& out) { return read_game_file(path, out); }

// A frame file that cannot be read ends the game as a missing picture does.
void frame_file_missing(Engine& eng, const std::string& path, const Status& why) {
    log_line("CMD_SERIALMCG: " + why.message());
    // The box names the file, while the reason from the status goes to the log only.
    std::string text = "ERROR : CMD_SERIALMCG : " + path + "がありません｡";
    show_box(eng, cp932_to_utf8(eng.res.config.window_title.data()), text, BoxButtons::Ok);
    halt_and_close(eng.session, CloseKind::Fatal);
}

// Reads all names first and touches the layer only when the list is complete and within the limit.
void load_frames_cmd(Engine& eng) {
    int layer = read_layer(eng);
    uint32_t x = read_dword(eng), y = read_dword(eng);
    uint16_t count = read_raw16(eng);
    // Every name is read, but only an animation's worth become paths, and the
    // reading ends where the script does: a count of 65535 costs no more.
    std::vector<std::string> paths;
    // Room for one path more than an animation holds matches the bound in the loop, so the vector
    // does not grow again.
    paths.reserve(std::min<size_t>(count, size_t(kAnimationFrames) + 1));
    for (int i = 0; i < count && !stopped(eng); ++i) {
        // The name lies in the shared string scratch, which the next read_string overwrites, so
        // the path has to be built within this round.
        const char* name = read_string(eng);
        if (paths.size() <= size_t(kAnimationFrames)) paths.push_back(picture_path(eng.res.paths, name));
    }
    if (!stopped(eng)) {
        // The test uses the script's count and not paths.size(), which stops growing at
        // kAnimationFrames + 1. Past this test, paths holds exactly one entry per name.
        if (count > kAnimationFrames) {
            refuse("load_frames: " + std::to_string(count) + " frame files given; an animation holds at most " +
                   std::to_string(kAnimationFrames));
        } else {
            prepare_layer(eng.gfx, layer);
            std::string unreadable;
            Status st = load_frames(eng.gfx, layer, x, y, paths, read_file, unreadable);
            // A failure that names an unreadable file ends the game; one that leaves the name
            // empty is only logged and the script goes on.
            if (!st && !unreadable.empty()) {
                frame_file_missing(eng, unreadable, st);
            } else if (!st) {
                log_line("CMD_SERIALMCG: " + st.message());
            }
        }
    }
    toggle_present(eng);
}

// Reads a step list; false (after saying so) when it is longer than the table.
bool read_steps(Engine& eng, int layer, const char* what) {
    uint16_t count = read_raw16(eng);
    std::array<FrameStep, kAnimationSteps> steps{};
    for (int i = 0; i < count && !stopped(eng); ++i) {
        // Frames are counted from 1 in variables: a variable holding 1 gives frame 0, and one
        // holding 0 wraps to 65535.
        uint16_t frame = read_word_one(eng);
        uint32_t end = read_dword(eng);
        // Steps beyond the table are read and dropped, so the position still ends up behind the
        // list.
        if (i < kAnimationSteps) steps[size_t(i)] = {frame, end};
    }
    if (stopped(eng)) return false;
    // The full count is passed, not the number stored. set_frame_steps has to compare it with the
    // table before it reads entries, since the array holds only kAnimationSteps.
    Status st = set_frame_steps(eng.gfx, layer, steps.data(), count);
    if (!st) refuse(std::string(what) + ": " + st.message());
    return st.ok();
}

template <FramePlay Play, MotionStart Start>
void play_frames_cmd(Engine& eng) {
    int layer = read_layer(eng);
    // The name serves only the refusal message in read_steps.
    const char* what = Start == MotionStart::kNow ? (Play == FramePlay::kOnce ? "play_frames" : "loop_frames")
                                                  : (Play == FramePlay::kOnce ? "play_frames_pending"
                                                                              : "loop_frames_pending");
    if (read_steps(eng, layer, what)) {
        // The pending form only records how to play; the immediate form prepares the layer and
        // starts at the current tick. Neither happens when read_steps returns false.
        if (Start == MotionStart::kPending) {
            set_pending_play(eng.gfx, layer, Play);
        } else {
            prepare_layer(eng.gfx, layer);
            play_frames_now(eng.gfx, layer, Play, now(eng));
        }
    }
    present(eng, Start);
}

void stop_frames_cmd(Engine& eng) {
    int layer = read_layer(eng);
    if (!stopped(eng)) stop_frame_animation(eng.gfx, layer, now(eng));
    set_present(eng);
}

}  // namespace

// A null flags pointer commits every system, as 0x72 does. Otherwise flags must hold kSnowSystems
// bytes; 0x71 reads exactly 3 from the script, so the two numbers have to change together.
void commit_snow_systems(Engine& eng, const uint8_t* flags) {
    for (int k = 0; k < kSnowSystems; ++k)
        if (!flags || flags[k]) commit_snow(eng.gfx, k, eng.game.tick_time);
}

// Called from register_graphics_commands. Where a command has both forms, the pending opcode comes
// directly before the immediate one. The entries 0x82, 0x83, 0x94 and 0x95 are not set here.
void register_effect_commands(OpcodeTable& table) {
    constexpr MotionStart P = MotionStart::kPending, N = MotionStart::kNow;
    auto& h = table.handlers;
    h[0x51] = plane_cmd;
    h[0x52] = canvas_plane_cmd;
    h[0x58] = place_cmd;
    h[0x59] = view_and_place_cmd;
    h[0x68] = pivot_cmd;
    h[0x79] = load_snow_cmd;
    h[0x7A] = stop_snow_cmd;
    h[0x7B] = snow_fade_cmd<false, P>;
    h[0x7C] = snow_fade_cmd<false, N>;
    h[0x7D] = snow_fade_cmd<true, P>;
    h[0x7E] = snow_fade_cmd<true, N>;
    h[0x80] = scroll_cmd<P>;
    h[0x81] = scroll_cmd<N>;
    h[0x84] = move3d_cmd<P>;
    h[0x85] = move3d_cmd<N>;
    h[0x86] = rotate_cmd<P>;
    h[0x87] = rotate_cmd<N>;
    h[0x88] = spin_cmd<P>;
    h[0x89] = spin_cmd<N>;
    h[0x8A] = end_rotations_at_commit_cmd;
    h[0x8B] = end_rotations_cmd;
    h[0x8C] = zoom_cmd<false, P>;
    h[0x8D] = zoom_cmd<false, N>;
    h[0x8E] = zoom_cmd<true, P>;
    h[0x8F] = zoom_cmd<true, N>;
    h[0x90] = shake_cmd<P>;
    h[0x91] = shake_cmd<N>;
    h[0x92] = shake3d_cmd<P>;
    h[0x93] = shake3d_cmd<N>;
    h[0x96] = key_path_cmd<P>;
    h[0x97] = key_path_cmd<N>;
    h[0x98] = load_frames_cmd;
    h[0x99] = play_frames_cmd<FramePlay::kOnce, P>;
    h[0x9A] = play_frames_cmd<FramePlay::kOnce, N>;
    h[0x9B] = play_frames_cmd<FramePlay::kLooped, P>;
    h[0x9C] = play_frames_cmd<FramePlay::kLooped, N>;
    h[0x9D] = stop_frames_cmd;
    h[0x9E] = view_path_cmd<P>;
    h[0x9F] = view_path_cmd<N>;
}

}  // namespace q
