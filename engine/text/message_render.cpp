/*
 * Draws the message window and the choice menu over the scene, rewriting just the parts that
 * changed. render_message_layer first takes in new settings, the reveal and the cursor frame, then
 * make_plan picks the rectangles to restore from the scene snapshot and the parts to draw. The
 * window's pieces are saved before the words go on, so a change of words loads that copy instead
 * of blending the background again. What was drawn, and where, is kept in MessageRender for the
 * next call. message_layer_still answers from the same state without drawing, so its tests must
 * stay in step with render_message_layer.
 */
#include "engine/text/message_render.h"

#include <algorithm>

#include "engine/graphics/blend.h"
#include "engine/engine.h"
#include "engine/graphics/frame_compose.h"
#include "engine/text/choice_draw.h"
#include "engine/text/message_draw.h"
#include "engine/text/message_reveal.h"
#include "engine/text/window_layout.h"

namespace q {
namespace {

// What one drawing restores from the scene snapshot before it draws.
constexpr size_t kMostRestores = 6;
// note_drawn_parts appends without a bounds check, so the list must have room for a full set of
// restores plus both parts.
static_assert(kMostRestores + 2 <= std::tuple_size_v<decltype(MessagePresent::rect)>,
              "a drawing's parts: the restores, the window and the menu");
// Empty rectangles are dropped, and so are those beyond the array. A plan adds at most four: the
// old and the new place of the window and of the menu.
struct Restores {
    std::array<ScreenRect, kMostRestores> rect{};
    int count = 0;
    void add(ScreenRect r) {
        if (!r.empty() && count < int(rect.size())) rect[size_t(count++)] = r;
    }
    bool touches(ScreenRect r) const {
        for (int i = 0; i < count; ++i)
            if (overlaps(rect[size_t(i)], r)) return true;
        return false;
    }
};

// chrome implies draw_window. draw_window without chrome means that the saved pieces are still
// good and just the words are drawn anew over them.
struct Plan {
    bool want_window = false, want_choice = false;
    bool chrome = false;          // the window's background and pieces are drawn anew
    bool draw_window = false;
    bool draw_choice = false;
    ScreenRect area, choice_area;
    Restores restores;
};

bool window_wanted(const Engine& eng) {
    const MessageState& m = eng.text.msg;
    return (m.text_shown || m.page.name_shown || eng.text.backlog.open) && m.window_visible && m.window_enabled;
}

bool choice_wanted(const Engine& eng) {
    const MessageState& m = eng.text.msg;
    // A window hidden while text is shown hides the menu with it; with no text shown the menu
    // stays, whatever the window's visibility.
    return eng.script.flow.choice.open && eng.text.choice.built && !(m.text_shown && !m.window_visible);
}

void update_background(Engine& eng) {
    const UserSettings& s = eng.res.system_save.settings;
    MessageRender& r = eng.text.render;
    const uint32_t colour = (uint32_t(s.bg_red) << 16) | (uint32_t(s.bg_green) << 8) | s.bg_blue;
    // Compared with the last values taken in, so the colour row is refilled and the pieces are
    // redrawn on a change alone. message_layer_still makes the same comparison.
    if (colour == r.bg_colour_seen && s.bg_opacity == r.bg_opacity_seen) return;
    r.bg_colour_seen = colour;
    r.bg_opacity_seen = s.bg_opacity;
    r.bg_colour = colour;
    r.bg_alpha = background_alpha(s.bg_opacity);
    r.bg_row.fill(colour);
    r.chrome_dirty = true;
}

// The waiting cursor moves while a page waits in a shown window, and stands
// while the backlog is read.
bool cursor_animates(const Engine& eng, bool want_window) {
    return want_window && eng.text.msg.waiting && !eng.text.backlog.open;
}

// Taken from the clock rather than counted, so a late drawing skips frames instead of slowing the
// cursor. At 100 ms a frame, time 1234 is step 12, wrapped to the number of frames.
uint32_t wait_cursor_frame(uint32_t now) { return (now / kWaitCursorFrameMs) % kWaitCursorFrames; }

// The wait cursor's frame changes every 100 ms while a page waits.
void note_cursor_frame(Engine& eng, bool want_window) {
    MessageRender& r = eng.text.render;
    if (!cursor_animates(eng, want_window)) return;
    const uint32_t frame = wait_cursor_frame(eng.game.tick_time);
    if (frame != r.cursor_frame) {
        r.cursor_frame = frame;
        // Marks the words alone: the cursor is drawn with them, over the saved pieces.
        r.window_dirty = true;
    }
}

void draw_chrome(Engine& eng, const WindowLayout& w) {
    uint32_t* f = eng.gfx.frame.data();
    const SystemImage& si = eng.gfx.system_image;
    const MessageRender& r = eng.text.render;
    const PageView& v = eng.text.msg.page;
    const RowOps& ops = eng.gfx.ops;
    // The background goes first because the pieces are blended over it. It also mixes with what is
    // already on the frame, so the scene must have been put back here beforehand.
    blend_background(ops, f, w.background, r.bg_alpha, r.bg_colour, r.bg_row.data());
    if (si.frame1_present) draw_piece(ops, f, si.frame[0], w.frame1_x, w.frame1_y);
    // The name plate is a left end, a middle tiled over the name's width from origin_x, and a
    // right end placed straight after it.
    if (v.name_shown) {
        draw_piece(ops, f, si.frame[1], w.frame2_x, w.frame2_y);
        tile_piece(ops, f, si.frame[3], w.origin_x, w.frame2_y, int32_t(v.name_width));
        draw_piece(ops, f, si.frame[2], w.origin_x + int32_t(v.name_width), w.frame2_y);
    }
    draw_piece(ops, f, si.panel[0], w.panel5_x, w.panel5_y);
    const uint8_t pressed = eng.input.pressed_hot_spot;
    // The pressed picture is moved left if it would pass the screen's right edge: 40 wide at x 610
    // is drawn at 600. Without a pressed picture the normal one is drawn.
    if (pressed == 2 && si.panel[2].present())
        draw_piece(ops, f, si.panel[2], std::min(w.panel6_x, kScreenWidth - si.panel[2].width), w.panel6_y);
    else
        draw_piece(ops, f, si.panel[1], w.panel6_x, w.panel6_y);
    if (pressed == 3 && si.panel[4].present())
        draw_piece(ops, f, si.panel[4], std::min(w.panel8_x, kScreenWidth - si.panel[4].width), w.panel8_y);
    else
        draw_piece(ops, f, si.panel[3], w.panel8_x, w.panel8_y);
}

uint32_t shown_colour(const Engine& eng, uint32_t colour) {
    // The shade is applied while drawing; the stored cells keep their own colours.
    return eng.text.backlog.open ? blend_term(colour & 0xFFFFFFu, kBacklogShade) : colour;
}

void draw_cells(Engine& eng, const TextCell* cells, uint32_t count, const GlyphPlane& plane, int32_t x, int32_t y,
                int line_cells, int lines) {
    const int32_t column = eng.text.geo.glyph / 2, glyph = eng.text.geo.glyph, pitch = eng.text.geo.line_pitch;
    for (uint32_t i = 0; i < count;) {
        const TextCell& c = cells[i];
        const int32_t line = line_cells > 0 ? int32_t(i / uint32_t(line_cells)) : 0;
        const int32_t col = line_cells > 0 ? int32_t(i % uint32_t(line_cells)) : int32_t(i);
        const bool full = c.kind == CellKind::Full;
        if ((full || c.kind == CellKind::Half) && line < lines) {
            const int32_t w = full ? glyph : column;
            blend_coverage(eng.gfx.frame.data(), plane, col * column, line * pitch, w, glyph, x + col * column,
                           y + line * pitch, shown_colour(eng, c.colour));
        }
        // Full-width and empty entries take two cells, so the second is stepped over.
        i += (full || c.kind == CellKind::Empty) ? 2 : 1;
    }
}

void draw_words(Engine& eng, const WindowLayout& w) {
    TextState& t = eng.text;
    const PageView& v = t.msg.page;
    // A name or page whose range runs past its store is not drawn.
    if (v.name_shown && v.name_start + v.name_count <= t.name_cells.size())
        draw_cells(eng, t.name_cells.data() + v.name_start, v.name_count, t.name_plane, w.origin_x, w.origin_y, 0, 1);
    // The check covers the whole page, though just the revealed cells are drawn; the plane may
    // already hold glyphs beyond them.
    if (t.msg.text_shown && v.text_start + t.geo.page_cells <= t.text_cells.size())
        draw_cells(eng, t.text_cells.data() + v.text_start, v.revealed, t.text_plane, w.text_x, w.text_y,
                   t.geo.line_cells, t.geo.lines);
    if (t.msg.waiting && !eng.text.backlog.open) {
        int32_t x, y;
        wait_cursor_position(eng.text, w, x, y);
        const int32_t s = t.geo.glyph;
        // The cursor's frames lie side by side, each one glyph wide: frame 3 at glyph size 24
        // starts at column 72.
        draw_piece(eng.gfx.ops, eng.gfx.frame.data(), eng.gfx.system_image.wait_cursor, x, y,
                   int32_t(t.render.cursor_frame) * s, s);
    }
}

// The saved background still shows the window's pieces as they are now.
bool saved_pieces_current(const Engine& eng, const ScreenRect& area) {
    // The name's width counts only while a name is shown, since without one the plate is not
    // drawn. The pressed hot spot counts because it selects the panel pictures.
    const MessageRender& r = eng.text.render;
    const PageView& v = eng.text.msg.page;
    return r.saved_valid && area == r.saved_rect && r.saved_name_shown == v.name_shown &&
           (!v.name_shown || r.saved_name_width == v.name_width) && r.saved_pressed == eng.input.pressed_hot_spot;
}

void save_pieces(Engine& eng, const ScreenRect& area) {
    MessageRender& r = eng.text.render;
    // Must run after draw_chrome and before draw_words; otherwise old words would be part of the
    // copy and show beneath the new ones.
    save_rect(eng.gfx.frame.data(), area, r.saved);
    r.saved_rect = area;
    r.saved_valid = true;
    r.saved_name_shown = eng.text.msg.page.name_shown;
    r.saved_name_width = eng.text.msg.page.name_width;
    r.saved_pressed = eng.input.pressed_hot_spot;
}

Plan make_plan(const Engine& eng, bool composed, const WindowLayout& w) {
    const MessageRender& r = eng.text.render;
    Plan p;
    p.want_window = window_wanted(eng);
    p.want_choice = choice_wanted(eng);
    p.area = p.want_window ? window_area(eng.text, eng.gfx.system_image, w) : ScreenRect{};
    p.choice_area = p.want_choice ? clip_to_screen(choice_menu_rect(eng)) : ScreenRect{};
    // The pieces are needed anew when the window is not on the frame yet, when they were marked
    // dirty, or when the saved copy no longer matches the area, name or pressed hot spot.
    p.chrome = p.want_window && (!r.window_on_frame || r.chrome_dirty || !saved_pieces_current(eng, p.area));
    p.draw_window = p.want_window && (p.chrome || r.window_dirty);
    p.draw_choice = p.want_choice && (!r.choice_on_frame || eng.text.choice_screen.redraw || !(p.choice_area == r.choice_rect));
    // A freshly composed frame holds the bare scene, so there is nothing to restore, and both
    // wanted parts are drawn because the caller has cleared the on-frame flags.
    if (composed) return p;
    // The old place is restored as well as the new one, so a window that moved, shrank or closed
    // leaves nothing behind.
    if (r.window_on_frame && (!p.want_window || p.chrome)) p.restores.add(r.window_rect);
    if (p.chrome) p.restores.add(p.area);
    if (r.choice_on_frame && (!p.want_choice || p.draw_choice)) p.restores.add(r.choice_rect);
    if (p.draw_choice) p.restores.add(p.choice_area);
    // What is restored must be drawn again where it covers the other part.
    for (int pass = 0; pass < 2; ++pass) {
        // Two passes, because the menu's step can call for the window's. Say new words are due in
        // a window under an unchanged menu: pass one finds no restores but draws the menu again,
        // as the window would cover it, and adds the menu's area. Pass two finds that this area
        // touches the window, so its pieces are drawn anew too. Each part is switched on at most
        // once, so no third pass is needed.
        if (p.want_window && !p.chrome && p.restores.touches(p.area)) {
            p.chrome = p.draw_window = true;
            p.restores.add(p.area);
        }
        if (p.want_choice && !p.draw_choice && (p.restores.touches(p.choice_area) ||
                                                (p.draw_window && overlaps(p.area, p.choice_area)))) {
            p.draw_choice = true;
            p.restores.add(p.choice_area);
        }
    }
    return p;
}

// The parts of the frame one drawing wrote, each once.
void note_drawn_parts(const Plan& p, MessagePresent& out) {
    auto note = [&out](const ScreenRect& r) {
        if (r.empty()) return;
        // A window redrawn in place has the same rectangle as a restore and as its area; it is
        // listed once.
        for (int i = 0; i < out.rects; ++i)
            if (out.rect[size_t(i)] == r) return;
        out.rect[size_t(out.rects++)] = r;
    };
    for (int i = 0; i < p.restores.count; ++i) note(p.restores.rect[size_t(i)]);
    if (p.draw_window) note(p.area);
    if (p.draw_choice) note(p.choice_area);
}

void draw_choice(Engine& eng) {
    const ChoiceMenu& menu = eng.script.flow.choice;
    for (int i = 0; i < int(menu.count); ++i) draw_choice_item(eng, i, i == int(menu.shown));
}

// Only highlights changed, away from the window: restore and redraw the two items.
bool highlight_only(Engine& eng, MessagePresent& out) {
    const ChoiceMenu& menu = eng.script.flow.choice;
    ChoiceScreen& screen = eng.text.choice_screen;
    const MessageRender& r = eng.text.render;
    MessagePresent p;
    for (uint8_t item : screen.changed_items) {
        const ScreenRect rect = clip_to_screen(choice_item_rect(eng, item));
        if (rect.empty()) continue;
        // Nothing has been drawn yet, so the caller can still take its general path.
        if (r.window_on_frame && overlaps(rect, r.window_rect)) return false;
        p.rect[size_t(p.rects++)] = rect;
    }
    // highlight_changed stays set here, so the change is still pending when the full redraw comes.
    if (p.rects && !eng.gfx.snapshot_valid) {
        request_full_redraw(eng.gfx);
        return true;
    }
    out = p;
    // Both items are restored before either is drawn, so that restoring one cannot wipe the other.
    for (int i = 0; i < out.rects; ++i) copy_rect(eng.gfx.frame.data(), eng.gfx.snapshot.data(), out.rect[size_t(i)]);
    for (uint8_t item : screen.changed_items)
        if (item != kNoChoiceItem) draw_choice_item(eng, item, item == menu.shown);
    screen.highlight_changed = false;
    return true;
}

}  // namespace

MessagePresent render_message_layer(Engine& eng, bool composed) {
    TextState& t = eng.text;
    MessageRender& r = t.render;
    ChoiceScreen& screen = t.choice_screen;
    r.reveal_continues = false;
    if (!t.ready || eng.gfx.frame.size() < size_t(kScreenPixels) || eng.gfx.snapshot.size() < size_t(kScreenPixels))
        return {};
    update_background(eng);
    // The new frame no longer carries the window or the menu, and the saved pieces have the old
    // scene behind them.
    if (composed) {
        r.window_on_frame = false;
        r.choice_on_frame = false;
        r.saved_valid = false;
    }
    const bool want_window = window_wanted(eng);
    // The reveal moves on only while the window is wanted. It runs before make_plan, which reads
    // the dirty flag set here.
    if (want_window && reveal_step(eng.text, eng.res.system_save.settings, eng.session, eng.game.tick_time))
        r.window_dirty = true;
    note_cursor_frame(eng, want_window);
    // A page that waits with no_wait set has its words drawn again on each call;
    // message_layer_still reports it as not still for the same reason.
    if (want_window && t.msg.waiting && t.msg.no_wait) r.window_dirty = true;

    const WindowLayout w = window_layout(eng.text, eng.res.config, eng.gfx.system_image);
    Plan p = make_plan(eng, composed, w);
    // A part that is no longer wanted but still on the frame is a change too: it has to be taken
    // off.
    const bool window_change = p.draw_window || (!p.want_window && r.window_on_frame);
    const bool choice_change = p.draw_choice || (!p.want_choice && r.choice_on_frame);
    MessagePresent out;
    if (!window_change && !choice_change) {
        if (p.want_choice && screen.highlight_changed && highlight_only(eng, out)) return out;
        if (!(p.want_choice && screen.highlight_changed)) return out;
        p.draw_choice = true;  // an item next to the window: the general path below
        p.restores.add(p.choice_area);
        // Restoring the menu's area wipes whatever part of the window lies there, so the window is
        // drawn again as well.
        if (p.want_window && p.restores.touches(p.area)) {
            p.chrome = p.draw_window = true;
            p.restores.add(p.area);
        }
    }
    // Returns before the dirty and on-frame flags are updated, so the work is still due at the
    // next call.
    if (p.restores.count && !eng.gfx.snapshot_valid) {
        request_full_redraw(eng.gfx);
        return {};
    }
    // Restores come before all drawing, or they would wipe parts just drawn.
    for (int i = 0; i < p.restores.count; ++i)
        copy_rect(eng.gfx.frame.data(), eng.gfx.snapshot.data(), p.restores.rect[size_t(i)]);
    if (p.draw_window) {
        if (p.chrome) {
            draw_chrome(eng, w);
            save_pieces(eng, p.area);
        } else {
            // Puts back the window without its words, which removes the old text and cursor in one
            // copy.
            load_rect(eng.gfx.frame.data(), r.saved_rect, r.saved);
        }
        draw_words(eng, w);
        ++r.draws;
    }
    r.window_on_frame = p.want_window;
    r.window_rect = p.area;
    // After the window, because the menu lies on top where they overlap.
    if (p.draw_choice) draw_choice(eng);
    r.choice_on_frame = p.want_choice;
    r.choice_rect = p.choice_area;
    r.window_dirty = false;
    r.chrome_dirty = false;
    screen.redraw = false;
    screen.highlight_changed = false;
    // present_message_rects passes over a result marked whole; just the highlight path leaves its
    // rectangles to that function.
    out.whole = true;
    note_drawn_parts(p, out);
    return out;
}

// True when render_message_layer would have nothing to draw now. make_plan sees only flags already
// set, so the things that call would first turn into dirty flags are tested here beforehand: the
// background settings, a running reveal, a no_wait page and the cursor frame.
bool message_layer_still(const Engine& eng) {
    const TextState& t = eng.text;
    const MessageRender& r = t.render;
    const MessageState& m = t.msg;
    if (!t.ready || eng.gfx.frame.size() < size_t(kScreenPixels) || eng.gfx.snapshot.size() < size_t(kScreenPixels))
        return true;  // nothing is drawn
    const UserSettings& s = eng.res.system_save.settings;
    const uint32_t colour = (uint32_t(s.bg_red) << 16) | (uint32_t(s.bg_green) << 8) | s.bg_blue;
    if (colour != r.bg_colour_seen || s.bg_opacity != r.bg_opacity_seen) return false;
    const bool want_window = window_wanted(eng);
    // Answered without asking whether a new character is due, since reveal_step would change the
    // state.
    if (want_window && m.stepwise && !m.waiting) return false;  // a page being revealed
    if (want_window && m.waiting && m.no_wait) return false;
    if (cursor_animates(eng, want_window) && r.cursor_frame != wait_cursor_frame(eng.game.tick_time)) return false;
    const Plan p = make_plan(eng, false, window_layout(eng.text, eng.res.config, eng.gfx.system_image));
    if (p.draw_window || p.draw_choice) return false;
    if ((!p.want_window && r.window_on_frame) || (!p.want_choice && r.choice_on_frame)) return false;
    return !(p.want_choice && t.choice_screen.highlight_changed);
}

bool wait_cursor_animates(const Engine& eng) { return cursor_animates(eng, window_wanted(eng)); }

uint32_t next_wait_cursor_frame_ms(uint32_t now) {
    // The next frame boundary after now: 1234 gives 1300 at 100 ms a frame, and 1300 itself gives
    // 1400.
    return (now / kWaitCursorFrameMs + 1) * kWaitCursorFrameMs;
}

void present_message_rects(Engine& eng, const MessagePresent& p) {
    if (p.whole || !eng.plat.window || eng.movie.playing) return;
    for (int i = 0; i < p.rects; ++i) {
        const ScreenRect& r = p.rect[size_t(i)];
        eng.plat.window->present(eng.gfx.frame.data(), r.x, r.y, r.w, r.h);
    }
}

// Forces the pieces and the words to be drawn anew at the next drawing that wants the window.
// Needed when something the saved-copy check does not compare has changed.
void invalidate_message_window(TextState& t) {
    t.render.chrome_dirty = true;
    t.render.saved_valid = false;
    t.render.window_dirty = true;
}

// Enough to have a wanted window's pieces redrawn, because make_plan finds no current saved copy.
void forget_saved_window(MessageRender& r) { r.saved_valid = false; }

}  // namespace q
