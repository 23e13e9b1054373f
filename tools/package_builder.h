// Building update packages: the updater's 61440-byte first part followed by the
// package fields and the file entries.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "common/result.h"

namespace q::tool {

struct PackageFile {
    std::string path;           // install-relative, UTF-8; '/' or '\' separators
    std::vector<uint8_t> data;  // the new file's contents
};

// Texts are UTF-8 and are stored as Shift-JIS.
struct PackageContents {
    std::string title;
    std::string version;
    std::vector<uint8_t> picture;  // the picture block (see make_picture_block)
    std::string vendor_key;
    std::string product_key;
    std::string installed_text;
    std::string not_installed_text;
    std::vector<PackageFile> files;
};

// Lays out the package. Entry paths are stored with backslashes and are not
// checked here (tests build hostile packages with it); check_entry_path is the
// builder's own check. An error naming the field when a text has no
// Shift-JIS form or does not fit in its 260-byte field with the terminator, or an
// entry is larger than a size field can say.
Result<std::vector<uint8_t>> build_package(const PackageContents& contents);

// An error with the reason when an install-relative path would be refused by the
// updater: empty, absolute, with a drive letter or ':', or with a ".." component.
Status check_entry_path(const std::string& path);

}  // namespace q::tool
