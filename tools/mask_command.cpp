// qtool mask (not built yet).
#include <cstdio>

#include "tools/commands.h"

namespace q::tool {

int cmd_mask(int, char**) {
    std::fprintf(stderr, "qtool mask: not available in this build\n");
    return 2;
}

}  // namespace q::tool
