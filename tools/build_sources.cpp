/*
 * Finds a game's source files, names their outputs and decides which are stale, and reads the
 * cursor settings. A build step lists a folder with sorted_files, maps scenario sources through
 * scenario_number and scenario_file_name, and asks up_to_date before it makes anything. No state
 * is kept between calls, so the files' dates are the only record of earlier builds.
 */
#include "tools/build_sources.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "common/game_path.h"
#include "tools/options.h"

namespace q::tool {

namespace fs = std::filesystem;

namespace {

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// Text of nothing but blanks gives an empty string. The '\r' is in the set so that lines ending in
// CR LF read the same as those ending in LF.
std::string trimmed(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

}  // namespace

// A folder that can't be opened gives an empty list, which lets optional source folders be absent.
// Sorting is needed because directory order is unspecified.
std::vector<fs::path> sorted_files(const fs::path& dir, const std::string& ext) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.is_regular_file() && (ext.empty() || lower(e.path().extension().string()) == lower(ext)))
            out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

// Returns -1 for a file that is not a scenario. "story" is 0 and "seen0012" is 12: four letters,
// then exactly four digits, so stoi can't fail or overflow.
int scenario_number(const fs::path& file) {
    const std::string stem = lower(file.stem().string()), ext = file.extension().string();
    if (ext != ".src") return -1;
    if (stem == "story") return 0;
    if (stem.size() != 8 || stem.compare(0, 4, "seen") ||
        !std::all_of(stem.begin() + 4, stem.end(), [](unsigned char c) { return std::isdigit(c); }))
        return -1;
    return std::stoi(stem.substr(4));
}

std::string scenario_file_name(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "SEEN%04d.TXT", number);
    return name;
}

// A missing output is stale. Equal times count as up to date; only a strictly newer input forces a
// rebuild.
bool up_to_date(const fs::path& out, const std::vector<fs::path>& inputs) {
    std::error_code ec;
    const fs::file_time_type made = fs::last_write_time(out, ec);
    if (ec) return false;
    for (const fs::path& in : inputs) {
        const fs::file_time_type changed = fs::last_write_time(in, ec);
        if (!ec && changed > made) return false;
    }
    return true;
}

Status copy_file_atomic(const fs::path& from, const fs::path& to) {
    std::vector<uint8_t> bytes;
    Q_TRY(read_game_file(from.string(), bytes));
    return write_file_atomic(to.string(), bytes.data(), bytes.size());
}

// A missing file gives the defaults, and so does a setting that is not named. The first bad line
// ends the reading with its file and line number.
Result<CursorSettings> read_cursor_settings(const fs::path& file) {
    CursorSettings s;
    std::vector<uint8_t> bytes;
    if (!fs::exists(file)) return s;
    Q_TRY(read_game_file(file.string(), bytes));
    const std::string text(bytes.begin(), bytes.end());
    size_t pos = 0;
    for (int line = 1; pos < text.size(); ++line) {
        size_t end = text.find('\n', pos);
        // The last line may lack its newline; pos then passes the end of the text and the loop
        // stops.
        if (end == std::string::npos) end = text.size();
        std::string l = text.substr(pos, end - pos);
        pos = end + 1;
        // The comment is cut off before trimming, so a line holding only a comment becomes empty
        // and is skipped, though still counted.
        if (size_t hash = l.find('#'); hash != std::string::npos) l.resize(hash);
        l = trimmed(l);
        if (l.empty()) continue;
        const size_t eq = l.find('=');
        const std::string where = file.string() + ":" + std::to_string(line);
        if (eq == std::string::npos) return Error{where + ": expected NAME = VALUE"};
        const std::string name = trimmed(l.substr(0, eq)), value = trimmed(l.substr(eq + 1));
        const size_t comma = value.find(',');
        if (name == "rate") {
            if (!option_number(value, 1, 60000, s.rate_ms)) return Error{where + ": rate takes 1-60000 ms"};
        } else if (name == "hotspot") {
            if (comma == std::string::npos || !option_number(trimmed(value.substr(0, comma)), 0, 255, s.hot_x) ||
                !option_number(trimmed(value.substr(comma + 1)), 0, 255, s.hot_y))
                return Error{where + ": hotspot takes X,Y, 0-255 each"};
        } else {
            return Error{where + ": unknown setting '" + name + "' (rate and hotspot are known)"};
        }
    }
    return s;
}

}  // namespace q::tool
