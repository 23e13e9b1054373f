/*
 * Lays out an update package in memory: a fixed-size first part, the text fields and the picture,
 * then each file's path, size and data. The two put helpers write one field each or explain why it
 * cannot be stored, and the first failure ends the build. Path checking is a separate step that
 * the caller runs.
 */
#include "tools/package_builder.h"

#include <cstring>
#include <string_view>

#include "common/byte_reader.h"
#include "common/sjis.h"
#include "updater/package_layout.h"

namespace q::tool {

namespace {

// What the first part holds in place of the updater's program code.
constexpr std::string_view kFirstPartNote =
    "quelon34 update package. The package starts at offset 61440; apply it with: update update.exe\n";

bool put_text(ByteWriter& w, std::string_view field, const std::string& utf8, std::string& error) {
    std::string sjis;
    if (!utf8_to_cp932(utf8, sjis)) {
        error = std::string(field) + " \"" + utf8 + "\" has characters without a Shift-JIS form";
        return false;
    }
    // The limit counts Shift-JIS bytes, not characters, and keeps one byte for the terminating
    // zero: 129 two-byte characters take 258 bytes and fit, while 130 take 260 and do not.
    if (sjis.size() >= package::kTextFieldSize) {
        error = std::string(field) + " \"" + utf8 + "\" is " + std::to_string(sjis.size()) +
                " bytes in Shift-JIS; at most 259 fit in its field";
        return false;
    }
    uint8_t block[package::kTextFieldSize] = {};
    std::memcpy(block, sjis.data(), sjis.size());
    w.bytes(block, sizeof block);
    return true;
}

bool put_size(ByteWriter& w, std::string_view field, size_t size, std::string& error) {
    if (size > UINT32_MAX) {
        error = std::string(field) + " is " + std::to_string(size) + " bytes; a package holds at most 4294967295";
        return false;
    }
    w.u32le(uint32_t(size));
    return true;
}

// Works on the UTF-8 text, where the bytes of multi-byte characters are all 0x80 or above, so only
// real slashes change.
std::string with_backslashes(std::string path) {
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

}  // namespace

bool build_package(const PackageContents& c, std::vector<uint8_t>& out, std::string& error) {
    // Whatever the output held is replaced, and the zeros pad the first part up to the package's
    // offset. After a failure the output holds an unfinished package.
    out.assign(package::kPackageOffset, 0);
    std::memcpy(out.data(), kFirstPartNote.data(), kFirstPartNote.size());
    ByteWriter w(out);
    if (!put_text(w, "title", c.title, error) || !put_text(w, "version", c.version, error) ||
        !put_size(w, "picture", c.picture.size(), error))
        return false;
    w.bytes(c.picture.data(), c.picture.size());
    if (!put_text(w, "vendor key", c.vendor_key, error) || !put_text(w, "product key", c.product_key, error) ||
        !put_text(w, "installed text", c.installed_text, error) ||
        !put_text(w, "not-installed text", c.not_installed_text, error))
        return false;
    // No file count is written, so the entries simply run to the end of the package.
    for (const PackageFile& f : c.files) {
        std::string field = "file " + f.path;
        if (!put_text(w, field + " path", with_backslashes(f.path), error) ||
            !put_size(w, field, f.data.size(), error))
            return false;
        w.bytes(f.data.data(), f.data.size());
    }
    return true;
}

bool check_entry_path(const std::string& path, std::string& reason) {
    if (path.empty()) {
        reason = "the path is empty";
        return false;
    }
    if (path[0] == '/' || path[0] == '\\') {
        reason = "the path is absolute; it must be relative to the install directory";
        return false;
    }
    if (path.find(':') != std::string::npos) {
        reason = "the path holds a drive letter or ':'";
        return false;
    }
    size_t start = 0;
    bool named = false;
    // Both separators split the path, and only a whole ".." component is refused: "a/../b" fails
    // but "a..b" passes. Paths such as "./" have only empty or "." components and are refused
    // after the loop.
    while (start <= path.size()) {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string::npos) end = path.size();
        std::string_view part(path.data() + start, end - start);
        if (part == "..") {
            reason = "the path holds a '..' component";
            return false;
        }
        if (!part.empty() && part != ".") named = true;
        start = end + 1;
    }
    if (!named) {
        reason = "the path names no file";
        return false;
    }
    return true;
}

}  // namespace q::tool
