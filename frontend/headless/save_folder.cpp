/*
 * Makes the tree of save folders, either under a path the caller names or in a fresh temporary
 * folder that the destructor deletes.
 */
#include "frontend/headless/save_folder.h"

#include "common/folders.h"

namespace q {

Status SaveFolder::prepare(const std::string& asked) {
    std::string root = asked;
    if (asked.empty()) {
        Result<std::string> made = create_temp_folder("quelon34-saves-");
        if (!made) return Error{"cannot create a temporary folder for the saves"};
        // Recorded before the subfolders exist, so the destructor also removes a half-made folder.
        temp_ = root = *made;
    }
    if (root.back() != '/') root += '/';
    // The bound is inclusive: 4 gives subfolders 0 to 4.
    for (int disc = 0; disc <= kDiscFolders; ++disc) {
        if (Status made = create_folders(root + std::to_string(disc)); !made) {
            std::string shown = root.size() > 1 ? root.substr(0, root.size() - 1) : root;
            return error_at(shown, "cannot create the save folders (" + made.message() + ")");
        }
    }
    root_ = root;
    return {};
}

SaveFolder::~SaveFolder() {
    if (!temp_.empty()) remove_tree(temp_);
}

}  // namespace q
