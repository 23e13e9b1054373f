#include "updater/install_lookup.h"

#include <filesystem>

#include "common/registry_store.h"
#include "common/sjis.h"

namespace q {

Result<InstallLookup> lookup_install(const std::string& registry_option, std::string_view vendor_sjis,
                                     std::string_view product_sjis) {
    InstallLookup out;
    // The install root is what is being looked for, so there is none to search.
    out.registry_file = find_registry_file(registry_option, "");
    if (out.registry_file.empty()) return out;  // nowhere to look: not installed
    RegistryStore store;
    if (Status loaded = store.load(out.registry_file); !loaded) return loaded.error();

    std::string key = hkcu_key("Software\\" + cp932_to_utf8(vendor_sjis) + "\\" + cp932_to_utf8(product_sjis));
    out.installed = store.key_exists(key);
    if (!out.installed) return out;
    std::optional<std::string> path = store.get_string(key, "Path");
    if (!path || path->empty()) return out;
    std::filesystem::path dir(*path);
    if (dir.is_relative()) dir = std::filesystem::path(out.registry_file).parent_path() / dir;
    out.install_dir = dir.lexically_normal().string();
    return out;
}

}  // namespace q
