/*
 * Reads a TOML manifest into a PackageContents, with the picture already converted and the
 * contents of each listed file in memory. load_package_manifest checks and parses the text,
 * rejects unknown keys, copies the texts through a table of keys, and then loads the picture and
 * the files. The helpers return a Status that is passed up at the first problem, so a caller gets
 * complete contents or one error. Paths in the manifest are resolved by relative_to against the
 * manifest's folder or the source folder.
 */
#include "tools/package_manifest.h"

// The parser reports errors as values here: built inline in this file without
// exceptions (the shared library is built with them).
#undef TOML_SHARED_LIB
#undef TOML_HEADER_ONLY
// These settings must stand before the include, because the header reads them while it is being
// compiled. With exceptions off, toml::parse returns a result that has to be tested before its
// table is used.
#define TOML_SHARED_LIB 0
#define TOML_HEADER_ONLY 1
#define TOML_EXCEPTIONS 0
#include <toml++/toml.h>

#include <filesystem>
#include <initializer_list>
#include <string_view>

#include "common/game_path.h"
#include "common/toml_text.h"
#include "tools/package_picture.h"

namespace q::tool {

namespace {

namespace fs = std::filesystem;

// A line of 0 means that the node has no known position; the file name then stands alone.
std::string at_line(const std::string& file, const toml::node* node) {
    if (node && node->source().begin.line) return file + ":" + std::to_string(node->source().begin.line);
    return file;
}

// A string key: `required` ones must be present; others default to "".
Status get_text(const toml::table& t, std::string_view key, bool required, const std::string& file,
                std::string& out) {
    // An absent optional key leaves `out` as the caller made it. `required` asks only for the key
    // to be there: an empty string is accepted.
    const toml::node* node = t.get(key);
    if (!node) {
        if (!required) return {};
        return Error{file + ": the key \"" + std::string(key) + "\" is missing"};
    }
    std::optional<std::string> v = node->value<std::string>();
    // Other types are refused, not converted: version = 1.01 without quotes is an error.
    if (!v || !node->is_string()) return Error{at_line(file, node) + ": \"" + std::string(key) + "\" must be a string"};
    out = *v;
    return {};
}

// Misspelt keys are errors rather than silently missing texts.
Status only_known_keys(const toml::table& t, std::initializer_list<std::string_view> known,
                       const std::string& file) {
    for (const auto& [key, node] : t) {
        bool ok = false;
        for (std::string_view k : known) ok = ok || key.str() == k;
        if (!ok) return Error{at_line(file, &node) + ": unknown key \"" + std::string(key.str()) + "\""};
    }
    return {};
}

// An empty `dir` is what parent_path() gives for a manifest named without a folder, such as
// "m.toml"; the name is then used as it stands.
std::string relative_to(const std::string& dir, const std::string& name) {
    fs::path p(name);
    if (p.is_absolute() || dir.empty()) return name;
    return (fs::path(dir) / p).string();
}

Status load_files(const toml::table& t, const std::string& file, const std::string& source_dir,
                  PackageContents& out) {
    const toml::node* files = t.get("file");
    // A manifest without any [[file]] is accepted and gives a package with no entries.
    if (!files) return {};
    const toml::array* list = files->as_array();
    if (!list) return Error{at_line(file, files) + ": \"file\" must be a list of [[file]] tables"};
    for (const toml::node& item : *list) {
        const toml::table* entry = item.as_table();
        if (!entry) return Error{at_line(file, &item) + ": each [[file]] must be a table with path and source"};
        PackageFile f;
        std::string source;
        if (Status known = only_known_keys(*entry, {"path", "source"}, file); !known) return known;
        // The entry's line goes in as the file name, since a missing key has no node of its own to
        // take a line from.
        if (Status path = get_text(*entry, "path", true, at_line(file, &item), f.path); !path) return path;
        if (Status src = get_text(*entry, "source", true, at_line(file, &item), source); !src) return src;
        // Checked here because build_package stores paths unchecked, and before the source is
        // read.
        if (Status checked = check_entry_path(f.path); !checked)
            return Error{at_line(file, &item) + ": file path \"" + f.path + "\": " + checked.message()};
        std::string source_path = relative_to(source_dir, source);
        if (Status read = read_game_file(source_path, f.data); !read)
            return Error{at_line(file, &item) + ": the source " + read.message()};
        // The order of the [[file]] tables becomes the order of the entries in the package.
        out.files.push_back(std::move(f));
    }
    return {};
}

}  // namespace

Result<PackageContents> load_package_manifest(const std::string& manifest_path, const std::string& source_dir) {
    PackageContents out;
    std::vector<uint8_t> bytes;
    if (!read_game_file(manifest_path, bytes)) return error_at(manifest_path, "cannot be read");
    const std::string text(bytes.begin(), bytes.end());
    if (Status checked = check_toml_text(text, manifest_path); !checked) return checked.error();
    toml::parse_result parsed = toml::parse(text, manifest_path);
    if (!parsed) {
        const toml::parse_error& e = parsed.error();
        return Error{manifest_path + ":" + std::to_string(e.source().begin.line) + ": " + std::string(e.description())};
    }
    // A reference into `parsed`, which must stay alive as long as `t` is used.
    const toml::table& t = parsed.table();
    const std::string manifest_dir = fs::path(manifest_path).parent_path().string();
    std::string picture;
    // Done before the texts are fetched, so that a misspelt "vender" is reported as an unknown key
    // with its line and not as a missing "vendor".
    if (Status known = only_known_keys(t,
                                       {"title", "version", "picture", "vendor", "product", "installed_text",
                                        "not_installed_text", "file"},
                                       manifest_path);
        !known)
        return known.error();
    struct Key {
        std::string_view name;
        bool required;
        std::string* out;
    };
    // Each row points at the string to fill. The picture goes to a local because the manifest
    // gives its path, while `out` holds the converted block.
    const Key keys[] = {{"title", true, &out.title},
                        {"version", false, &out.version},
                        {"picture", true, &picture},
                        {"vendor", true, &out.vendor_key},
                        {"product", true, &out.product_key},
                        {"installed_text", false, &out.installed_text},
                        {"not_installed_text", true, &out.not_installed_text}};
    for (const Key& k : keys)
        if (Status got = get_text(t, k.name, k.required, manifest_path, *k.out); !got) return got.error();
    // The picture is looked up from the manifest's folder even when another source folder is
    // given; `source_dir` moves only the [[file]] sources. A relative `source_dir` is not joined
    // to the manifest's folder.
    Result<std::vector<uint8_t>> block = load_package_picture(relative_to(manifest_dir, picture));
    if (!block) return block.error();
    out.picture = std::move(*block);
    if (Status files = load_files(t, manifest_path, source_dir.empty() ? manifest_dir : source_dir, out); !files)
        return files.error();
    return out;
}

}  // namespace q::tool
