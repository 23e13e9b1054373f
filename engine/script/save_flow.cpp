/*
 * Carries the game through saving, loading a slot and returning to the title, spread over several
 * ticks. A load starts in begin_load, which checks the slot file and brings in the cover;
 * restore_step later replaces the main context behind that cover, and a closing transition then
 * takes it away. The title return has the same shape with its own cover and reveal. Between ticks
 * the save record holds the slot path, the transition number and the running phase, and each
 * per-tick step first asks it whether its moment has come.
 */
#include "engine/script/save_flow.h"

#include "common/game_path.h"
#include "common/log.h"
#include "common/sjis.h"
#include "engine/engine.h"
#include "engine/fields/field_requests.h"
#include "engine/graphics/frame_compose.h"
#include "engine/graphics/layer_ops.h"
#include "engine/graphics/picture_loaders.h"
#include "engine/graphics/cover.h"
#include "engine/script/engine_graphics.h"
#include "engine/save/capture.h"
#include "engine/save/save_phases.h"
#include "engine/save/slot_file.h"
#include "engine/save/sound_posts.h"
#include "engine/script/choice.h"
#include "engine/script/control_flow.h"
#include "engine/script/menu_refresh.h"
#include "engine/script/saved_context.h"
#include "engine/script/scenario_loader.h"
#include "engine/script/variables.h"
#include "engine/session/close_request.h"
#include "engine/sound/sound_requests.h"
#include "engine/text/message_advance.h"
#include "engine/text/message_render.h"
#include "engine/text/message_switches.h"
#include "engine/text/save_load_items.h"
#include "engine/textout/stream_text.h"

namespace q {
namespace {

void refresh_items(Engine& eng) {
    refresh_title_item(eng);
    refresh_save_load_items(eng);
}

// The window title is stored as CP932 and has to be converted, while the text is passed on as it
// is. The close is requested after the box and does not leave the caller, so the caller must
// return by itself.
void fatal_box(Engine& eng, const std::string& text) {
    show_box(eng, cp932_to_utf8(eng.res.config.window_title.data()), text, BoxButtons::Ok);
    halt_and_close(eng.session, CloseKind::Fatal);
}

// The layers, the system layer and the sound before a game is replaced.
void clear_stage(Engine& eng, int last_layer) {
    // How much is cleared depends on the caller: a load stops at the scene layers and leaves the
    // overlay layers to end_closing_transition, while the title return goes up to the layer below
    // the system layer at once.
    GraphicsState& g = eng.gfx;
    complete_all_layers(g);
    clear_layers(g, 0, last_layer);
    prepare_layer(g, kSystemLayer);
    forget_saved_window(eng.text.render);
    request_full_redraw(eng.gfx);
    close_all_sound_channels(eng.save, eng.sound);
    // start_closing and start_title_reveal, called later in the same step, take tick_time as their
    // start, so it is brought up to date here. Without a clock the tick's earlier time stays.
    if (eng.plat.clock) eng.game.tick_time = eng.plat.clock->now_ms();
}

// The message window after the game was replaced: shown again when the player
// had hidden it, no choice menu, text still being revealed shown whole, and no
// page of the old game left waiting for a click (the player already chose to
// leave it: the new game goes on at once).
void tidy_message_window(Engine& eng) {
    stream_drop_page(eng.reading);
    if (!eng.text.msg.window_visible) show_message_window(eng);
    if (eng.script.flow.choice.open) close_choice_menu(eng);
    ScriptContext& main = eng.script.contexts[kMainContext];
    if (eng.text.msg.stepwise && main.opcode == 0x00) advance_message(eng);
    end_page_wait(eng);
}

// Drops the click wait and both timed waits so that a wait begun in the replaced game cannot hold
// up the new one. The start and duration of the timed waits stay, since they have no meaning while
// the wait is inactive.
void release_main_waits(ScriptContext& c) {
    c.click_wait = false;
    c.waits[0].active = false;
    c.waits[1].active = false;
}

void start_closing_transition(Engine& eng) {
    // The transition number was noted by begin_load, so the cover leaves with the same transition
    // record it came in with.
    const TransitionRecord& t = transition_record(eng.res.config, eng.save.load_transition);
    cover_gives_way(eng, t);
    start_closing(eng.save, eng.game.tick_time, t.duration);
    request_full_redraw(eng.gfx);
}

void end_closing_transition(Engine& eng) {
    if (!closing_ends(eng.save, eng.game.tick_time)) return;
    clear_layers(eng.gfx, kFirstOverlayLayer, kSystemLayer - 1);
    remove_cover(eng.gfx);
    forget_saved_window(eng.text.render);
    request_full_redraw(eng.gfx);
    refresh_items(eng);
}

// The state block goes back before the scenario is loaded because it supplies the scenario number
// that the loader reads. If the block cannot be read, the context keeps its present number and
// that scenario is loaded again. The window is tidied and the waits are released last, on the
// context as it will run.
void restore_step(Engine& eng) {
    SaveState& s = eng.save;
    if (!load_due(s, eng.game.tick_time)) return;
    request_commit_all(eng.fields);  // typed names are kept before the game is replaced
    clear_stage(eng, kSceneLayerCount - 1);
    uint8_t code = 0;
    // begin_load already checked this file, but the cover's transition lies between the two
    // moments and the file may have changed. This call also fetches the code that
    // read_slot_state_file needs.
    if (check_slot_file(s.load_path, &code) != SlotCheck::kAccepted) {
        drop_load(s);
        fatal_box(eng, "ERROR : SUB_Loading : " + s.load_path + "を読み込めません｡");
        return;
    }
    SlotState state;
    if (Status read = read_slot_state_file(s.load_path, code, state)) restore_main_context(eng.script, state);
    else log_line(read.message() + "; the scenario is loaded again");
    load_scenario_until_done(eng, kMainContext);
    tidy_message_window(eng);
    // The state block holds variables 0-9999 only, so bank 2 would otherwise keep the replaced
    // game's values. Bank 1, the persistent one, is left alone.
    clear_bank(eng.script, 2);
    release_main_waits(eng.script.contexts[kMainContext]);
    note_restored(s);
    // A load run by the story itself, with no load screen to end: the cover gives
    // way at once and the story goes on.
    if (!secondary_running(eng.script)) start_closing_transition(eng);
}

void end_title_reveal(Engine& eng) {
    if (!title_reveal_ends(eng.save, eng.game.tick_time)) return;
    remove_cover(eng.gfx);
    request_full_redraw(eng.gfx);
    refresh_items(eng);
}

void title_phase_two(Engine& eng) {
    if (!title_return_due(eng.save, eng.game.tick_time)) return;
    clear_stage(eng, kSystemLayer - 1);
    ScriptContext& main = eng.script.contexts[kMainContext];
    // The number must be set before the load, which takes the file name from it.
    main.scenario = eng.res.config.text.title_scenario;
    load_scenario_until_done(eng, kMainContext);
    // Loading fills the buffer but does not move the position, which still belongs to the old
    // scenario; it is set here to the first command after the header.
    main.position = kScenarioStart;
    tidy_message_window(eng);
    clear_bank(eng.script, 2);

    const TransitionRecord& t = transition_record(eng.res.config, eng.res.config.initial_transition);
    cover_gives_way(eng, t);
    keep_front_after_cover(eng.gfx);
    release_main_waits(main);
    start_title_reveal(eng.save, eng.game.tick_time, t.duration);
}

}  // namespace

std::string slot_path(const Engine& eng, uint16_t slot) {
    return join_game_path(eng.res.paths.sav, slot_file_name(eng.res.config.save_prefix.data(), slot));
}

void serve_save_request(Engine& eng) {
    if (!eng.game.save_request) return;
    // The flag is dropped before the work, so one request opens one save screen.
    eng.game.save_request = false;
    // These values describe the main context during play, so they are read, and the capture is
    // made, before the save screen starts.
    const ResumeInput in{eng.text.msg.stepwise != 0, eng.script.contexts[kMainContext].opcode,
                         eng.script.flow.choice.open != 0};
    // A frame of any other size cannot serve as the source of the thumbnail. Nothing is captured
    // then, but the save screen still opens.
    if (eng.gfx.frame.size() == size_t(kScreenPixels))
        capture_save(eng.save, eng.res.config.thumbnail_code, eng.gfx.frame.data(),
                     main_context_state(eng.script, resume_position(eng.script, in)));
    start_save_screen(eng.save);
    start_secondary_context(eng, save_screen_scenario(eng));
}

void serve_title_return_request(Engine& eng) {
    if (!eng.game.title_return_request) return;
    refresh_items(eng);
    clear_system_layer(eng.gfx);
    const uint8_t index = eng.res.config.initial_transition;
    // The cover, the sound fade and the wait before title_phase_two all go by this one record, so
    // the title is not loaded before the cover's duration has been counted.
    const TransitionRecord& t = transition_record(eng.res.config, index);
    show_cover(eng, eng.res.config.initial_background.data(), index);
    post_fade_out_all(eng.sound, t.duration);
    request_commit_all(eng.fields);  // typed names are kept before the title replaces the game
    start_title_return(eng.save, eng.game.tick_time, t.duration);
    eng.game.title_return_request = false;
}

// Each ending is tested before the step that can start it. A closing transition begun by
// restore_step, or a reveal begun by title_phase_two, is therefore first tested for its end on the
// next tick, even when its duration is 0.
void save_after_commands(Engine& eng) {
    end_closing_transition(eng);
    restore_step(eng);
    end_title_reveal(eng);
    title_phase_two(eng);
}

// Takes over where restore_step leaves off: while the secondary context runs, a restored game
// stays behind its cover, and the closing transition starts here when that context ends.
bool end_secondary_for_save(Engine& eng) {
    if (!end_save_screen(eng.save)) return false;
    start_closing_transition(eng);
    return true;
}

bool begin_load(Engine& eng, uint16_t slot, const char* cover, uint8_t transition) {
    SaveState& s = eng.save;
    // The path is noted first because the check below and restore_step both read it from the save
    // record.
    note_load_slot(s, slot_path(eng, slot), transition);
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
    // From here the file is accepted. The failures above return before any layer or sound is
    // touched, and without start_load, so no restore is started for them.
    clear_system_layer(eng.gfx);
    const TransitionRecord& t = transition_record(eng.res.config, transition);
    show_cover(eng, cover, transition);
    // A transition of duration 0 leaves no time to fade over, so the sound is stopped outright.
    if (t.duration) post_fade_out_all(eng.sound, t.duration);
    else post_stop_all(eng.sound);
    start_load(s, eng.game.tick_time, t.duration);
    return true;
}

}  // namespace q
