// Frame animation: up to 128 pictures loaded into one block owned by the layer
// and shown one after another in a slot by a list of steps (frame, end time),
// once or looped. The slot points into the block while the animation plays; a
// frozen frame is copied into the slot's own buffer.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "common/result.h"
#include "engine/graphics/graphics_state.h"

namespace q {

// Reads a whole file into `out` (grown, never shrunk), or says why it cannot.
using FrameFileReader = Status (*)(const std::string& path, std::vector<uint8_t>& out);

// 0x98 after the layer was prepared: the frame files at `paths` into the layer's
// block for its back slot, whose base position becomes (x, y). An error names the
// file that could not be read or is no picture (`unreadable` is then that file's
// path) or the problem.
Status load_frames(GraphicsState& g, int layer, uint32_t x, uint32_t y, const std::vector<std::string>& paths,
                   FrameFileReader read, std::string& unreadable);

struct FrameStep {
    uint16_t frame = 0;
    uint32_t end = 0;  // ms from the start of the pass, inclusive
};

enum class FramePlay : uint8_t { kOnce, kLooped };

// Stores the step list (at most 127 steps; an error for more, nothing stored).
Status set_frame_steps(GraphicsState& g, int layer, const FrameStep* steps, int count);

// The pending forms: the play starts at the layer's commit.
void set_pending_play(GraphicsState& g, int layer, FramePlay play);

// The commit's part: a pending play starts now when the frames are shown; the
// pending flags are cleared in any case.
void start_pending_play(GraphicsState& g, int layer, uint32_t now);

// The immediate forms, after the layer was prepared: plays from step 0 now.
void play_frames_now(GraphicsState& g, int layer, FramePlay play, uint32_t now);

// One composition's advance of a running animation.
void advance_frame_animation(GraphicsState& g, int layer, uint32_t now);

// 0x9D: a running animation stops on the frame due now.
void stop_frame_animation(GraphicsState& g, int layer, uint32_t now);

// Preparation and the all-layer completion: a running play-once animation is
// frozen on its last step; a looped one keeps running.
void freeze_play_once(GraphicsState& g, int layer);

// Shows frame `frame` of the block in the animation slot (a pointer change).
void install_frame(GraphicsState& g, int layer, uint32_t frame, int32_t centre_k = 319);

}  // namespace q
