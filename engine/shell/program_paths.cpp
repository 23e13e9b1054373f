#include "engine/shell/program_paths.h"

#include <filesystem>
#include <system_error>

namespace q {

std::string program_directory(const char* argv0) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) exe = fs::absolute(argv0 ? argv0 : ".", ec);
    std::string dir = exe.parent_path().string();
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

std::string bundled_demo_directory(const std::string& program_dir) {
    // The build puts the programs in bin/ and the installed demo in demo/install/.
    std::string dir = std::filesystem::path(program_dir + "../demo/install/0/").lexically_normal().string();
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

}  // namespace q
