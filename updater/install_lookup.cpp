#include "updater/install_lookup.h"

#include <filesystem>

#include "common/registry_store.h"
#include "common/sjis.h"

namespace q {

bool lookup_install(const std::string& registry_option, std::string_view vendor_sjis, std::string_view product_sjis,
                    InstallLookup& out, std::string& error) {
    out = InstallLookup{};
    // The install root is what is being looked for, so there is none to search.
    out.registry_file = find_registry_file(registry_option, "");
    if (out.registry_file.empty()) return true;  // nowhere to look: not installed
    RegistryStore store;
    if (Status loaded = store.load(out.registry_file); !loaded) {
        error = loaded.message();
        return false;
    }

    std::string key = hkcu_key("Software\\" + cp932_to_utf8(vendor_sjis) + "\\" + cp932_to_utf8(product_sjis));
    out.installed = store.key_exists(key);
    if (!out.installed) return true;
    std::optional<std::string> path = store.get_string(key, "Path");
    if (!path || path->empty()) return true;
    std::filesystem::path dir(*path);
    if (dir.is_relative()) dir = std::filesystem::path(out.registry_file).parent_path() / dir;
    out.install_dir = dir.lexically_normal().string();
    return true;
}

}  // namespace q
