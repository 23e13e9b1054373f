/*
 * Builds one JSON object from the engine's state and the run's summary, and writes it out as text.
 * dump_state sets the run's own keys first, then hands the same object to the dump functions of
 * the engine's parts, which add to it. The order counts where a later step extends or reads what
 * an earlier one wrote, as with the script contexts and the "dialog" key.
 */
#include "frontend/headless/state_dump.h"

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "common/file_access.h"
#include "engine/dialogs/dialog_dump.h"
#include "engine/fields/field_dump.h"
#include "engine/shell/display_mode.h"
#include "engine/shell/input_dump.h"
#include "engine/graphics/graphics_dump.h"
#include "engine/movie/movie_dump.h"
#include "engine/resources/resources_dump.h"
#include "engine/save/save_dump.h"
#include "engine/script/context_dump.h"
#include "engine/script/script_dump.h"
#include "engine/script/vm_dump.h"
#include "engine/session/session_dump.h"
#include "engine/sound/sound_dump.h"
#include "engine/text/message_dump.h"

namespace q {
namespace {

nlohmann::json dump_messages(const RunSummary& run) {
    // Made an array at once: a default json value is null, so a run without boxes would otherwise
    // dump null instead of [].
    nlohmann::json list = nlohmann::json::array();
    for (const BoxRecord& b : run.messages)
        list.push_back({{"caption", b.caption}, {"text", b.text}, {"answer", b.answer}});
    return list;
}

// Full screen's pop-up strip as the open dialog: its menu items, text -> enabled.
nlohmann::json dump_popup_menu(const Engine& eng) {
    MenuStrip popup;
    popup_menu_from(eng.session.menu, popup);
    // An object from the start, so a strip without items dumps as {}. Items are keyed by their
    // text, so of two with equal text the later one's state stays.
    nlohmann::json controls = nlohmann::json::object();
    for (int i = 0; i < popup.count; ++i) controls[popup.items[size_t(i)].text] = popup.items[size_t(i)].enabled;
    return {{"name", "FULLSCREENMENU"}, {"caption", ""}, {"focus", nullptr}, {"controls", std::move(controls)}};
}

}  // namespace

nlohmann::json dump_state(const Engine& eng, const RunSummary& run) {
    nlohmann::json j;
    j["time_ms"] = run.time_ms;
    j["exit"] = run.exit_reason;
    j["messages"] = dump_messages(run);
    // The engine's report log and the system save's own, which its record keeps.
    uint32_t not_kept = 0, save_not_kept = 0;
    std::vector<std::string> reports = reported_lines(eng.res.system_save.reports, save_not_kept);
    for (std::string& line : reported_lines(eng.reports, not_kept)) reports.push_back(std::move(line));
    j["reports"] = std::move(reports);
    // The key is left out when both logs kept all their lines.
    if (not_kept + save_not_kept) j["reports_not_kept"] = not_kept + save_not_kept;
    dump_game_thread_state(eng.game, j);
    dump_contexts(eng.script, j);  // the script and vm parts add to each context
    dump_resources_state(eng.res, j);
    dump_session_state(eng.session, j);
    dump_script_state(eng.script, eng.text, eng.res, j);
    dump_vm_state(eng.script, j);
    dump_text_state(eng.text, eng.session, eng.res.system_save.settings, j);
    dump_input_state(eng, j);
    dump_graphics_state(eng.gfx, j);
    dump_save_state(eng, j);
    dump_dialog_state(eng.dialogs, j);
    j["popup"] = eng.shell.full_screen && eng.shell.popup_shown;
    // Must follow dump_dialog_state: an open dialog keeps the key, and the pop-up strip takes it
    // only while it is null.
    if (j["dialog"].is_null() && j["popup"].get<bool>()) j["dialog"] = dump_popup_menu(eng);
    j["fullscreen"] = eng.shell.full_screen;
    j["cursor"] = eng.shell.cursor_frames ? nlohmann::json{{"frames", eng.shell.cursor_frames},
                                                           {"steps", eng.shell.cursor_steps}}
                                          : nlohmann::json(nullptr);
    dump_field_state(eng.fields, j);
    j["movie"] = dump_movie(eng.movie);
    dump_sound_state(eng.sound, j);
    return j;
}

Status write_state_dump(const std::string& path, const nlohmann::json& dump) {
    // The json library throws on strings that are not valid UTF-8, so the dump functions have to
    // put converted text into the object.
    return write_whole_file(path, dump.dump(2) + '\n');
}

}  // namespace q
