/*
 * Runs the save screen, the load of a slot and the return to the title in steps spread over time.
 * Loads and title returns work alike: a cover appears and a start time and duration are stored,
 * then repeated calls of save_after_commands replace the game once that time has passed and let
 * the cover give way. Flags in SaveState mark the phase, and save_holds_context derives from them
 * which scripts must wait. Both switches share start_time and duration, while the closing after a
 * load has its own pair.
 */
#include "engine/save/save_flow.h"

#include <cstdio>
#include <vector>

#include "common/game_path.h"
#include "common/log.h"
#include "common/sjis.h"
#include "engine/engine.h"
#include "engine/graphics/frame_compose.h"
#include "engine/graphics/layer_ops.h"
#include "engine/graphics/picture_loaders.h"
#include "engine/save/capture.h"
#include "engine/save/cover.h"
#include "engine/save/slot_file.h"
#include "engine/save/sound_posts.h"
#include "engine/script/choice.h"
#include "engine/script/control_flow.h"
#include "engine/script/scenario_loader.h"
#include "engine/script/variables.h"
#include "engine/session/close_request.h"
#include "engine/script/menu_refresh.h"
#include "engine/text/message_advance.h"
#include "engine/text/message_switches.h"
#include "engine/text/save_load_items.h"

namespace q {
namespace {

// The unsigned subtraction survives a wrap of the millisecond counter: start 0xFFFFFFF0 and now
// 0x10 give 32. A duration of 0 has elapsed at once.
bool elapsed(uint32_t now, uint32_t start, uint32_t duration) { return now - start >= duration; }

void refresh_items(Engine& eng) {
    refresh_title_item(eng);
    refresh_save_load_items(eng);
}

void fatal_box(Engine& eng, const std::string& text) {
    // The box comes before the halt, so the reason is shown while the session still runs.
    show_box(eng, cp932_to_utf8(eng.res.config.window_title.data()), text, BoxButtons::Ok);
    halt_and_close(eng.session);
}

// The layers, the system layer and the sound before a game is replaced.
void clear_stage(Engine& eng, int last_layer) {
    GraphicsState& g = eng.gfx;
    complete_all_layers(g);
    // A load clears the scene layers only, a title return everything below the system layer. The
    // system layer itself holds the cover and is not cleared here.
    clear_layers(g, 0, last_layer);
    prepare_layer(g, kSystemLayer);
    eng.text.render.saved_valid = 0;
    request_full_redraw(eng.gfx);
    close_all_sound_channels(eng);
    // Renews the tick, so that the transition started after this is not timed from a moment before
    // the stage was cleared.
    if (eng.plat.clock) eng.game.tick_time = eng.plat.clock->now_ms();
}

// The message window after the game was replaced: shown again when the player
// had hidden it, no choice menu, and text still being revealed shown whole.
void tidy_message_window(Engine& eng) {
    if (!eng.text.msg.window_visible) show_message_window(eng);
    if (eng.script.flow.choice.open) close_choice_menu(eng);
    ScriptContext& main = eng.script.contexts[kMainContext];
    if (eng.text.msg.stepwise && main.opcode == 0x00) advance_message(eng);
}

void release_main_waits(ScriptContext& c) {
    c.click_wait = 0;
    c.waits[0].active = 0;
    c.waits[1].active = 0;
}

bool read_state_block(const std::string& path, uint8_t code, SlotState& state) {
    FILE* f = open_game_file(path);
    if (!f) return false;
    std::vector<uint8_t> block(kSlotStateBytes);
    // The state lies behind the thumbnail, so its place depends on the size code, which must come
    // from this same file. The state may be used only when the result is true.
    bool ok = std::fseek(f, long(thumbnail_size(code).bytes() + kSlotStateOffset), SEEK_SET) == 0 &&
              std::fread(block.data(), 1, block.size(), f) == block.size();
    std::fclose(f);
    return ok && read_slot_state(block.data(), block.size(), state);
}

// Sets only the numbers, variables and stacks of the main context; the scenario they refer to must
// be loaded afterwards, as restore_step does.
void apply_state(Engine& eng, const SlotState& state) {
    ScriptContext& main = eng.script.contexts[kMainContext];
    main.scenario = state.scenario;
    main.position = state.position;
    std::copy(state.variables.begin(), state.variables.end(), eng.script.variables.begin());
    for (uint32_t i = 0; i < kSlotStackLevels; ++i) {
        main.scenario_stack[i] = {state.levels[i].scenario, state.levels[i].scenario_position};
        main.call_stack[i] = state.levels[i].call_position;
    }
}

// Clearing restored releases the main context at once, so the story can run while the cover gives
// way; closing only tracks the time until the cleanup.
void start_closing_transition(Engine& eng) {
    SaveState& s = eng.save;
    const TransitionRecord& t = transition_record(eng, s.load_transition);
    cover_gives_way(eng, t);
    s.closing = 1;
    s.closing_start = eng.game.tick_time;
    s.closing_duration = t.duration;
    s.restored = 0;
    request_full_redraw(eng.gfx);
}

void end_closing_transition(Engine& eng) {
    SaveState& s = eng.save;
    if (!s.closing || !elapsed(eng.game.tick_time, s.closing_start, s.closing_duration)) return;
    s.closing = 0;
    // The clear_stage of a load stops at the scene layers, so the overlay layers are emptied here,
    // when the transition is over.
    clear_layers(eng.gfx, kFirstOverlayLayer, kSystemLayer - 1);
    clear_system_layer(eng.gfx);
    eng.gfx.system_layer_active = 0;
    eng.text.render.saved_valid = 0;
    request_full_redraw(eng.gfx);
    refresh_items(eng);
}

void restore_step(Engine& eng) {
    SaveState& s = eng.save;
    if (!s.load_pending || !elapsed(eng.game.tick_time, s.start_time, s.duration)) return;
    clear_stage(eng, kSceneLayerCount - 1);
    uint8_t code = 0;
    // begin_load accepted this file, but it may have changed while the cover was appearing. The
    // second check also delivers the size code needed to find the state.
    if (check_slot_file(s.load_path, &code) != SlotCheck::kAccepted) {
        // Cleared on failure too, or the next call would try the same load again.
        s.load_pending = 0;
        fatal_box(eng, "ERROR : SUB_Loading : " + s.load_path + "を読み込めません｡");
        return;
    }
    SlotState state;
    // Must come before load_scenario_until_done, which needs the scenario number that apply_state
    // puts into the main context.
    if (read_state_block(s.load_path, code, state)) apply_state(eng, state);
    else log_line(s.load_path + ": the saved state cannot be read; the scenario is loaded again");
    load_scenario_until_done(eng, kMainContext);
    tidy_message_window(eng);
    clear_bank(eng.script, 2);
    s.load_pending = 0;
    // Waits left over from the replaced game would otherwise hold up the loaded one.
    release_main_waits(eng.script.contexts[kMainContext]);
    // From here until the closing transition starts, save_holds_context holds the main context
    // alone, so a load screen in the secondary context can still finish.
    s.restored = 1;
    ++s.restores;
    // A load run by the story itself, with no load screen to end: the cover gives
    // way at once and the story goes on.
    if (!eng.game.secondary_active) start_closing_transition(eng);
}

void end_title_reveal(Engine& eng) {
    SaveState& s = eng.save;
    // Measures the reveal with the start time and duration that title_phase_two set anew.
    if (!s.title_reveal || !elapsed(eng.game.tick_time, s.start_time, s.duration)) return;
    clear_system_layer(eng.gfx);
    eng.gfx.system_layer_active = 0;
    request_full_redraw(eng.gfx);
    refresh_items(eng);
    s.title_reveal = 0;
}

void title_phase_two(Engine& eng) {
    SaveState& s = eng.save;
    if (!s.title_pending || !elapsed(eng.game.tick_time, s.start_time, s.duration)) return;
    clear_stage(eng, kSystemLayer - 1);
    ScriptContext& main = eng.script.contexts[kMainContext];
    main.scenario = eng.res.config.text.title_scenario;
    load_scenario_until_done(eng, kMainContext);
    // Set after the load, so the title scenario begins at its start whatever position the main
    // context had before.
    main.position = kScenarioStart;
    tidy_message_window(eng);
    clear_bank(eng.script, 2);

    const TransitionRecord& t = transition_record(eng, eng.res.config.initial_transition);
    cover_gives_way(eng, t);
    // The duration that timed the arrival of the cover now times its departure; start_time is
    // renewed below for the same purpose.
    s.duration = t.duration;
    // The slot the cover's commit made the front one keeps its picture at the end.
    GraphicsState& g = eng.gfx;
    // A layer has two slots side by side, and the low bit of front_selector picks one: a selector
    // of 1 gives index 2 x kSystemLayer + 1.
    g.slots[size_t(2 * kSystemLayer + int(g.layers[kSystemLayer].tr.front_selector & 1))].swap_at_end = 0;
    s.title_reveal = 1;
    s.title_pending = 0;
    release_main_waits(main);
    s.start_time = eng.game.tick_time;
    ++s.title_returns;
}

}  // namespace

std::string slot_path(const Engine& eng, uint16_t slot) {
    return join_game_path(eng.res.paths.sav, slot_file_name(eng.res.config.save_prefix.data(), slot));
}

void serve_save_request(Engine& eng) {
    if (!eng.game.save_request) return;
    // While the request is set, write_slot refuses to write; clearing it lets the save screen
    // store the new capture.
    eng.game.save_request = 0;
    const ResumeInput in{eng.text.msg.stepwise != 0, eng.script.contexts[kMainContext].opcode,
                         eng.script.flow.choice.open != 0};
    if (eng.gfx.frame.size() == size_t(kFramePixels))
        capture_save(eng.save, eng.res.config.thumbnail_code, eng.gfx.frame.data(), eng.script,
                     resume_position(eng.script, in));
    eng.save.save_in_progress = 1;
    // Started only after the capture, while the frame buffer still shows the game and not the save
    // screen.
    start_secondary_context(eng, save_screen_scenario(eng));
}

void serve_title_return_request(Engine& eng) {
    if (!eng.game.title_return_request) return;
    SaveState& s = eng.save;
    refresh_items(eng);
    clear_system_layer(eng.gfx);
    const uint8_t index = eng.res.config.initial_transition;
    const TransitionRecord& t = transition_record(eng, index);
    show_cover(eng, eng.res.config.initial_background.data(), index);
    // Only the cover and the fade begin here. The sound fades for as long as the cover's
    // transition lasts, and title_phase_two replaces the game when that time has passed.
    fade_out_all_channels(eng, t.duration);
    s.start_time = eng.game.tick_time;
    s.duration = t.duration;
    eng.game.title_return_request = 0;
    s.title_pending = 1;
}

// The step that ends a transition runs before the step that may start it, so a closing or reveal
// begun in this call lasts at least until the next one, even with a duration of 0.
void save_after_commands(Engine& eng) {
    end_closing_transition(eng);
    restore_step(eng);
    end_title_reveal(eng);
    title_phase_two(eng);
}

// Drops the capture together with the screen that used it. True means that a restored game was
// waiting for this screen to end; the closing transition clears restored, so a second call returns
// false.
bool end_secondary_for_save(Engine& eng) {
    SaveState& s = eng.save;
    s.capture_ready = 0;
    s.save_in_progress = 0;
    if (!s.restored) return false;
    start_closing_transition(eng);
    return true;
}

bool begin_load(Engine& eng, uint16_t slot, const char* cover, uint8_t transition) {
    SaveState& s = eng.save;
    // The transition and the path are kept in the state because restore_step and the closing
    // transition need them after this call has returned.
    s.load_transition = transition;
    s.load_path = slot_path(eng, slot);
    // The check comes before the cover and before load_pending is set, so a slot that fails it
    // ends the session without a load having begun.
    switch (check_slot_file(s.load_path)) {
        case SlotCheck::kAccepted: break;
        case SlotCheck::kMissing:
            log_line(s.load_path + ": the slot file is missing");
            fatal_box(eng, "ERROR : CMD_LOAD : セーブデータが見つかりません｡");
            return false;
        case SlotCheck::kUnreadable:
            log_line(s.load_path + ": the thumbnail size code cannot be read");
            fatal_box(eng, "ERROR : CMD_LOAD : セーブデータを読み込めません｡");
            return false;
        case SlotCheck::kDamaged:
            log_line(s.load_path + ": " + slot_check_text(SlotCheck::kDamaged));
            fatal_box(eng, "ERROR : CMD_LOAD : セーブデータが壊れています｡");
            return false;
    }
    clear_system_layer(eng.gfx);
    const TransitionRecord& t = transition_record(eng, transition);
    show_cover(eng, cover, transition);
    // A duration of 0 leaves no time for a fade, so the sound is cut, and restore_step finds the
    // time elapsed at its next call.
    if (t.duration) fade_out_all_channels(eng, t.duration);
    else stop_all_channels(eng);
    s.duration = t.duration;
    s.start_time = eng.game.tick_time;
    s.load_pending = 1;
    return true;
}

// A pending load or title return holds all contexts, because the game beneath them is about to be
// replaced.
bool save_holds_context(const SaveState& s, int ctx) {
    if (s.load_pending || s.title_pending) return true;
    return ctx == kMainContext && s.restored;
}

// A load passes from load_pending through restored to closing, and a title return from
// title_pending to title_reveal, so one of the five flags is set until the cover is cleaned up.
bool save_switch_running(const SaveState& s) {
    return s.load_pending || s.restored || s.closing || s.title_pending || s.title_reveal;
}

}  // namespace q
