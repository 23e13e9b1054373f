/*
 * Counts afresh from the graphics state on each call and keeps nothing; a layer that animates and
 * spins counts twice, however many of its axes turn.
 */
#include "engine/graphics/heavy_effects.h"

namespace q {
namespace {

bool spins(const LayerMotion& m) {
    for (const TurnAxis& axis : m.spin)
        if (axis.flags.running) return true;
    return false;
}

}  // namespace

uint32_t count_heavy_effects(const GraphicsState& g) {
    uint32_t n = 0;
    for (const SnowSystem& sys : g.snow.systems) n += sys.enabled ? 1 : 0;
    for (const Layer& layer : g.layers) {
        n += layer.anim.running ? 1 : 0;
        n += spins(layer.motion) ? 1 : 0;
    }
    return n;
}

}  // namespace q
