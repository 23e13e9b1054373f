#include "platform/display_prefs.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>
#include <system_error>

#include "common/game_path.h"
#include "common/log.h"

namespace q {
namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

Status parse_pair(std::string_view key, std::string_view value, DisplayPrefs& out) {
    if (key == "scale") {
        if (value == "fit") out.scale = 0;
        else if (value == "1" || value == "2" || value == "3") out.scale = uint8_t(value[0] - '0');
        else return Error{"scale must be 1, 2, 3 or fit, not \"" + std::string(value) + "\""};
    } else if (key == "filter") {
        if (value == "sharp") out.smooth = 0;
        else if (value == "smooth") out.smooth = 1;
        else return Error{"filter must be sharp or smooth, not \"" + std::string(value) + "\""};
    } else {
        return Error{"unknown setting \"" + std::string(key) + "\" (scale, filter)"};
    }
    return {};
}

}  // namespace

std::string display_prefs_path() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    std::string base = xdg && *xdg ? std::string(xdg) : std::string();
    if (base.empty()) {
        const char* home = std::getenv("HOME");
        if (!home || !*home) return {};
        base = std::string(home) + "/.config";
    }
    if (base.back() != '/') base += '/';
    return base + "quelon34/display.conf";
}

Result<DisplayPrefs> parse_display_prefs(std::string_view text, const std::string& name) {
    DisplayPrefs prefs;
    int number = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++number;
        if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        line = trim(line);
        if (line.empty()) continue;
        const size_t eq = line.find('=');
        const std::string where = name + ":" + std::to_string(number);
        if (eq == std::string_view::npos) return error_at(where, "expected \"NAME = VALUE\"");
        if (Status set = parse_pair(trim(line.substr(0, eq)), trim(line.substr(eq + 1)), prefs); !set)
            return error_at(where, set.message());
    }
    return prefs;
}

std::string display_prefs_text(const DisplayPrefs& p) {
    std::string text = "# quelon34 display: scale 1, 2, 3 or fit; filter sharp or smooth\n";
    text += "scale = " + (p.scale >= 1 && p.scale <= 3 ? std::to_string(p.scale) : std::string("fit")) + "\n";
    text += std::string("filter = ") + (p.smooth ? "smooth" : "sharp") + "\n";
    return text;
}

DisplayPrefs load_display_prefs(const std::string& path) {
    if (path.empty()) return {};
    std::vector<uint8_t> bytes;
    if (Status read = read_game_file(path, bytes); !read) {
        std::error_code ec;
        if (std::filesystem::exists(path, ec)) log_line(read.message() + "; the display settings are the defaults");
        return {};
    }
    std::string text(bytes.begin(), bytes.end());
    if (text.size() > 4096) {
        log_line(path + ": not a display settings file (too long); using the defaults");
        return {};
    }
    Result<DisplayPrefs> parsed = parse_display_prefs(text, path);
    if (parsed) return *parsed;
    log_line(parsed.message() + "; using the default display settings");
    return {};
}

Status save_display_prefs(const std::string& path, const DisplayPrefs& prefs) {
    if (path.empty()) return Error{"no place for the display settings: neither XDG_CONFIG_HOME nor HOME is set"};
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (ec) return error_at(path, "cannot make the folder: " + ec.message());
    const std::string temp = path + ".new";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << display_prefs_text(prefs);
        if (!out.flush()) return error_at(temp, "cannot write the display settings");
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) return error_at(path, "cannot replace the display settings");
    return {};
}

}  // namespace q
