// The update run started by "実行": every entry of the package, in package order,
// replaces the file of the same relative path below the install directory when
// that file exists. Before anything is written the whole entry list is checked
// (every field fits in the file, every path stays inside the install directory),
// so a damaged or hostile package changes nothing on disk.
#pragma once
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "updater/file_replace.h"
#include "updater/package_reader.h"

namespace q {

enum class MessageIcon { Information, Warning };

// Where the run's message boxes go (caption "Quelon_Update", one OK button).
class UpdateMessages {
public:
    virtual ~UpdateMessages() = default;
    virtual void show(MessageIcon icon, std::string_view utf8_text) = 0;
};

enum class UpdateOutcome { Completed, Failed };

struct UpdateRunConfig {
    std::string install_dir;  // native path of the install directory
    Clock* pace = nullptr;    // 1 ms sleeps between reads and file steps
    ReplaceHooks hooks;
};

// Runs the update over the entries of a package whose header has been read.
UpdateOutcome run_update(PackageReader& reader, const UpdateRunConfig& config, UpdateMessages& messages);

}  // namespace q
