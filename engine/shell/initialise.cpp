#include "engine/shell/initialise.h"

#include "common/log.h"
#include "engine/dialogs/dialog_pictures.h"
#include "engine/shell/display_mode.h"
#include "engine/shell/game_cursor.h"

#include <string>

#include "engine/graphics/frame_buffers.h"
#include "engine/graphics/system_image.h"
#include "engine/script/engine_graphics.h"
#include "engine/script/engine_resources.h"
#include "engine/script/game_requests.h"
#include "engine/script/opcode_table.h"
#include "engine/script/scenario_loader.h"
#include "engine/script/start_point.h"
#include "engine/script/variables.h"
#include "engine/sound/sound_engine.h"
#include "engine/engine.h"
#include "engine/session/menu.h"
#include "engine/text/glyph_fonts.h"
#include "engine/text/message_buffers.h"
#include "engine/text/text_key.h"

namespace q {
namespace {

void create_buffers(Engine& eng) {
    create_frame_buffers(eng.gfx);
    create_message_buffers(eng.text, eng.res.config);
}

void load_first_scenario(Engine& eng) {
    start_main_context(eng);
    if (eng.plat.clock) seed_random(eng.script, eng.plat.clock->now_ms());  // the generator of 0x2C
}

}  // namespace

// The game's own keys, from the key file beside its game data file.
bool load_game_keys(Engine& eng) {
    Status keys = load_text_key_setting(eng.script.text_key, eng.res.paths.game_data_file);
    if (keys) keys = load_sound_keys_setting(eng.sound, eng.res.paths.game_data_file);
    if (keys) return true;
    show_box(eng, "ERROR - QUELON34.EXE", keys.message(), BoxButtons::Ok);
    return false;
}

// The place --start asks for must be there; the start-up stops on a box otherwise.
bool find_start(Engine& eng) {
    if (eng.options.start_scenario < 0) return true;
    Result<uint32_t> at = find_start_point(eng.res.paths.txt, eng.options.start_scenario, eng.options.start_label);
    if (at) {
        eng.options.start_position = *at;
        return true;
    }
    log_line(at.message());
    show_box(eng, "ERROR - QUELON34.EXE", at.message(), BoxButtons::Ok);
    return false;
}

bool setup_paths_and_data(Engine& eng) {
    if (!setup_paths(eng) || !find_start(eng)) return false;
    persistent_bank_from_save(eng.script, eng.res.system_save);
    return load_engine_system_image(eng) && load_game_keys(eng);
}

void initialise(Engine& eng) {
    init_menu(eng.session);  // the window's menu, as the window was created with it
    create_buffers(eng);
    create_fonts_at_start(eng.glyphs, eng.plat.fonts, eng.res);
    load_dialog_pictures(eng.dialogs.option, eng.options.resources_dir, eng.plat.window);
    load_game_cursor(eng);
    load_first_scenario(eng);    // also refreshes the Title item
    eng.shell.full_screen_available = true;  // the desktop-sized full screen needs no mode of its own
    start_display_mode(eng);
    fill_opcode_table(eng.opcodes);
    set_quit(eng.game, false);
    if (eng.game_thread) eng.game_thread->start(eng);
    eng.shell.started = true;
}

}  // namespace q
