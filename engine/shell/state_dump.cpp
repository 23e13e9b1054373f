/*
 * Builds one JSON object describing a run, for comparing headless runs. dump_state fills the plain
 * values from the run summary and the game state, adds the sections built by the local helpers,
 * then hands the same object to the script, vm, text and graphics dumps, which add their own
 * parts. The helpers take the engine as const and return fresh values, so their order does not
 * matter.
 */
#include "engine/shell/state_dump.h"

#include <string>

#include "common/sjis.h"
#include "engine/graphics/graphics_dump.h"
#include "engine/script/script_dump.h"
#include "engine/script/vm_dump.h"
#include "engine/engine.h"
#include "engine/text/message_dump.h"

namespace q {
namespace {

nlohmann::json dump_messages(const RunSummary& run) {
    // Starting from array() makes a run without messages dump as [] instead of null; the other
    // lists here do the same.
    nlohmann::json list = nlohmann::json::array();
    for (const BoxRecord& b : run.messages)
        list.push_back({{"caption", b.caption}, {"text", b.text}, {"answer", b.answer}});
    return list;
}

nlohmann::json dump_contexts(const Engine& eng) {
    nlohmann::json list = nlohmann::json::array();
    // The array index is the context's index, so inactive contexts are listed too and keep their
    // place.
    for (const ScriptContext& c : eng.script.contexts)
        list.push_back({{"scenario", c.scenario}, {"position", c.position}, {"active", c.active != 0},
                        {"stopped", c.stopped != 0}});
    return list;
}

nlohmann::json dump_variables(const Engine& eng) {
    nlohmann::json vars = nlohmann::json::object();
    // Zero variables are left out to keep the dump short, so a missing key means 0. With only
    // variable 7 set to 3 the result is {"7": 3}.
    for (size_t i = 0; i < eng.script.variables.size(); ++i)
        if (eng.script.variables[i] != 0) vars[std::to_string(i)] = eng.script.variables[i];
    return vars;
}

// A headless run's private save folder is shown as "<saves>/", so that dumps of
// the same run compare equal.
std::string shown_save_dir(const Paths& p) {
    // rfind with position 0 can match only at the start, so this is a prefix test. Without a save
    // root, or with a folder outside it, the real path is shown. With root "/tmp/a/" the folder
    // "/tmp/a/sav/" becomes "<saves>/sav/".
    if (p.save_root.empty() || p.sav.rfind(p.save_root, 0) != 0) return p.sav;
    return "<saves>/" + p.sav.substr(p.save_root.size());
}

nlohmann::json dump_directories(const Engine& eng) {
    const Paths& p = eng.res.paths;
    return {{"disc", p.disc},         {"install_root", p.install_root}, {"base", p.base},
            {"cur", p.cur},           {"txt", p.txt},                   {"mcg", p.mcg},
            {"msk", p.msk},           {"mse", p.mse},                   {"sav", shown_save_dir(p)},
            {"movie", p.movie},       {"cd", p.cd},                     {"bgm", p.bgm},
            {"voice", p.voice},       {"voices_installed", p.voices_installed},
            {"registry_file", p.registry_file}};
}

nlohmann::json dump_configuration(const Engine& eng) {
    const GameConfig& c = eng.res.config;
    // The configured strings are CP932 bytes and need converting, since the JSON library throws on
    // invalid UTF-8 when the object is written out.
    return {{"window_title", cp932_to_utf8(c.window_title.data())},
            {"short_title", cp932_to_utf8(c.short_title.data())},
            {"registry_key", cp932_to_utf8(c.registry_key.data())},
            {"text_lines", c.text.lines},
            {"chars_per_line", c.text.chars_per_line},
            {"glyph_size", c.text.glyph_size},
            {"title_scenario", c.text.title_scenario},
            {"has_voices", c.text.has_voices != 0}};
}

nlohmann::json dump_menu(const Engine& eng) {
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < eng.shell.menu.count; ++i) {
        const MenuItem& m = eng.shell.menu.items[size_t(i)];
        list.push_back({{"id", m.id}, {"text", m.text}, {"enabled", m.enabled}});
    }
    return list;
}

}  // namespace

nlohmann::json dump_state(const Engine& eng, const RunSummary& run) {
    nlohmann::json j;
    j["time_ms"] = run.time_ms;
    j["last_present_ms"] = eng.game.last_present_ms;
    j["presents"] = eng.game.presents;
    j["exit"] = run.exit_reason;
    j["quit"] = eng.game.quit != 0;
    j["halt"] = eng.game.halt != 0;
    j["messages"] = dump_messages(run);
    j["contexts"] = dump_contexts(eng);
    j["variables"] = dump_variables(eng);
    j["directories"] = dump_directories(eng);
    j["configuration"] = dump_configuration(eng);
    j["menu"] = dump_menu(eng);
    dump_script_state(eng, j);  // stacks, waits, read flags, choice menu (flow)
    dump_vm_state(eng, j);      // why a context stopped, the text key (vm)
    dump_text_state(eng, j);    // message window, backlog, skip, auto, held input (text)
    dump_graphics_state(eng, j);  // layers, slots, transitions, snapshot (graphics)
    return j;
}

}  // namespace q
