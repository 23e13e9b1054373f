/*
 * Turns the time since a transition began into the values the drawing code works with: a capped
 * level for the stepped modes, a set of thresholds for the mask mode. One table picks the routine
 * by mode, and mask_step then repacks the mask values.
 */
#include "engine/graphics/level.h"

#include <algorithm>

namespace q {
namespace {

void level_none(FrameLevel&, const LayerTransition&, uint32_t) {}

// A transition without a duration is at its last step at once.
void level_16(FrameLevel& out, const LayerTransition& tr, uint32_t now) {
    uint32_t elapsed = now - tr.start_time;
    out.level = tr.duration ? std::min<uint32_t>(elapsed * 16 / tr.duration, 15) : 15;
}

void level_256(FrameLevel& out, const LayerTransition& tr, uint32_t now) {
    uint32_t elapsed = now - tr.start_time;
    out.level = tr.duration ? std::min<uint32_t>(elapsed * 256 / tr.duration, 255) : 255;
}

void level_mask(FrameLevel& out, const LayerTransition& tr, uint32_t now) {
    uint32_t elapsed = now - tr.start_time;
    out.f = std::max<uint32_t>(tr.softness, 1);
    out.range = out.f + 256;
    // Not capped, unlike the levels: run_rule_ended waits for c > range. With softness 32 the
    // range is 288, and halfway c = 144, b = 112, a = 144.
    out.c = tr.duration ? elapsed * out.range / tr.duration : out.range + 1;
    out.b = 256 - int32_t(out.c);
    out.a = int32_t(out.f) + 256 - int32_t(out.c);
    out.s = 256 / out.f;
}

constexpr std::array<LevelRoutine, 5> kRoutines = {level_none, level_16, level_256, level_256, level_mask};

}  // namespace

const std::array<LevelRoutine, 5>& level_routines() { return kRoutines; }

MaskStep mask_step(const FrameLevel& level) {
    MaskStep st;
    st.b = level.b;
    st.a = level.a;
    st.s = level.s;
    st.full_at_b = level.c <= level.f;
    return st;
}

}  // namespace q
