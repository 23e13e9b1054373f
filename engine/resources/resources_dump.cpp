/*
 * Turns the paths and configuration held in ResourceState into two JSON objects. Both helpers
 * build a value without changing the state, and dump_resources_state stores the results under its
 * two keys, replacing earlier ones. The save directory alone is rewritten on the way.
 */
#include "engine/resources/resources_dump.h"

#include <nlohmann/json.hpp>

#include <string>

#include "common/sjis.h"
#include "engine/resources/resource_state.h"

namespace q {
namespace {

// A headless run's private save folder is shown as "<saves>/", so that dumps of
// the same run compare equal.
std::string shown_save_dir(const Paths& p) {
    // rfind with position 0 is a prefix test. With save_root "/t/r/" and sav "/t/r/0/", the dump
    // shows "<saves>/0/"; a folder outside the root is shown unchanged.
    if (p.save_root.empty() || p.sav.rfind(p.save_root, 0) != 0) return p.sav;
    return "<saves>/" + p.sav.substr(p.save_root.size());
}

nlohmann::json dump_directories(const Paths& p) {
    return {{"disc", p.disc},         {"install_root", p.install_root}, {"base", p.base},
            {"cur", p.cur},           {"txt", p.txt},                   {"mcg", p.mcg},
            {"msk", p.msk},           {"mse", p.mse},                   {"sav", shown_save_dir(p)},
            {"movie", p.movie},       {"cd", p.cd},                     {"bgm", p.bgm},
            {"voice", p.voice},       {"voices_installed", p.voices_installed},
            {"registry_file", p.registry_file}};
}

nlohmann::json dump_configuration(const GameConfig& c) {
    // The configuration keeps these strings as CP932 bytes, while nlohmann::json needs UTF-8 to
    // serialise them.
    return {{"window_title", cp932_to_utf8(c.window_title.data())},
            {"short_title", cp932_to_utf8(c.short_title.data())},
            {"registry_key", cp932_to_utf8(c.registry_key.data())},
            {"text_lines", c.text.lines},
            {"chars_per_line", c.text.chars_per_line},
            {"glyph_size", c.text.glyph_size},
            {"title_scenario", c.text.title_scenario},
            {"has_voices", c.text.has_voices != 0}};
}

}  // namespace

void dump_resources_state(const ResourceState& res, nlohmann::json& j) {
    j["directories"] = dump_directories(res.paths);
    j["configuration"] = dump_configuration(res.config);
}

}  // namespace q
