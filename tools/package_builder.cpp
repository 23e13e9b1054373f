/*
 * Turns a PackageContents into the bytes of an update package and judges the install paths given
 * for it. build_package makes the first part, then put_fields appends the fields and entries
 * through one ByteWriter; the first error ends the layout and is returned instead of the bytes.
 * The format has no tags and no entry count, so the order of the writes is the format, and
 * dump_package reads in the same order. check_entry_path takes no part in the layout: the manifest
 * loader calls it beforehand.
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

Status put_text(ByteWriter& w, std::string_view field, const std::string& utf8) {
    std::string sjis;
    if (!utf8_to_cp932(utf8, sjis))
        return Error{std::string(field) + " \"" + utf8 + "\" has characters without a Shift-JIS form"};
    // A text of exactly 260 bytes is refused too: the zeroed block below must keep at least one
    // NUL behind the text, since dump_package rejects a field without one.
    if (sjis.size() >= package::kTextFieldSize)
        return Error{std::string(field) + " \"" + utf8 + "\" is " + std::to_string(sjis.size()) +
                     " bytes in Shift-JIS; at most 259 fit in its field"};
    uint8_t block[package::kTextFieldSize] = {};
    std::memcpy(block, sjis.data(), sjis.size());
    w.bytes(block, sizeof block);
    return {};
}

Status put_size(ByteWriter& w, std::string_view field, size_t size) {
    // The cast below would cut a larger size silently: 4294967296 would be stored as 0.
    if (size > UINT32_MAX)
        return Error{std::string(field) + " is " + std::to_string(size) + " bytes; a package holds at most 4294967295"};
    w.u32le(uint32_t(size));
    return {};
}

// Runs on the UTF-8 text, before the Shift-JIS conversion. The bytes of a multi-byte character are
// all above 127 there, so only real slashes match.
std::string with_backslashes(std::string path) {
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

// Writes the fields and the entries that follow the first part.
Status put_fields(const PackageContents& c, ByteWriter& w) {
    if (Status s = put_text(w, "title", c.title); !s) return s;
    if (Status s = put_text(w, "version", c.version); !s) return s;
    if (Status s = put_size(w, "picture", c.picture.size()); !s) return s;
    w.bytes(c.picture.data(), c.picture.size());
    const std::pair<const char*, const std::string*> texts[] = {{"vendor key", &c.vendor_key},
                                                                {"product key", &c.product_key},
                                                                {"installed text", &c.installed_text},
                                                                {"not-installed text", &c.not_installed_text}};
    for (const auto& [field, text] : texts)
        if (Status s = put_text(w, field, *text); !s) return s;
    for (const PackageFile& f : c.files) {
        std::string field = "file " + f.path;
        if (Status s = put_text(w, field + " path", with_backslashes(f.path)); !s) return s;
        if (Status s = put_size(w, field, f.data.size()); !s) return s;
        w.bytes(f.data.data(), f.data.size());
    }
    return {};
}

}  // namespace

Result<std::vector<uint8_t>> build_package(const PackageContents& c) {
    std::vector<uint8_t> out(package::kPackageOffset, 0);
    std::memcpy(out.data(), kFirstPartNote.data(), kFirstPartNote.size());
    ByteWriter w(out);
    if (Status laid = put_fields(c, w); !laid) return laid.error();
    return out;
}

Status check_entry_path(const std::string& path) {
    if (path.empty()) return Error{"the path is empty"};
    if (path[0] == '/' || path[0] == '\\')
        return Error{"the path is absolute; it must be relative to the install directory"};
    if (path.find(':') != std::string::npos) return Error{"the path holds a drive letter or ':'"};
    size_t start = 0;
    bool named = false;
    // Components are compared whole, so "a..b" passes while "a/../b" fails. Empty and "."
    // components are skipped without counting as a name: "./" splits into "." and an empty part,
    // leaves `named` false and is refused below.
    while (start <= path.size()) {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string::npos) end = path.size();
        std::string_view part(path.data() + start, end - start);
        if (part == "..") return Error{"the path holds a '..' component"};
        if (!part.empty() && part != ".") named = true;
        start = end + 1;
    }
    if (!named) return Error{"the path names no file"};
    return {};
}

}  // namespace q::tool
