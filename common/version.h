// The version of the programs and the git revision they were built from.
#pragma once
#include <string>
#include <string_view>

namespace q {

std::string_view version_number();  // "0.4.0"
std::string_view build_revision();  // "1a2b3c4d5e6f", with "-dirty" for uncommitted changes

// "PROGRAM VERSION (revision REV)", the line that --version prints.
inline std::string version_line(std::string_view program) {
    return std::string(program) + " " + std::string(version_number()) + " (revision " +
           std::string(build_revision()) + ")";
}

}  // namespace q
