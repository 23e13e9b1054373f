// qtool asm (not built yet).
#include <cstdio>

#include "tools/commands.h"

namespace q::tool {

int cmd_asm(int, char**) {
    std::fprintf(stderr, "qtool asm: not available in this build\n");
    return 2;
}

}  // namespace q::tool
