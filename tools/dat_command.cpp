// qtool dat (not built yet).
#include <cstdio>

#include "tools/commands.h"

namespace q::tool {

int cmd_dat(int, char**) {
    std::fprintf(stderr, "qtool dat: not available in this build\n");
    return 2;
}

}  // namespace q::tool
