// Random streams of the layer-effect commands (3D plane, snow, motion, frame
// animation, commits, pictures' transitions) run on one engine that is reset to
// a fresh one's state (and the clock to its start) before each input, so that
// an input found failing fails again alone, composing a frame every few commands with the clock moving,
// so that every effect is stepped and drawn. Out-of-bounds draws are caught by
// AddressSanitizer: the frame buffer is exactly 640 x 480.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/graphics/frame_compose.h"
#include "engine/graphics/layer_ops.h"
#include "engine/graphics/snow.h"
#include "engine/script/catalogue.h"
#include "engine/script/vm.h"
#include "engine/shell/engine_reset.h"

namespace {

// The commands a stream is made of.
constexpr uint16_t kFamily[] = {0x50, 0x51, 0x52, 0x53, 0x54, 0x58, 0x59, 0x5A, 0x5B, 0x68, 0x70, 0x71, 0x72,
                                0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x7A, 0x7B, 0x7C, 0x7D, 0x7E, 0x80, 0x81,
                                0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8A, 0x8B, 0x8C, 0x8D, 0x8E, 0x8F, 0x90,
                                0x91, 0x92, 0x93, 0x96, 0x97, 0x99, 0x9A, 0x9B, 0x9C, 0x9D, 0x9E, 0x9F, 0xA0,
                                0xA1};

class FuzzClock final : public q::Clock {
public:
    uint32_t now_ms() override { return now; }
    void sleep_ms(uint32_t ms) override { now += ms; }
    uint32_t now = 1000;
};

class FuzzBoxes final : public q::MessageBoxes {
public:
    q::BoxAnswer show(std::string_view, std::string_view, q::BoxButtons) override { return q::BoxAnswer::Ok; }
};

// Reads the input as the generator's choices.
struct Source {
    const uint8_t* data;
    size_t size, pos = 0;
    uint8_t byte() { return pos < size ? data[pos++] : 0; }
    bool done() const { return pos >= size; }
};

void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v >> 16);
    put16(out, v);
}

// A value that is usually small and sometimes anything.
uint32_t value(Source& in) {
    uint8_t kind = in.byte();
    switch (kind & 3) {
        case 0: return in.byte();
        case 1: return uint32_t(in.byte()) * 40;
        case 2: return uint32_t(in.byte()) << 8 | in.byte();
        default: return uint32_t(in.byte()) << 24 | uint32_t(in.byte()) << 16 | uint32_t(in.byte()) << 8 | in.byte();
    }
}

// Tagged immediates only (variables would read a scratch table of zeros anyway).
void tagged(std::vector<uint8_t>& out, int width, uint32_t v) {
    out.push_back(0);
    if (width == 1) out.push_back(uint8_t(v));
    else if (width == 2) put16(out, v);
    else put32(out, v);
}

void operand(q::Operand form, Source& in, std::vector<uint8_t>& out) {
    using q::Operand;
    switch (form) {
        case Operand::Byte: tagged(out, 1, in.byte() % 12); break;
        case Operand::ByteOne: tagged(out, 1, in.byte() % 8 == 7 ? in.byte() : in.byte() % 6); break;
        case Operand::Word:
        case Operand::WordOne: tagged(out, 2, in.byte() % 5); break;
        case Operand::Dword:
        case Operand::Hundredths: tagged(out, 4, value(in)); break;
        case Operand::Raw8: out.push_back(in.byte() % 4); break;
        case Operand::CommitFlags: {
            uint8_t n = in.byte() % 8;
            out.push_back(n);
            for (int i = 0; i < n; ++i) out.push_back(in.byte() & 1);
            break;
        }
        case Operand::KeyFrames: {
            uint8_t n = in.byte() % 6;
            out.push_back(0);
            out.push_back(n);
            for (int i = 0; i < n; ++i) {
                for (int k = 0; k < 3; ++k) tagged(out, 4, value(in));
                for (int k = 0; k < 3; ++k) {
                    out.push_back(in.byte() % 3);
                    tagged(out, 4, value(in));
                }
                tagged(out, 4, value(in));
            }
            break;
        }
        case Operand::FrameSteps: {
            uint8_t n = in.byte() % 6;
            put16(out, n);
            for (int i = 0; i < n; ++i) {
                tagged(out, 2, in.byte() % 3);
                tagged(out, 4, value(in));
            }
            break;
        }
        case Operand::ViewPath: {
            uint8_t n = in.byte() % 6;
            out.push_back(0);
            out.push_back(n);
            for (int i = 0; i < n; ++i)
                for (int k = 0; k < 3; ++k) tagged(out, 4, value(in));
            break;
        }
        default: break;  // not used by this family
    }
}

// Layers 0-5 each hold a picture of their own size; the snow flakes are small.
constexpr uint32_t kMaxWidth = 1 + 255 * 3, kMaxHeight = 1 + 255 * 2;

uint32_t pattern_pixel(uint32_t i, uint32_t seed, bool alpha) {
    return (alpha ? (i * 37u) << 24 : 0xFF000000u) | (seed * 2654435761u + i);
}

// The pictures' pixels, made once. An input's picture is the last w x h pixels
// of its pattern, so that a read past its end leaves the allocation and
// AddressSanitizer reports it; nothing in the engine writes through a slot's
// pixels (loads and frame freezes write the slot's own buffer).
struct Patterns {
    std::array<std::vector<uint32_t>, 6> alpha, opaque;
    Patterns() {
        for (uint32_t L = 0; L < 6; ++L) {
            alpha[L].resize(size_t(kMaxWidth) * kMaxHeight);
            opaque[L].resize(size_t(kMaxWidth) * kMaxHeight);
            for (uint32_t i = 0; i < kMaxWidth * kMaxHeight; ++i) {
                alpha[L][i] = pattern_pixel(i, L, true);
                opaque[L][i] = pattern_pixel(i, L, false);
            }
        }
    }
};

void fill_slot(q::ImageSlot& s, uint32_t w, uint32_t h, std::vector<uint32_t>& pattern, bool alpha) {
    s.pixels = pattern.data() + (pattern.size() - size_t(w) * h);
    s.width = s.frame_width = w;
    s.height = s.frame_height = h;
    s.offset_x = s.offset_y = 0;
    s.has_alpha = alpha;
    s.shown = true;
}

// A side of a scene picture: mostly small, one time in eight up to `largest`, so
// that most inputs compose quickly and large and clipped pictures still come.
uint32_t picture_side(uint8_t b, uint32_t largest) {
    if (b < 224) return 1 + b % 48;
    return 1 + (uint32_t(b - 224) * (largest - 1)) / 31;
}

// A side of a snow flake: mostly a few pixels, one time in eight up to 20, so
// that a thousand flakes do not make most inputs slow.
uint32_t flake_side(uint8_t b) { return 1 + (b < 224 ? b % 4 : b % 20); }

struct Stand {
    Patterns patterns;
    FuzzClock clock;
    FuzzBoxes boxes;
    std::unique_ptr<q::Engine> eng = std::make_unique<q::Engine>();

    Stand() {
        eng->plat.clock = &clock;
        eng->plat.main_clock = &clock;
        eng->plat.boxes = &boxes;
        q::fill_opcode_table(eng->opcodes);
    }

    // What a fresh engine lacks that every input's scene needs.
    void prepare_records() {
        eng->res.paths.txt = eng->res.paths.sav = eng->res.paths.mcg = eng->res.paths.msk = "/nonexistent/quelon-fuzz/";
        eng->gfx.frame.assign(size_t(q::kScreenPixels), 0u);
        eng->gfx.snapshot.assign(size_t(q::kScreenPixels), 0u);
        eng->gfx.coverage.assign(size_t(q::kScreenPixels), 0u);
        eng->gfx.coverage_rows.assign(size_t(q::kScreenHeight), 0u);
        for (int t = 0; t < 10; ++t) {
            eng->res.config.transitions[size_t(t)].mode = uint8_t(t % 5);
            eng->res.config.transitions[size_t(t)].duration = uint32_t(t * 97);
            eng->res.config.transitions[size_t(t)].softness = uint8_t(t * 9);
        }
    }

    // Every input starts from the same scene.
    void reset(Source& in) {
        q::reset_engine_state(*eng);
        clock.now = 1000;
        prepare_records();
        q::GraphicsState& g = eng->gfx;
        q::clear_layers(g, 0, q::kSystemLayer - 1);
        for (int L = 0; L < 6; ++L) {
            q::free_layer(g, L);
            g.layers[size_t(L)].motion = {};
            g.layers[size_t(L)].anim.running = g.layers[size_t(L)].anim.shown = false;
            // Layer 0 may hold a picture larger than the screen; the others at
            // most 97 x 97 (four 3D tiles across), which keeps a frame quick.
            const uint32_t w = picture_side(in.byte(), L == 0 ? kMaxWidth : 97);
            const uint32_t h = picture_side(in.byte(), L == 0 ? kMaxHeight : 97);
            const bool alpha = (in.byte() & 1) != 0;
            std::vector<uint32_t>& px = alpha ? patterns.alpha[size_t(L)] : patterns.opaque[size_t(L)];
            fill_slot(g.slots[size_t(2 * L)], w, h, px, alpha);
            g.slots[size_t(2 * L)].draw_enable = true;
            q::start_canvas(g.layers[size_t(L)], w, h);
            g.layers[size_t(L)].tr.front_selector = 0;
        }
        // Snow: three systems with small flakes on layers 0-2.
        for (int k = 0; k < q::kSnowSystems; ++k) {
            q::SnowSystem& sys = g.snow.systems[size_t(k)];
            const uint32_t fw = flake_side(in.byte()), fh = flake_side(in.byte());
            fill_slot(sys.flake, fw, fh, patterns.alpha[size_t(k)], true);
            sys.layer = uint16_t(k);
            sys.density = uint16_t(in.byte());
            sys.speed_min = in.byte() % 8;
            sys.speed_max = in.byte() % 8;
            sys.sway_min = in.byte() % 16;
            sys.sway_max = in.byte() % 16;
            sys.wind = int32_t(value(in) % 36001);
            sys.interval = in.byte() % 40;
        }
        q::finish_snow_load(g);
        eng->res.system_save.settings.snow_animated = in.byte() & 1;
        for (q::ScriptContext& c : eng->script.contexts) c = {};
        eng->session.halt = false;
        eng->gfx.full_redraw = true;
    }
};

Stand& stand() {
    static Stand s;
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Stand& s = stand();
    Source in{data, size};
    s.reset(in);
    std::vector<uint8_t> script = {0, 0};
    int commands = 0;
    while (!in.done() && commands < 32) {
        uint16_t op = kFamily[in.byte() % (sizeof kFamily / sizeof kFamily[0])];
        const q::CommandInfo* cmd = q::find_command(op);
        if (!cmd) continue;
        put16(script, op);
        for (int i = 0; i < cmd->operand_count; ++i) operand(cmd->operands[size_t(i)], in, script);
        ++commands;
    }
    put16(script, 0x05);  // end
    q::ScriptContext& c = s.eng->script.contexts[q::kMainContext];
    c.buffer = script;
    c.length = uint32_t(script.size());
    c.position = 2;
    c.active = true;
    q::Engine& eng = *s.eng;
    for (int i = 0; i <= commands && !c.stopped && !eng.session.halt; ++i) {
        eng.game.tick_time = s.clock.now;
        q::fetch_and_dispatch(eng, q::kMainContext);
        s.clock.now += 7 + (i % 5) * 60;
        if (i % 4 != 3) continue;
        eng.game.tick_time = s.clock.now;
        eng.gfx.full_redraw = true;
        q::compose_frame(eng.gfx, eng.game.tick_time, eng.res.system_save.settings.snow_animated != 0);
    }
    for (int i = 0; i < 3; ++i) {
        s.clock.now += 250;
        eng.game.tick_time = s.clock.now;
        eng.gfx.full_redraw = true;
        q::compose_frame(eng.gfx, eng.game.tick_time, eng.res.system_save.settings.snow_animated != 0);
    }
    return 0;
}
