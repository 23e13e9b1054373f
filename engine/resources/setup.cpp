#include "engine/resources/setup.h"

#include "engine/engine_options.h"
#include "engine/resources/base_directory.h"
#include "engine/resources/paths.h"

namespace q {

void enter_start_directories(Paths& paths, const EngineOptions& options) {
    paths.disc = 0;
    paths.base = choose_base_directory(options);
    paths.install_root = parent_directory(paths.base);
    paths.save_root = options.save_root;
    derive_base_directories(paths);
}

}  // namespace q
