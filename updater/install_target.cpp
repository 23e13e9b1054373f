#include "updater/install_target.h"

#include <filesystem>
#include <system_error>

#include "common/game_path.h"
#include "updater/entry_path.h"

namespace q {

namespace fs = std::filesystem;

bool path_is_inside(const std::string& path, const std::string& dir) {
    fs::path p(path), d(dir);
    auto pi = p.begin();
    for (auto di = d.begin(); di != d.end(); ++di, ++pi) {
        if (di->empty()) continue;  // a trailing separator of the directory
        if (pi == p.end() || *pi != *di) return false;
    }
    return true;
}

namespace {

Target refused(std::string reason) {
    Target t;
    t.state = TargetState::Refused;
    t.reason = std::move(reason);
    return t;
}

}  // namespace

Target locate_target(const std::string& install_dir, const std::string& native_relative) {
    std::error_code ec;
    std::string joined = (fs::path(install_dir) / native_relative).string();

    // Whatever part of the path exists already must not lead out through a link.
    fs::path lexical = fs::weakly_canonical(joined, ec);
    if (ec || !path_is_inside(lexical.string(), install_dir))
        return refused("the path resolves outside the install directory");

    // The same with the folders matched case-insensitively, as they will be used.
    std::string folders = resolve_for_write(joined);
    if (!folders.empty()) {
        lexical = fs::weakly_canonical(folders, ec);
        if (ec || !path_is_inside(lexical.string(), install_dir))
            return refused("the path resolves outside the install directory");
    }

    std::string found = resolve_existing(joined);
    if (found.empty()) return Target{};

    fs::path real = fs::canonical(found, ec);
    if (ec || !path_is_inside(real.string(), install_dir))
        return refused("the path resolves outside the install directory");
    if (real.string() == fs::path(install_dir).string()) return refused("the path names the install directory");
    fs::file_status st = fs::status(real, ec);
    if (ec || !fs::is_regular_file(st)) return refused("the path names a directory or a special file, not a file");

    Target t;
    t.state = TargetState::File;
    t.path = real.string();
    t.backup = backup_name(t.path);
    fs::path backup_dir = fs::weakly_canonical(fs::path(t.backup).parent_path(), ec);
    if (ec || !path_is_inside(backup_dir.string(), install_dir))
        return refused("its backup name " + t.backup + " falls outside the install directory");
    return t;
}

}  // namespace q
