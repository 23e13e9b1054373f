// qtool package (not built yet).
#include <cstdio>

#include "tools/commands.h"

namespace q::tool {

int cmd_package(int, char**) {
    std::fprintf(stderr, "qtool package: not available in this build\n");
    return 2;
}

}  // namespace q::tool
