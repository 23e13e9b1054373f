// A frontend picks backends but leaves files to common/.
#include <filesystem>

#include "platform/headless/headless_window.h"

void write() { std::ofstream out("dump.json"); }
