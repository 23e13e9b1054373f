// Replacing one installed file so that it is never missing or half-written: the
// old file is kept under its backup name, the new contents go to a temporary file
// in the same folder that is flushed and renamed over the target, and the backup
// is deleted only once the new file has been opened and its size checked. A
// failed check puts the backup back under the target name.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/clock.h"

namespace q {

enum class ReplaceResult {
    Replaced,      // new file in place and verified, backup deleted
    WriteFailed,   // backup or new file could not be made; the target is unchanged
    OpenFailed,    // the new file could not be opened again; the old one is back
    VerifyFailed,  // the new file's size was wrong; the old one is back
};

struct ReplaceHooks {
    // Called with the target's path once the new file is in place and before it is
    // checked (tests use it to damage the file).
    std::function<void(const std::string& target)> after_write;
};

// `detail` gets an English description of what went wrong. `pace`, when given, is
// slept on for 1 ms between the steps.
ReplaceResult replace_file(const std::string& target, const std::string& backup, const uint8_t* data, size_t size,
                           const ReplaceHooks& hooks, Clock* pace, std::string& detail);

}  // namespace q
