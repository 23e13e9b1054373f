// qtool mcg (not built yet).
#include <cstdio>

#include "tools/commands.h"

namespace q::tool {

int cmd_mcg(int, char**) {
    std::fprintf(stderr, "qtool mcg: not available in this build\n");
    return 2;
}

}  // namespace q::tool
