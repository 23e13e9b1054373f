// qtool textkey (not built yet).
#include <cstdio>

#include "tools/commands.h"

namespace q::tool {

int cmd_textkey(int, char**) {
    std::fprintf(stderr, "qtool textkey: not available in this build\n");
    return 2;
}

}  // namespace q::tool
