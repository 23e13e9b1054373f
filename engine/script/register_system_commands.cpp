// Engine switches and buffers: releasing idle buffers (0x110), the save and
// skip switches (0x111, 0x112, 0x120, 0x121), presentation (0x122, 0x123), the
// present carry (0x124) and the scene snapshot (0x125).
#include <algorithm>

#include "engine/script/command_groups.h"
#include "engine/script/default_handlers.h"
#include "engine/engine.h"
#include "engine/graphics/layer_ops.h"
#include "engine/text/message_render.h"
#include "engine/graphics/frame_compose.h"
#include "engine/graphics/frame_buffers.h"
#include "engine/script/handler_helpers.h"
#include "engine/session/play_modes.h"
#include "engine/text/choice_draw.h"
#include "engine/text/save_load_items.h"

namespace q {
namespace {

template <typename T>
void release_vector(std::vector<T>& v) {
    std::vector<T>().swap(v);
}

// The secondary context's script once that context has ended.
void release_secondary_script(Engine& eng) {
    if (secondary_running(eng.script)) return;
    ScriptContext& c = eng.script.contexts[kSecondaryContext];
    release_vector(c.buffer);
    c.length = 0;
}

void cmd_release_buffers(Engine& eng) {
    default_handler(eng);
    release_unshown_pictures(eng.gfx);
    release_choice_images(eng.text.choice);
    release_vector(eng.script.flow.expr.tokens);
    release_vector(eng.script.flow.expr.group);
    release_secondary_script(eng);
}

void cmd_allow_saving(Engine& eng) {
    default_handler(eng);
    set_saving_allowed(eng.session, true);
    refresh_save_load_items(eng);
}

void cmd_forbid_saving(Engine& eng) {
    default_handler(eng);
    set_saving_allowed(eng.session, false);
    refresh_save_load_items(eng);
}

void cmd_allow_skipping(Engine& eng) {
    default_handler(eng);
    allow_skipping(eng.session);
}

// Both skip modes end, and a right-button hold in progress is forgotten: the
// button has to be pressed again before a hold counts.
void cmd_forbid_skipping(Engine& eng) {
    default_handler(eng);
    forbid_skipping(eng.session);
}

void cmd_presentation_on(Engine& eng) {
    set_present(eng);
    eng.game.presentation_enable = true;
    request_full_redraw(eng.gfx);
    drop_snapshot(eng.gfx);
    forget_saved_window(eng.text.render);
}

void cmd_presentation_off(Engine& eng) {
    set_present(eng);
    eng.game.presentation_enable = false;
}

void cmd_present_carry_on(Engine& eng) {
    set_present(eng);
    eng.game.present_carry = true;
    request_full_redraw(eng.gfx);
    drop_snapshot(eng.gfx);
    forget_saved_window(eng.text.render);
}

void cmd_take_snapshot(Engine& eng) {
    default_handler(eng);
    take_snapshot(eng.gfx);
    full_redraw_done(eng.gfx);
    eng.game.present_carry = false;
}

}  // namespace

void register_system_commands(OpcodeTable& table) {
    table.handlers[0x110] = cmd_release_buffers;
    table.handlers[0x111] = cmd_allow_saving;
    table.handlers[0x112] = cmd_forbid_saving;
    table.handlers[0x120] = cmd_allow_skipping;
    table.handlers[0x121] = cmd_forbid_skipping;
    table.handlers[0x122] = cmd_presentation_on;
    table.handlers[0x123] = cmd_presentation_off;
    table.handlers[0x124] = cmd_present_carry_on;
    table.handlers[0x125] = cmd_take_snapshot;
}

}  // namespace q
