// The installer's registry values: the CD path, the BGM and voice directories.
#pragma once
#include <string>

#include "common/result.h"

namespace q {

struct GameConfig;
struct ResourceState;

constexpr const char* kInstallErrorCaption = "ERROR - QUELON34.EXE";

// The installation error text with the game's window title (UTF-8).
std::string installation_error_text(const GameConfig& config);

// The game's registry key in the registry store: "HKEY_CURRENT_USER\" + the
// configuration's registry key, in UTF-8.
std::string game_registry_key(const GameConfig& config);

// The CD path from a "CDPath" value: either separator is accepted, a relative
// value is taken from the install root, and the result ends in '/'.
std::string cd_directory(const std::string& value, const std::string& install_root);

// Finds the registry file (`registry_option`, $QUELON34_REGISTRY, the install
// root, the configuration folder) and loads it into the registry store. A file
// that does not parse leaves the registry empty and says why on stderr.
void load_registry(ResourceState& res, const std::string& registry_option);

// Reads "CDPath" and, for a game with voices, "Install KOE"; forms the CD path,
// the BGM directory and the voice directory. A missing key or value is an error
// naming the registry file and what is missing (the caller shows the
// installation error).
Status read_registry_paths(ResourceState& res);

}  // namespace q
