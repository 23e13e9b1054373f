// The file steps of an update: a new file is written whole beside its target
// (a temporary file flushed and renamed) and checked through a fresh read
// handle; the old file is kept under its backup name by a hard link (or a copy
// where links are not possible) before the new one is renamed over it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "common/result.h"

namespace q {

struct ReplaceHooks {
    // Called with the new file's path once it is written and before it is
    // checked (tests use it to damage the file).
    std::function<void(const std::string& written)> after_write;
};

// Writes `data` to `path` whole, with the permissions of `like` (the file it
// will replace); the problem when it cannot.
Status write_new_file(const std::string& path, const uint8_t* data, size_t size, const std::string& like);

// The file's size as seen through a fresh read handle; false when it cannot be opened.
bool open_and_measure(const std::string& path, uint64_t& size);

// Keeps the target's current contents under `backup`, a name nothing holds.
Status keep_backup(const std::string& target, const std::string& backup);

}  // namespace q
