/*
 * Derives the engine's directories from the running program's own place, not from the current
 * directory. Both lookups share first_existing, which prefers the build tree to an installed
 * prefix.
 */
#include "engine/shell/program_paths.h"

#include "common/game_path.h"
#include "common/native_paths.h"

namespace q {
namespace {

// "bin" becomes "bin/" and "bin/" stays as it is; an empty name becomes "/".
std::string as_directory(std::string dir) {
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

// The first of the places that exists, else the first.
std::string first_existing(const std::string& program_dir, const char* build_tree, const char* installed) {
    // The parts are joined without a separator, so program_dir must end in '/': "/a/bin/" and
    // "resources/" give "/a/bin/resources/".
    std::string built = as_directory(normal_path(program_dir + build_tree));
    if (game_dir_exists(built)) return built;
    std::string prefix = as_directory(normal_path(program_dir + installed));
    if (game_dir_exists(prefix)) return prefix;
    return built;
}

}  // namespace

std::string program_directory(const char* argv0) {
    return as_directory(folder_part(running_program_file(argv0)));
}

std::string bundled_demo_directory(const std::string& program_dir) {
    return first_existing(program_dir, "../demo/install/0/", "../share/quelon34/demo/0/");
}

std::string engine_resources_directory(const std::string& program_dir) {
    return first_existing(program_dir, "resources/", "../share/quelon34/resources/");
}

}  // namespace q
