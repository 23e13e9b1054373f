/*
 * Runs the script's choice menu, from opening it to storing the picked item in the main context's
 * result variable. The state is split between the ChoiceMenu in eng.script.flow.choice and the
 * geometry in eng.text.choice_screen. Item texts must be set before open_choice_menu, which lays
 * them out and streams them. Mouse and keyboard handlers only record a press or a key item;
 * choice_hover_step then turns that into the visible highlight. A release on the pressed item and
 * a key pick both end in select_item.
 */
#include "engine/script/choice.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "common/game_path.h"

#include "engine/script/choice_layout.h"
#include "engine/script/variables.h"
#include "engine/engine.h"
#include "engine/graphics/frame_compose.h"
#include "engine/session/play_modes.h"
#include "engine/session/menu.h"
#include "engine/sound/sound_requests.h"
#include "engine/text/backlog.h"
#include "engine/textout/stream_choice.h"
#include "engine/textout/stream_text.h"

namespace q {
namespace {

enum class ChoiceSound : uint8_t { Hover, Select };

// Sound effects alternate between channels 8 and 9.
void play_choice_sound(Engine& eng, ChoiceMenu& menu, ChoiceSound sound) {
    const GameConfig& c = eng.res.config;
    const char* name = sound == ChoiceSound::Hover ? c.hover_sound.data() : c.select_sound.data();
    int channel = take_interface_channel(eng.sound);
    // An empty configured name posts nothing, but the channel is already taken and the counters
    // below still advance.
    if (name[0])
        post_play(eng.sound, channel, join_game_path(eng.res.paths.mse, std::string(name) + ".MSE"),
                  SoundRequest::PlayOnce);
    menu.last_channel = uint8_t(channel);
    if (sound == ChoiceSound::Hover) ++menu.hover_sounds;
    else ++menu.select_sounds;
}

// Evaluated once, when the menu opens; later changes to these flags are not followed here. Save
// and Load get the same state.
void refresh_save_load_for_choice(Engine& eng) {
    const GameThreadState& g = eng.game;
    bool enable = !secondary_running(eng.script) && !eng.text.backlog.open && !g.save_request && !g.secondary_start_request &&
                  !g.title_return_request && eng.session.save_allowed;
    set_menu_item_enabled(eng.session, kMenuSave, enable);
    set_menu_item_enabled(eng.session, kMenuLoad, enable);
}

uint16_t main_scenario(const Engine& eng) { return eng.script.contexts[kMainContext].scenario; }

void show_highlight(Engine& eng, ChoiceMenu& menu, ChoiceScreen& screen, uint8_t item) {
    if (item == menu.shown) return;
    stream_choice_focus(eng.reading, eng.plat.reading, menu.items, menu.count, item);
    // Needs the old and the new item, so it must run before `shown` is overwritten.
    note_highlight_change(screen, menu.shown, item);
    menu.shown = item;
    // Moving off the items is silent.
    if (item != kNoChoiceItem) play_choice_sound(eng, menu, ChoiceSound::Hover);
}

// Drops the keyboard's item as well as the mouse press, so the pointer decides the highlight
// afterwards.
void forget_press(ChoiceMenu& menu) {
    menu.pressed = false;
    menu.pressed_item = kNoChoiceItem;
    menu.key_item = kNoChoiceItem;
}

// The item goes into the main context's result variable and the menu closes.
void select_item(Engine& eng, ChoiceMenu& menu, uint8_t item) {
    play_choice_sound(eng, menu, ChoiceSound::Select);
    menu.open = false;
    menu.highlighted = kNoChoiceItem;
    menu.shown = kNoChoiceItem;
    menu.key_item = kNoChoiceItem;
    // The index passed is zero-based: picking the third item passes 2.
    set_var_through(eng.script, eng.res, eng.script.contexts[kMainContext].result_variable, item);
    stream_choice_pick(eng.reading, eng.plat.reading, main_scenario(eng), menu.items, menu.count, item);
    request_choice_redraw(eng.text.choice_screen);
    request_full_redraw(eng.gfx);
}

}  // namespace

// Ignores an index out of range. At most kChoiceItemBytes - 1 bytes are copied and the rest is
// zeroed, so the text stays terminated and nothing remains of a longer earlier one.
void set_choice_item(ChoiceMenu& menu, int i, const char* text, size_t size) {
    if (i < 0 || i >= kChoiceMaxItems) return;
    auto& item = menu.items[size_t(i)];
    size_t n = std::min(size, size_t(kChoiceItemBytes - 1));
    std::memcpy(item.data(), text, n);
    std::fill(item.begin() + long(n), item.end(), '\0');
}

void open_choice_menu(Engine& eng, uint8_t count, uint8_t width) {
    ChoiceMenu& menu = eng.script.flow.choice;
    eng.game.present_bit = true;
    // Sampled before the backlog push, so the stream is told about the page as it stood until
    // then.
    const bool name_shown = eng.text.msg.page.name_shown;
    push_backlog_page(eng.text);
    stream_open_page(eng.reading, eng.plat.reading, main_scenario(eng), name_shown);
    menu.count = std::min<uint8_t>(count, kChoiceMaxItems);
    menu.width = width;
    // Clears texts left behind by an earlier menu with more items.
    for (int i = menu.count; i < kChoiceMaxItems; ++i) menu.items[size_t(i)].fill('\0');
    layout_choice_menu(eng);
    menu.highlighted = kNoChoiceItem;
    menu.shown = kNoChoiceItem;
    forget_press(menu);
    menu.open = true;
    stream_choice_open(eng.reading, eng.plat.reading, main_scenario(eng), menu.items, menu.count);
    request_choice_redraw(eng.text.choice_screen);
    if (!eng.res.system_save.settings.choice_in_skip) stop_menu_skip(eng.session);
    refresh_save_load_for_choice(eng);
}

// All edges are exclusive: with left 100 and right 300, x hits from 101 to 299. Where bands
// overlap, the later item wins.
uint8_t choice_item_at(const ChoiceMenu& menu, const ChoiceScreen& screen, int32_t x, int32_t y) {
    if (!(x > screen.left && x < screen.right)) return kNoChoiceItem;
    uint8_t found = kNoChoiceItem;
    for (int i = 0; i < int(menu.count); ++i)
        if (y > screen.bands[size_t(i)].top && y < screen.bands[size_t(i)].bottom) found = uint8_t(i);
    return found;
}

// Works in two stages: `highlighted` is what the input points at, `shown` is what the player sees.
// A key item outranks the pointer until the cursor leaves the position stored with the key move.
void choice_hover_step(Engine& eng) {
    ChoiceMenu& menu = eng.script.flow.choice;
    ChoiceScreen& screen = eng.text.choice_screen;
    if (!menu.open) return;
    if (menu.key_item != kNoChoiceItem &&
        (eng.game.cursor_x != menu.key_cursor_x || eng.game.cursor_y != menu.key_cursor_y))
        menu.key_item = kNoChoiceItem;  // the pointer moved: it has the highlight again
    if (menu.key_item != kNoChoiceItem) menu.highlighted = menu.key_item;
    else
        menu.highlighted =
            eng.shell.foreground ? choice_item_at(menu, screen, eng.game.cursor_x, eng.game.cursor_y) : kNoChoiceItem;
    // While the button is held, only the pressed item can light up. Press item 1 and drag onto
    // item 2: nothing is shown; drag back and item 1 lights again.
    if (menu.pressed)
        show_highlight(eng, menu, screen, menu.highlighted == menu.pressed_item ? menu.pressed_item : kNoChoiceItem);
    else
        show_highlight(eng, menu, screen, menu.highlighted);
}

// Returns true for any press while the menu is open, even one that misses the items.
bool choice_on_lbutton_down(Engine& eng, int32_t x, int32_t y) {
    ChoiceMenu& menu = eng.script.flow.choice;
    if (!menu.open) return false;
    uint8_t item = choice_item_at(menu, eng.text.choice_screen, x, y);
    if (item != kNoChoiceItem) {
        menu.pressed = true;
        menu.pressed_item = item;
    }
    return true;
}

bool choice_on_lbutton_up(Engine& eng, int32_t x, int32_t y) {
    ChoiceMenu& menu = eng.script.flow.choice;
    if (!menu.open || !menu.pressed) return false;
    // Copied first because forget_press resets it.
    uint8_t item = menu.pressed_item;
    forget_press(menu);
    // Releasing anywhere else cancels the press without a selection, but still counts as handled.
    if (choice_item_at(menu, eng.text.choice_screen, x, y) != item) return true;
    select_item(eng, menu, item);
    return true;
}

bool choice_key_move(Engine& eng, int step) {
    ChoiceMenu& menu = eng.script.flow.choice;
    if (!menu.open || menu.count == 0 || menu.pressed) return menu.open;
    const int count = menu.count;
    // Prefers key_item because `shown` only catches up in choice_hover_step; two moves before that
    // step both count.
    const int from = menu.key_item != kNoChoiceItem ? menu.key_item : menu.shown;
    int next = from == kNoChoiceItem ? (step > 0 ? 0 : count - 1) : from + step;
    // Wraps at both ends, also for negative values: with 3 items, -1 % 3 is -1, plus 3 is 2, so up
    // from item 0 lands on item 2.
    next = (next % count + count) % count;
    menu.key_item = uint8_t(next);
    menu.key_cursor_x = eng.game.cursor_x;
    menu.key_cursor_y = eng.game.cursor_y;
    return true;
}

bool choice_key_pick(Engine& eng) {
    ChoiceMenu& menu = eng.script.flow.choice;
    // A key item can be picked only once choice_hover_step has shown it; a pick straight after a
    // move to another item returns false.
    if (!menu.open || menu.key_item == kNoChoiceItem || menu.key_item != menu.shown) return false;
    select_item(eng, menu, menu.key_item);
    return true;
}

void clear_choice_press(Engine& eng) { forget_press(eng.script.flow.choice); }

// Closes without a selection: no result is stored, no sound played and no pick streamed.
void close_choice_menu(Engine& eng) {
    ChoiceMenu& menu = eng.script.flow.choice;
    forget_press(menu);
    menu.open = false;
    menu.highlighted = kNoChoiceItem;
    menu.shown = kNoChoiceItem;
    request_choice_redraw(eng.text.choice_screen);
    request_full_redraw(eng.gfx);
}

}  // namespace q
