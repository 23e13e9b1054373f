/*
 * Turns a TOML manifest into a filled PackageContents, reading the picture and the listed source
 * files on the way. load_package_manifest parses the file, refuses unknown keys, copies the texts,
 * has the picture converted and finally lets load_files collect the entries. Each step runs only
 * if the one before succeeded, and the first problem ends the load with one message in error.
 * After a failure the contents may be partly filled and should not be used.
 */
#include "tools/package_manifest.h"

// The parser reports errors as values here: built inline in this file without
// exceptions (the shared library is built with them).
#undef TOML_SHARED_LIB
#undef TOML_HEADER_ONLY
// These have to be set before toml.h is included. With exceptions on, parse_file would return a
// plain table and throw on bad syntax, and the test of the parse result below would no longer
// detect errors.
#define TOML_SHARED_LIB 0
#define TOML_HEADER_ONLY 1
#define TOML_EXCEPTIONS 0
#include <toml++/toml.h>

#include <filesystem>
#include <initializer_list>
#include <string_view>

#include "common/game_path.h"
#include "tools/package_picture.h"

namespace q::tool {

namespace {

namespace fs = std::filesystem;

std::string at_line(const std::string& file, const toml::node* node) {
    if (node && node->source().begin.line) return file + ":" + std::to_string(node->source().begin.line);
    return file;
}

// A string key: `required` ones must be present; others default to "".
bool get_text(const toml::table& t, std::string_view key, bool required, const std::string& file, std::string& out,
              std::string& error) {
    // file serves only as the start of the messages. A missing key has no node to take a line
    // from, so load_files passes a prefix that already carries the line of the [[file]] entry.
    const toml::node* node = t.get(key);
    if (!node) {
        // out is left untouched here; the optional texts end up as "" because
        // load_package_manifest resets the contents first.
        if (!required) return true;
        error = file + ": the key \"" + std::string(key) + "\" is missing";
        return false;
    }
    std::optional<std::string> v = node->value<std::string>();
    if (!v || !node->is_string()) {
        error = at_line(file, node) + ": \"" + std::string(key) + "\" must be a string";
        return false;
    }
    out = *v;
    return true;
}

// Misspelt keys are errors rather than silently missing texts.
bool only_known_keys(const toml::table& t, std::initializer_list<std::string_view> known, const std::string& file,
                     std::string& error) {
    for (const auto& [key, node] : t) {
        bool ok = false;
        // The comparison is exact, so "Title" is refused where "title" is known.
        for (std::string_view k : known) ok = ok || key.str() == k;
        if (!ok) {
            error = at_line(file, &node) + ": unknown key \"" + std::string(key.str()) + "\"";
            return false;
        }
    }
    return true;
}

// With dir "pkg" the name "picture.png" becomes a path inside pkg. An empty dir is normal: a
// manifest given as plain "demo.toml" has no parent path, and names then count from the working
// directory.
std::string relative_to(const std::string& dir, const std::string& name) {
    fs::path p(name);
    if (p.is_absolute() || dir.empty()) return name;
    return (fs::path(dir) / p).string();
}

bool load_files(const toml::table& t, const std::string& file, const std::string& source_dir, PackageContents& out,
                std::string& error) {
    const toml::node* files = t.get("file");
    // A manifest without [[file]] tables is accepted at this point and adds no entries.
    if (!files) return true;
    const toml::array* list = files->as_array();
    if (!list) {
        error = at_line(file, files) + ": \"file\" must be a list of [[file]] tables";
        return false;
    }
    for (const toml::node& item : *list) {
        const toml::table* entry = item.as_table();
        if (!entry) {
            error = at_line(file, &item) + ": each [[file]] must be a table with path and source";
            return false;
        }
        PackageFile f;
        std::string source, reason;
        if (!only_known_keys(*entry, {"path", "source"}, file, error)) return false;
        if (!get_text(*entry, "path", true, at_line(file, &item), f.path, error) ||
            !get_text(*entry, "source", true, at_line(file, &item), source, error))
            return false;
        // The install path is checked before the source is opened, so a bad path is reported even
        // if the source is missing too.
        if (!check_entry_path(f.path, reason)) {
            error = at_line(file, &item) + ": file path \"" + f.path + "\": " + reason;
            return false;
        }
        std::string source_path = relative_to(source_dir, source);
        if (!read_game_file(source_path, f.data)) {
            error = at_line(file, &item) + ": the source " + source_path + " cannot be read";
            return false;
        }
        // Entries keep the order of the manifest. The data is moved, which spares a second copy of
        // the file's contents.
        out.files.push_back(std::move(f));
    }
    return true;
}

}  // namespace

bool load_package_manifest(const std::string& manifest_path, const std::string& source_dir, PackageContents& out,
                           std::string& error) {
    // Clears what an earlier load may have left, since the optional keys and the file list only
    // add to this.
    out = PackageContents{};
    toml::parse_result parsed = toml::parse_file(manifest_path);
    if (!parsed) {
        const toml::parse_error& e = parsed.error();
        error = manifest_path + ":" + std::to_string(e.source().begin.line) + ": " + std::string(e.description());
        return false;
    }
    const toml::table& t = parsed.table();
    const std::string manifest_dir = fs::path(manifest_path).parent_path().string();
    std::string picture;
    if (!only_known_keys(t, {"title", "version", "picture", "vendor", "product", "installed_text",
                             "not_installed_text", "file"},
                         manifest_path, error))
        return false;
    if (!get_text(t, "title", true, manifest_path, out.title, error) ||
        !get_text(t, "version", false, manifest_path, out.version, error) ||
        !get_text(t, "picture", true, manifest_path, picture, error) ||
        !get_text(t, "vendor", true, manifest_path, out.vendor_key, error) ||
        !get_text(t, "product", true, manifest_path, out.product_key, error) ||
        !get_text(t, "installed_text", false, manifest_path, out.installed_text, error) ||
        !get_text(t, "not_installed_text", true, manifest_path, out.not_installed_text, error))
        return false;
    // The picture is looked up beside the manifest even when a source folder is given; that folder
    // applies to the [[file]] sources alone.
    if (!load_package_picture(relative_to(manifest_dir, picture), out.picture, error)) return false;
    // A given source_dir is used as it stands and is not joined to the manifest's folder, so a
    // relative one counts from the working directory.
    return load_files(t, manifest_path, source_dir.empty() ? manifest_dir : source_dir, out, error);
}

}  // namespace q::tool
