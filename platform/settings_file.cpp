/*
 * Finds, reads, parses and writes small text files of settings. An empty path from
 * settings_file_path means there is no place for them: the reader then returns nothing without a
 * word, the writer an error. parse_setting_lines works on text already in memory and knows only
 * the form of a line; what a key or value means is left to the callback.
 */
#include "platform/settings_file.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "common/game_path.h"
#include "common/log.h"

namespace q {
namespace {

// Takes off '\r' as well, so that files with CRLF line ends read the same. The result is a view
// into the caller's text, not a copy.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

}  // namespace

std::string settings_file_path(std::string_view file_name) {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // A variable that is set but empty counts as unset, here and for HOME below.
    std::string base = xdg && *xdg ? std::string(xdg) : std::string();
    if (base.empty()) {
        const char* home = std::getenv("HOME");
        if (!home || !*home) return {};
        base = std::string(home) + "/.config";
    }
    if (base.back() != '/') base += '/';
    return base + "quelon34/" + std::string(file_name);
}

Status parse_setting_lines(std::string_view text, const std::string& name,
                           const std::function<Status(std::string_view key, std::string_view value)>& pair) {
    int number = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        // A last line without a newline ends with the text; pos then lands one past the size and
        // the loop stops.
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++number;
        // A '#' cuts the line wherever it stands, so no value can contain one: "A = 1 # x" becomes
        // "A = 1".
        if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        line = trim(line);
        if (line.empty()) continue;
        // Only the first '=' divides the line: "A = b=c" gives the key "A" and the value "b=c". An
        // empty key or value is passed on for the callback to judge.
        const size_t eq = line.find('=');
        const std::string where = name + ":" + std::to_string(number);
        if (eq == std::string_view::npos) return error_at(where, "expected \"NAME = VALUE\"");
        if (Status set = pair(trim(line.substr(0, eq)), trim(line.substr(eq + 1))); !set)
            return error_at(where, set.message());
    }
    return {};
}

std::optional<std::string> read_settings_text(const std::string& path, size_t longest, std::string_view what) {
    if (path.empty()) return std::nullopt;
    std::vector<uint8_t> bytes;
    if (Status read = read_game_file(path, bytes); !read) {
        std::error_code ec;
        if (std::filesystem::exists(path, ec)) log_line(read.message() + "; the " + std::string(what) + " are the defaults");
        return std::nullopt;
    }
    if (bytes.size() > longest) {
        log_line(path + ": not a " + std::string(what) + " file (too long); using the defaults");
        return std::nullopt;
    }
    return std::string(bytes.begin(), bytes.end());
}

Status write_settings_file(const std::string& path, const std::string& text, std::string_view what) {
    if (path.empty())
        return Error{"no place for the " + std::string(what) + ": neither XDG_CONFIG_HOME nor HOME is set"};
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (ec) return error_at(path, "cannot make the folder: " + ec.message());
    // Beside the target, so that the rename stays within one file system and replaces the old file
    // in one step.
    const std::string temp = path + ".new";
    {
        // The inner block closes the stream before the rename. The flush brings out a write error
        // while the old file is still untouched.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) return error_at(temp, "cannot write the " + std::string(what));
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) return error_at(path, "cannot replace the " + std::string(what));
    return {};
}

}  // namespace q
