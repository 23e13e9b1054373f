// qtool register (not built yet).
#include <cstdio>

#include "tools/commands.h"

namespace q::tool {

int cmd_register(int, char**) {
    std::fprintf(stderr, "qtool register: not available in this build\n");
    return 2;
}

}  // namespace q::tool
