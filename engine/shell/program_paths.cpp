#include "engine/shell/program_paths.h"

#include "common/native_paths.h"

namespace q {

std::string program_directory(const char* argv0) {
    std::string dir = folder_part(running_program_file(argv0));
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

std::string bundled_demo_directory(const std::string& program_dir) {
    // The build puts the programs in bin/ and the installed demo in demo/install/.
    std::string dir = normal_path(program_dir + "../demo/install/0/");
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

}  // namespace q
