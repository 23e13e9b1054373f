// The folder that holds a headless run's saves: the one asked for, or a fresh
// temporary one that is removed when the run ends.
#pragma once
#include <string>

#include "common/result.h"

namespace q {

class SaveFolder {
public:
    SaveFolder() = default;
    SaveFolder(const SaveFolder&) = delete;
    SaveFolder& operator=(const SaveFolder&) = delete;
    ~SaveFolder();

    // Creates the folder (a temporary one when `asked` is empty) with one
    // subfolder per disc.
    Status prepare(const std::string& asked);
    // The folder, ending in '/'.
    const std::string& root() const { return root_; }

private:
    static constexpr int kDiscFolders = 4;
    std::string temp_;  // the temporary folder to remove, if one was made
    std::string root_;
};

}  // namespace q
