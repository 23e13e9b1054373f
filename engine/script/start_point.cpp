/*
 * Turns a scenario number and an optional label into the byte position where the script starts.
 * The scenario file is read first in either case, which proves that it is there and gives the size
 * that limits a label's offset. The labels file is then searched line by line, and the first line
 * with the wanted label decides the result, whether an offset or an error.
 */
#include "engine/script/start_point.h"

#include <charconv>
#include <cstdio>
#include <string_view>
#include <vector>

#include "common/game_path.h"

namespace q {
namespace {

std::string scenario_name(int scenario, const char* ext) {
    char name[32];
    std::snprintf(name, sizeof name, "SEEN%04d.%s", scenario, ext);
    return name;
}

std::string_view trimmed(std::string_view s) {
    // In a blank line both searches find nothing, so testing `a` is enough. Taking '\r' as blank
    // lets files with CRLF line ends work.
    const size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
    return a == std::string_view::npos ? std::string_view() : s.substr(a, b - a + 1);
}

}  // namespace

Result<uint32_t> find_start_point(const std::string& txt_dir, int scenario, const std::string& label) {
    const std::string txt = txt_dir + scenario_name(scenario, "TXT");
    const std::string found = resolve_existing(txt);
    std::vector<uint8_t> bytes;
    if (found.empty() || !read_game_file(found, bytes))
        return Error{"--start " + std::to_string(scenario) + ": the game has no scenario " + std::to_string(scenario) +
                     " (" + txt + " is missing)"};
    if (label.empty()) return uint32_t(2);
    const std::string lbl = txt_dir + scenario_name(scenario, "LBL");
    const std::string lbl_found = resolve_existing(lbl);
    std::vector<uint8_t> lines;
    if (lbl_found.empty() || !read_game_file(lbl_found, lines))
        return Error{"--start " + std::to_string(scenario) + ":" + label + ": no labels file " + lbl +
                     " (qtool build writes it beside the scenario)"};
    // The view, and each line cut from it, points into `lines`, which must stay unchanged for the
    // whole loop.
    const std::string_view text(reinterpret_cast<const char*>(lines.data()), lines.size());
    for (size_t pos = 0; pos < text.size();) {
        size_t end = text.find('\n', pos);
        // A last line without a newline still counts; pos then becomes text.size() + 1 and the
        // loop ends.
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // The comment is cut before trimming, so "START 2 # intro" becomes "START 2" without a
        // trailing blank.
        if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        line = trimmed(line);
        // Only a space separates label and offset. Blank lines, and lines with a label alone, have
        // none and are passed over.
        const size_t space = line.find(' ');
        if (space == std::string_view::npos || line.substr(0, space) != label) continue;
        const std::string_view number = trimmed(line.substr(space + 1));
        uint32_t offset = 0;
        auto [at, ec] = std::from_chars(number.data(), number.data() + number.size(), offset);
        // The whole rest of the line must be a number, so "12x" is refused, as is a value too
        // large for 32 bits. In a scenario file of 100 bytes the offsets 2 to 99 are accepted.
        if (ec != std::errc() || at != number.data() + number.size() || offset < 2 || offset >= bytes.size())
            return Error{lbl + ": the offset of '" + label + "' is not a place in " + txt};
        return offset;
    }
    return Error{"--start " + std::to_string(scenario) + ":" + label + ": scenario " + std::to_string(scenario) +
                 " has no label '" + label + "' (" + lbl + ")"};
}

}  // namespace q
