/*
 * Fills the path fields with the derivation last, since both the install root and the other
 * directories need the base stored.
 */
#include "engine/resources/setup.h"

#include "engine/resources/base_directory.h"
#include "engine/resources/paths.h"

namespace q {

void enter_start_directories(Paths& paths, const std::string& base, const std::string& save_root) {
    paths.disc = 0;
    paths.base = base;
    paths.install_root = parent_directory(paths.base);
    paths.save_root = save_root;
    derive_base_directories(paths);
}

}  // namespace q
