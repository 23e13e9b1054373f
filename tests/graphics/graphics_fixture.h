// Small scenes for the graphics tests: an engine on the test stand-ins, and
// slots filled with solid or patterned pictures without going through files.
#pragma once
#include <gtest/gtest.h>

#include <functional>

#include "engine/graphics/frame_compose.h"
#include "engine/graphics/layer_ops.h"
#include "engine/graphics/transition_end.h"
#include "engine/resources/game_config.h"
#include "support/fake_platform.h"

namespace q::test {

struct GfxScene {
    TestEngine t;
    Engine& eng = *t.eng;
    GraphicsState& g = t.eng->gfx;

    // Fills `slot` with a w x h picture; pixel(x, row) gives each pixel (rows bottom-up).
    void picture(int slot, int w, int h, bool alpha, const std::function<uint32_t(int, int)>& pixel) {
        ImageSlot& s = g.slots[size_t(slot)];
        ASSERT_TRUE(s.buffer.reserve(size_t(w) * size_t(h) * 4));
        s.pixels = s.buffer.pixels();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) s.pixels[size_t(y) * size_t(w) + size_t(x)] = pixel(x, y);
        s.has_alpha = alpha;
        s.width = s.frame_width = uint32_t(w);
        s.height = s.frame_height = uint32_t(h);
        s.offset_x = s.offset_y = 0;
        s.shown = true;
    }
    void solid(int slot, int w, int h, uint32_t colour, bool alpha = false) {
        picture(slot, w, h, alpha, [colour](int, int) { return colour; });
    }
    // A picture placed on its layer's canvas at top-down (x, y); the canvas is
    // started from the picture's size when the layer is not in use yet.
    void place(int slot, int32_t x, int32_t y) {
        int layer = slot / 2;
        Layer& L = g.layers[size_t(layer)];
        ImageSlot& s = g.slots[size_t(slot)];
        if (!L.in_use) start_canvas(L, s.frame_width, s.frame_height);
        s.base_x = uint32_t(x);
        s.base_y = uint32_t(y);
        s.canvas_x = x + int32_t(s.offset_x);
        s.canvas_row = int32_t(L.canvas_height) - y - int32_t(s.frame_height) + int32_t(s.offset_y);
    }
    // Shows a slot as its layer's steady front picture.
    void show_front(int slot) {
        int layer = slot / 2;
        g.layers[size_t(layer)].tr.front_selector = uint32_t(slot & 1);
        g.slots[size_t(slot)].draw_enable = true;
        place(slot, 0, 0);
    }
    // Pixel of the frame buffer at top-down screen (x, y).
    uint32_t at(int x, int y) const { return g.frame[size_t(kScreenHeight - 1 - y) * kScreenWidth + size_t(x)]; }
    // Pixel at bottom-up screen row.
    uint32_t at_row(int x, int row) const { return g.frame[size_t(row) * kScreenWidth + size_t(x)]; }

    void compose(uint32_t now) {
        t.clock.now = now;
        eng.game.tick_time = now;
        compose_scene_layers(eng.gfx, eng.game.tick_time, eng.res.system_save.settings.snow_animated != 0);
    }
    static TransitionRecord record(uint8_t mode, uint32_t duration, uint8_t softness = 0) {
        TransitionRecord r;
        r.mode = mode;
        r.duration = duration;
        r.softness = softness;
        return r;
    }
};

}  // namespace q::test
