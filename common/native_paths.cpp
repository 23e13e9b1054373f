/*
 * Answers path questions through std::filesystem, falling back to a usable path when the system
 * lookup reports an error.
 */
#include "common/native_paths.h"

#include <filesystem>
#include <system_error>

namespace q {

std::string running_program_file(const char* argv0) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // A null argv0 is replaced before it can reach the path constructor.
    if (ec || exe.empty()) exe = fs::absolute(argv0 ? argv0 : ".", ec);
    return exe.string();
}

std::string folder_part(const std::string& native_path) {
    return std::filesystem::path(native_path).parent_path().string();
}

std::string absolute_normal_path(std::string_view native_path) {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(std::filesystem::path(native_path), ec);
    if (ec) return std::string(native_path);
    // Purely textual: symbolic links are not followed, so "link/../x" ends as "x" beside link.
    return p.lexically_normal().string();
}

std::string normal_path(std::string_view native_path) {
    return std::filesystem::path(native_path).lexically_normal().string();
}

}  // namespace q
