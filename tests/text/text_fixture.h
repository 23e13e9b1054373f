// An engine with a message window for text and input tests: three lines of 20
// characters at 20 pixels, the demo's window layout with small plain pieces, a
// message font that fills each glyph's cell, and helpers that write scenarios
// with scrambled texts, run ticks at chosen times and deliver input.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "common/sjis.h"
#include "engine/resources/layout_block.h"
#include "engine/script/game_thread.h"
#include "engine/script/read_flags.h"
#include "engine/shell/input.h"
#include "engine/shell/window_events.h"
#include "engine/text/message_buffers.h"
#include "engine/text/text_key.h"
#include "script/flow_fixture.h"
#include "text/glyph_fakes.h"

namespace q::test {

inline std::string sjis(const char* utf8) { return utf8_to_cp932_lossy(utf8); }

// Script commands of the message window, texts given as UTF-8.
struct TextScript : Script {
    TextScript& text(const std::string& utf8, uint8_t terminator = kTextTerminator) {
        std::vector<uint8_t> out;
        EXPECT_TRUE(scramble_text(utf8_to_cp932_lossy(utf8), kDefaultTextKey, terminator, out));
        op(terminator == kTextTerminator ? 0x00 : 0x01);
        for (uint8_t b : out) u8(b);
        return *this;
    }
    // A text given as descrambled Shift-JIS bytes (control codes included).
    TextScript& raw_text(const std::string& plain) {
        std::vector<uint8_t> out;
        EXPECT_TRUE(scramble_text(plain, kDefaultTextKey, kTextTerminator, out));
        op(0x00);
        for (uint8_t b : out) u8(b);
        return *this;
    }
    TextScript& name(const std::string& utf8) { return text(utf8, kNameTerminator); }
    TextScript& wait(uint16_t message) {
        op(0x03);
        u16(message);
        return *this;
    }
    TextScript& timed_wait(uint16_t message, uint32_t ms) {
        op(0x04);
        u16(message);
        dword(ms);
        return *this;
    }
    TextScript& cmd(uint16_t opcode) {
        op(opcode);
        return *this;
    }
    // Ends the scenario in a click wait, which holds it still.
    TextScript& hold() {
        op(0x06);
        return *this;
    }
};

inline void set_layout(GameConfig& c, unsigned offset, std::initializer_list<uint16_t> words) {
    unsigned at = offset;
    for (uint16_t w : words) {
        c.layout[(at - 1) / 2] = w;
        at += 2;
    }
}

inline Piece solid_piece(int w, int h, uint32_t pixel) {
    Piece p;
    p.width = w;
    p.height = h;
    p.pixels.assign(size_t(w) * size_t(h), pixel);
    return p;
}

struct TextEngine : FlowEngine {
    static constexpr uint32_t kStart = 10000;  // clock at the first tick

    TextEngine() : FlowEngine(4) {
        GameConfig& c = eng->res.config;
        c.text.lines = 3;
        c.text.chars_per_line = 20;
        c.text.glyph_size = 20;
        set_layout(c, kLayoutWindowOrigin, {70, 332});
        set_layout(c, kLayoutBackground, {50, 360, 108});
        set_layout(c, kLayoutFrame1Position, {50, 360});
        set_layout(c, kLayoutFrame2Position, {60, 328});
        set_layout(c, kLayoutTextOrigin, {70, 380});
        set_layout(c, kLayoutArea1, {50, 328, 540, 140});
        set_layout(c, kLayoutPanel5Position, {546, 364});
        set_layout(c, kLayoutHotSpot1, {545, 587, 363, 385});
        set_layout(c, kLayoutPanel6Position, {502, 444});
        set_layout(c, kLayoutHotSpot2, {501, 543, 443, 465});
        set_layout(c, kLayoutPanel8Position, {546, 444});
        set_layout(c, kLayoutHotSpot3, {545, 587, 443, 465});
        SystemImage& si = eng->gfx.system_image;
        si.box = WindowBox{50, 590, 328, 468, 640 - 540, 480 - 140};
        si.wait_cursor = solid_piece(8 * 20, 20, 0xFFFF00FFu);
        create_save();  // takes the first-run settings; the test's own follow
        UserSettings& s = eng->res.system_save.settings;
        s.text_speed = 0;
        s.auto_speed = 10;
        s.bg_red = 0;
        s.bg_green = 0;
        s.bg_blue = 0x80;
        s.bg_opacity = 50;
        set_up_glyph_work(eng->glyphs, 20);
        eng->glyphs.font = std::make_unique<PaintFont>(paint_all);
        create_message_buffers(eng->text, eng->res.config);
    }

    // Writes the scenario, makes it the main context's and starts the tick loop.
    void begin(const Script& s) {
        start(s);
        clock.now = kStart;
        game_thread_begin(*eng);
    }

    // Marks message m of scenario 0 read before the run.
    void mark_read(uint16_t m) { mark_message_read(eng->script, eng->res, m); }

    void tick_at(uint32_t ms) {
        clock.now = ms;
        game_tick(*eng);
    }

    // Ticks (with the idle pass's skip step between them) until the clock reaches `ms`.
    void run_to(uint32_t ms) {
        while (int32_t(clock.now - ms) < 0) {
            {
                std::lock_guard<std::recursive_mutex> lock(eng->engine_lock);
                skip_step(*eng);
            }
            uint32_t before = clock.now;
            game_tick(*eng);
            if (clock.now == before) ++clock.now;
        }
    }
    // Ticks for `ms` more milliseconds.
    void run_for(uint32_t ms) { run_to(clock.now + ms); }

    void send(EventType type, int32_t x = 0, int32_t y = 0) {
        Event ev;
        ev.type = type;
        ev.x = x;
        ev.y = y;
        handle_event(*eng, ev);
    }
    void click(int32_t x = 320, int32_t y = 200) {
        send(EventType::LButtonDown, x, y);
        send(EventType::LButtonUp, x, y);
    }
    void key(Key k, bool down) {
        Event ev;
        ev.type = down ? EventType::KeyDown : EventType::KeyUp;
        ev.key = k;
        handle_event(*eng, ev);
    }
    void press(Key k) {
        key(k, true);
        key(k, false);
    }
    void wheel(int32_t delta) {
        Event ev;
        ev.type = EventType::Wheel;
        ev.delta = delta;
        handle_event(*eng, ev);
    }

    MessageState& msg() { return eng->text.msg; }
    UserSettings& settings() { return eng->res.system_save.settings; }
    SessionState& session() { return eng->session; }
    uint32_t page_cells() { return msg().page.text_end - msg().page.text_start; }
    bool all_revealed() { return msg().page.revealed == page_cells(); }
};

}  // namespace q::test
