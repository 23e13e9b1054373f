// qtool disasm (not built yet).
#include <cstdio>

#include "tools/commands.h"

namespace q::tool {

int cmd_disasm(int, char**) {
    std::fprintf(stderr, "qtool disasm: not available in this build\n");
    return 2;
}

}  // namespace q::tool
