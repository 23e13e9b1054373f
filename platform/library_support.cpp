/*
 * Wraps the POSIX calls behind the game library: per-user paths built from the environment, a
 * write test, running a child program and listing a folder. The path functions report failure as
 * an empty string, the last two as an Error with the system's reason. Nothing here creates a
 * folder.
 */
#include "platform/library_support.h"

#include <dirent.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace q {
namespace {

std::string xdg_folder(const char* variable, const char* fallback) {
    const char* xdg = std::getenv(variable);
    // A variable set to an empty string counts as unset.
    std::string base = xdg && *xdg ? std::string(xdg) : std::string();
    if (base.empty()) {
        const char* home = std::getenv("HOME");
        if (!home || !*home) return {};
        base = std::string(home) + fallback;
    }
    // With HOME=/home/u and the fallback "/.config" this gives "/home/u/.config/quelon34/".
    if (base.back() != '/') base += '/';
    return base + "quelon34/";
}

}  // namespace

std::string game_list_path() {
    std::string folder = xdg_folder("XDG_CONFIG_HOME", "/.config");
    return folder.empty() ? folder : folder + "games.toml";
}

std::string player_data_folder() { return xdg_folder("XDG_DATA_HOME", "/.local/share"); }

bool folder_writable(const std::string& native_path) {
    std::string path = native_path;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    // Climbs to the nearest path that can be examined: for "/a/b/c" with only "/a" there, "/a"
    // decides. A relative path without a slash left falls back to the current folder.
    while (!path.empty()) {
        struct stat st{};
        // Creating an entry in a folder needs search permission as well as write permission.
        if (::stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode) && ::access(path.c_str(), W_OK | X_OK) == 0;
        size_t slash = path.rfind('/');
        if (slash == std::string::npos) return ::access(".", W_OK | X_OK) == 0;
        path = slash == 0 ? "/" : path.substr(0, slash);
    }
    return false;
}

Result<int> run_program(const std::string& program, const std::vector<std::string>& args) {
    std::vector<char*> argv;
    // The pointers borrow from program and args, which outlive the spawn.
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn returns its error number, and it does not search PATH.
    if (int e = posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ); e != 0)
        return Error{"cannot start " + program + ": " + std::strerror(e)};
    int status = 0;
    // A signal may interrupt the wait while the child still runs, so EINTR tries again.
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return Error{"lost " + program + ": " + std::strerror(errno)};
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return Error{program + " ended by signal " + std::to_string(WTERMSIG(status))};
}

Result<std::vector<FolderEntry>> list_folder(const std::string& native_path, bool files) {
    DIR* dir = ::opendir(native_path.c_str());
    if (!dir) return Error{native_path + ": " + std::strerror(errno)};
    std::vector<FolderEntry> out;
    std::string base = native_path;
    if (base.empty() || base.back() != '/') base += '/';
    while (dirent* e = ::readdir(dir)) {
        // Also drops "." and "..".
        if (e->d_name[0] == '.') continue;
        struct stat st{};
        // stat follows links, so a link to a folder lists as a folder and a dangling one is left
        // out.
        if (::stat((base + e->d_name).c_str(), &st) != 0) continue;
        bool is_folder = S_ISDIR(st.st_mode);
        if (!is_folder && !(files && S_ISREG(st.st_mode))) continue;
        out.push_back({e->d_name, is_folder});
    }
    ::closedir(dir);
    // Folders come first, then names in byte order, so "B" sorts before "a".
    std::sort(out.begin(), out.end(), [](const FolderEntry& a, const FolderEntry& b) {
        if (a.folder != b.folder) return a.folder;
        return a.name < b.name;
    });
    return out;
}

}  // namespace q
