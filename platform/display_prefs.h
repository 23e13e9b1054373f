// How the window shows the 640x480 picture: its scale (1x, 2x, 3x or fitted to
// the window) and its filter (sharp or smooth). Kept in the engine's own
// configuration file, $XDG_CONFIG_HOME/quelon34/display.conf (else
// ~/.config/quelon34/display.conf), never in the game's system save:
//
//   # quelon34 display
//   scale = fit        (1, 2, 3 or fit)
//   filter = sharp     (sharp or smooth)
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "common/result.h"

namespace q {

struct DisplayPrefs {
    uint8_t scale = 0;   // 1, 2, 3; 0 fits the picture to the window
    uint8_t smooth = 0;  // 1 smooth (linear) scaling, 0 sharp pixels
    bool operator==(const DisplayPrefs&) const = default;
};

// The file's path; empty when neither XDG_CONFIG_HOME nor HOME is set.
std::string display_prefs_path();

// Parses the file's text; a bad line fails with "NAME:LINE: problem".
Result<DisplayPrefs> parse_display_prefs(std::string_view text, const std::string& name);
std::string display_prefs_text(const DisplayPrefs& prefs);

// Reads the file: the defaults when it does not exist; a damaged file is
// reported on stderr (naming it and the line) and gives the defaults.
DisplayPrefs load_display_prefs(const std::string& path);
// Writes the file (and its folder), atomically.
Status save_display_prefs(const std::string& path, const DisplayPrefs& prefs);

}  // namespace q
