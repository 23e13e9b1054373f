/*
 * Turns display settings text into a DisplayPrefs value and back. Loading passes the file's text
 * through the line parser, which hands each key and value to parse_pair; saving formats the value
 * with display_prefs_text first. The accepted words must stay the same in both directions, or a
 * saved file would be refused on the next load.
 */
#include "platform/display_prefs.h"
#include "platform/settings_file.h"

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

// Matching is exact and case-sensitive, so "Fit" is refused; a refused pair leaves `out`
// unchanged.
Status parse_pair(std::string_view key, std::string_view value, DisplayPrefs& out) {
    if (key == "scale") {
        // "fit" is stored as 0, while "2" becomes '2' - '0' = 2.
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

std::string display_prefs_path() { return settings_file_path("display.conf"); }

Result<DisplayPrefs> parse_display_prefs(std::string_view text, const std::string& name) {
    DisplayPrefs prefs;
    // Settings missing from the text keep their defaults; an error returns here, so half-filled
    // prefs never reach the caller.
    Q_TRY(parse_setting_lines(text, name, [&](std::string_view key, std::string_view value) {
        return parse_pair(key, value, prefs);
    }));
    return prefs;
}

std::string display_prefs_text(const DisplayPrefs& p) {
    std::string text = "# quelon34 display: scale 1, 2, 3 or fit; filter sharp or smooth\n";
    // A scale outside 1 to 3, such as 7, is written as "fit", which parse_pair accepts.
    text += "scale = " + (p.scale >= 1 && p.scale <= 3 ? std::to_string(p.scale) : std::string("fit")) + "\n";
    text += std::string("filter = ") + (p.smooth ? "smooth" : "sharp") + "\n";
    return text;
}

DisplayPrefs load_display_prefs(const std::string& path) {
    const std::optional<std::string> text = read_settings_text(path, 4096, "display settings");
    if (!text) return {};
    Result<DisplayPrefs> parsed = parse_display_prefs(*text, path);
    if (parsed) return *parsed;
    log_line(parsed.message() + "; using the default display settings");
    return {};
}

Status save_display_prefs(const std::string& path, const DisplayPrefs& prefs) {
    return write_settings_file(path, display_prefs_text(prefs), "display settings");
}

}  // namespace q
