#include "engine/script/disc_commands.h"

#include <string>

#include "engine/resources/file_buffer.h"
#include "engine/resources/game_data.h"
#include "engine/resources/paths.h"
#include "engine/resources/registry_paths.h"
#include "engine/graphics/system_image.h"
#include "engine/resources/system_save.h"
#include "engine/script/engine_graphics.h"
#include "engine/script/engine_resources.h"
#include "engine/script/script_state.h"
#include "engine/script/variables.h"
#include "engine/session/close_request.h"
#include "engine/text/glyph_fonts.h"
#include "engine/text/message_buffers.h"
#include "engine/text/text_key.h"
#include "engine/engine.h"

namespace q {
namespace {

constexpr uint8_t kFirstInstallableDisc = 1;
constexpr uint8_t kLastInstallableDisc = 4;
constexpr size_t kIdentityOffset = 3;


}  // namespace

int32_t disc_installed_query(Engine& eng, uint8_t n) {
    const ResourceState& res = eng.res;
    const std::string key = game_registry_key(res.config);
    if (!res.registry.key_exists(key)) {
        show_installation_error(eng);
        request_close(eng.session, CloseKind::Fatal);
        return 0;
    }
    if (n < kFirstInstallableDisc || n > kLastInstallableDisc) return 0;
    std::string name = "Install GAME" + std::to_string(unsigned(n));
    return res.registry.get_dword(key, name).value_or(0) != 0 ? 1 : 0;
}

int32_t disc_in_drive_query(Engine& eng, uint8_t n, int context) {
    ResourceState& res = eng.res;
    if (!read_into_file_buffer(res, res.paths.cd + kDiscIdentityName)) return 0;
    size_t at = context == kSecondaryContext ? 0 : kIdentityOffset;
    if (at >= res.file_length) return 0;  // too short to hold the identity byte
    return res.file_buffer[at] == n ? 1 : 2;
}

void switch_disc(Engine& eng, uint8_t n) {
    Paths& paths = eng.res.paths;
    if (n == paths.disc) return;
    // The current disc's system save is written before the directories change.
    write_engine_settings_block(eng);
    enter_disc_directories(paths, n);
    if (!load_engine_game_data(eng) || !load_text_key_setting(eng.script.text_key, eng.res.paths.game_data_file)) {
        request_close(eng.session, CloseKind::Fatal);
        return;
    }
    load_registry(eng.res, eng.options.registry_file);
    if (!read_engine_registry_paths(eng)) {
        request_close(eng.session, CloseKind::Fatal);
        return;
    }
    load_system_save(eng.res, false);  // the new disc's, without first-run defaults
    persistent_bank_from_save(eng.script, eng.res.system_save);
    if (!load_engine_system_image(eng)) {
        request_close(eng.session, CloseKind::Fatal);
        return;
    }
    // The glyph buffers, the message font and the message window layout follow
    // the new disc's text geometry.
    create_message_buffers(eng.text, eng.res.config);
    create_fonts_at_start(eng.glyphs, eng.plat.fonts, eng.res);
    // The cursor comes from the new disc's CUR folder: the window belongs to
    // the main thread, whose idle pass loads it (the new directories asked for it).
}

}  // namespace q
