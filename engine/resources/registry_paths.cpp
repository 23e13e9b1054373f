/*
 * Locates the CD, BGM and voice directories through the game's registry key. The configuration
 * must be loaded first, as it supplies the key and says whether there are voices, and
 * load_registry must run before the paths are read.
 */
#include "engine/resources/registry_paths.h"

#include <optional>

#include "common/log.h"
#include "common/registry_store.h"
#include "common/sjis.h"
#include "engine/resources/paths.h"
#include "engine/resources/resource_state.h"

namespace q {

std::string installation_error_text(const GameConfig& config) {
    return "このパソコンでは" + cp932_to_utf8(config.window_title.data()) +
           "を実行できません｡\n\n"
           "正しい方法でインストールしていないか､インストールに失敗している恐れがあります｡\n"
           "マニュアルをよく見て､再インストールしてみてください｡";
}

std::string game_registry_key(const GameConfig& config) {
    return hkcu_key(cp932_to_utf8(config.registry_key.data()));
}

std::string cd_directory(const std::string& value, const std::string& install_root) {
    std::string v = value;
    for (char& c : v)
        if (c == '\\') c = '/';
    // With install root "/g/", the value "CD" becomes "/g/CD/", while "\CD" becomes "/CD/".
    if (v.empty() || v.front() != '/') v = install_root + v;
    if (v.back() != '/') v += '/';
    return v;
}

void load_registry(ResourceState& res, const std::string& registry_option) {
    res.paths.registry_file = find_registry_file(registry_option, res.paths.install_root);
    if (Status loaded = res.registry.load(res.paths.registry_file); !loaded) {
        log_error(loaded.error());
        // A failed load is logged and leaves a fresh store; the error surfaces later, when the key
        // is looked up.
        res.registry = RegistryStore{};
    }
}

Status read_registry_paths(ResourceState& res) {
    Paths& paths = res.paths;
    const std::string key = game_registry_key(res.config);
    const char* missing = nullptr;
    std::optional<std::string> cd;
    std::optional<uint32_t> koe;
    if (!res.registry.key_exists(key)) missing = "the key";
    else if (!(cd = res.registry.get_string(key, "CDPath"))) missing = "the value \"CDPath\" of";
    if (!missing) {
        paths.cd = cd_directory(*cd, paths.install_root);
        // Needs paths.cd from the line above. Both stay set even if the voice value then proves
        // missing.
        paths.bgm = bgm_directory(paths);
        if (res.config.text.has_voices && !(koe = res.registry.get_dword(key, "Install KOE")))
            missing = "the value \"Install KOE\" of";
    }
    if (missing) return Error{paths.registry_file + ": " + missing + " " + key + " is missing"};
    // Reading koe is valid here: with voices, a missing value has already returned an error, and
    // without them the && skips it.
    paths.voices_installed = res.config.text.has_voices && *koe != 0;
    paths.voice = res.config.text.has_voices ? voice_directory(paths, paths.voices_installed) : std::string();
    return {};
}

}  // namespace q
