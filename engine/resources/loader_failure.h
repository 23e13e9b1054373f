// What a picture or mask loader does when its file cannot be used.
#pragma once
#include <string>

namespace q {

struct Engine;

// Shows "ERROR : <loader> : <path>を読み込めません｡" captioned with the window title,
// then halts the scripts and closes the main window without confirmation. The
// problem, when known, is also written to stderr.
void loader_failed(Engine& eng, const char* loader, const std::string& path, const char* problem);

}  // namespace q
