// Where the running program and the bundled demo are.
#pragma once
#include <string>

namespace q {

// The directory of the running program, ending in '/'.
std::string program_directory(const char* argv0);

// The bundled demo's disc-0 folder for a program in `program_dir`.
std::string bundled_demo_directory(const std::string& program_dir);

}  // namespace q
