// qtool sysimage (not built yet).
#include <cstdio>

#include "tools/commands.h"

namespace q::tool {

int cmd_sysimage(int, char**) {
    std::fprintf(stderr, "qtool sysimage: not available in this build\n");
    return 2;
}

}  // namespace q::tool
