// Finding the installed game through the registry store: the game counts as
// installed when the key HKEY_CURRENT_USER\Software\<vendor>\<product> exists, and
// its install directory is that key's string value "Path".
#pragma once
#include <string>
#include <string_view>

#include "common/result.h"

namespace q {

struct InstallLookup {
    std::string registry_file;  // the file that was consulted
    bool installed = false;
    std::string install_dir;    // empty when "Path" is missing
};

// The registry file is the one named by `registry_option`, else $QUELON34_REGISTRY,
// else $XDG_CONFIG_HOME/quelon34/registry.reg (~/.config/... without it). Vendor and
// product are Shift-JIS as the package stores them. A relative "Path" is taken
// relative to the registry file's folder. An error when the registry file
// exists but cannot be read.
Result<InstallLookup> lookup_install(const std::string& registry_option, std::string_view vendor_sjis,
                                     std::string_view product_sjis);

}  // namespace q
