// Where the running program, its own resources and the bundled demo are. Two
// layouts are known: the build tree (bin/quelon34, bin/resources/,
// demo/install/) and an installed prefix (bin/quelon34,
// share/quelon34/resources/, share/quelon34/demo/), so that a prefix can be
// moved as a whole.
#pragma once
#include <string>

namespace q {

// The directory of the running program, ending in '/'.
std::string program_directory(const char* argv0);

// The bundled demo's disc-0 folder for a program in `program_dir`.
std::string bundled_demo_directory(const std::string& program_dir);

// The folder of the engine's own pictures for a program in `program_dir`,
// ending in '/'. When neither layout has one, the build tree's place, so that
// the message about the missing pictures names it.
std::string engine_resources_directory(const std::string& program_dir);

}  // namespace q
