// A picture given as raw pixels rather than a picture file (a save's
// thumbnail), shown in a layer's back slot with a pending transition.
#pragma once
#include <cstdint>

namespace q {

struct GraphicsState;
struct LoaderFailure;
struct ResourceState;

struct RawPicture {
    int layer = 0;
    uint32_t width = 0, height = 0;
    uint32_t x = 0, y = 0;        // base position
    int transition = 0;           // transition-table record
    bool start_at_once = false;   // the transition starts now instead of waiting
};

// Makes `layer` and its back slot current, takes the slot out of any
// transition and reserves `bytes` in its buffer for 32-bit pixels. Returns
// where the caller writes them, or null when the buffer cannot grow.
uint8_t* begin_raw_picture(GraphicsState& g, int layer, uint32_t bytes);

// The current slot's pixels could not be had: it stays hidden.
void abandon_raw_picture(GraphicsState& g);

// The current slot, now filled, is shown at its place on the layer's canvas
// with record `p.transition` pending (its mask loaded at once), started at
// tick time `now` with `p.start_at_once`.
LoaderFailure show_raw_picture(GraphicsState& g, const ResourceState& res, const RawPicture& p, uint32_t now);

}  // namespace q
