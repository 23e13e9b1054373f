// qtool textkey: finds the text key of a game's scenario files.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/game_path.h"
#include "common/log.h"
#include "engine/text/text_key.h"
#include "tools/commands.h"
#include "tools/options.h"
#include "tools/scenario_key_detect.h"

namespace q::tool {
namespace {

namespace fs = std::filesystem;

constexpr OptionDef kOptions[] = {
    {"--write", 0, "", "record the key in GAME_DIR/QUELON34.KEY (its other lines are kept)"},
};

constexpr CommandDef kCommand{
    "qtool textkey GAME_DIR | SEEN0000.TXT...",
    "Finds the key that a game's message texts are scrambled with and prints it\n"
    "(as 0xNN). GAME_DIR is a disc-0 folder (its TXT folder is read) or a folder\n"
    "of scenario files. The engine and qtool find a recorded key in the game's\n"
    "QUELON34.KEY.\n",
    kOptions, 1, -1};

bool is_scenario_name(const std::string& name) {
    std::string up = name;
    std::transform(up.begin(), up.end(), up.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return up.size() >= 12 && up.compare(0, 4, "SEEN") == 0 && up.compare(up.size() - 4, 4, ".TXT") == 0;
}

// The scenario files of a folder, or of its TXT folder.
std::vector<std::string> scenario_files(const std::string& dir) {
    std::vector<std::string> found;
    std::string txt = resolve_existing(dir + "/TXT");
    std::error_code ec;
    fs::path where = !txt.empty() && fs::is_directory(txt, ec) ? fs::path(txt) : fs::path(dir);
    for (const auto& e : fs::directory_iterator(where, ec))
        if (e.is_regular_file(ec) && is_scenario_name(e.path().filename().string())) found.push_back(e.path().string());
    std::sort(found.begin(), found.end());
    return found;
}

std::string hex(uint8_t k) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "0x%02X", k);
    return buf;
}

// Writes the key into the key file, keeping the file's other lines.
Status write_key_file(const std::string& path, uint8_t key) {
    std::vector<uint8_t> old;
    std::string text;
    bool replaced = false;
    if (read_game_file(path, old)) {
        std::string all(old.begin(), old.end());
        size_t at = 0;
        while (at < all.size()) {
            size_t nl = all.find('\n', at);
            std::string line = all.substr(at, nl == std::string::npos ? std::string::npos : nl - at);
            at = nl == std::string::npos ? all.size() : nl + 1;
            std::string name = line.substr(0, line.find('='));
            name.erase(0, name.find_first_not_of(" \t"));
            name.erase(name.find_last_not_of(" \t") + 1);
            if (name == "text" && line.find('=') != std::string::npos) {
                line = "text = " + hex(key);
                replaced = true;
            }
            text += line + "\n";
        }
    } else {
        text = "# Keys of this game, read by quelon34 and qtool.\n";
    }
    if (!replaced) text += "text = " + hex(key) + "\n";
    return write_file_atomic(path, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// The scenario files named: files as given, folders by their scenario files.
// The last folder is the game folder. False after the message.
bool collect_files(const std::vector<std::string>& paths, std::string& game_dir, std::vector<std::string>& files) {
    std::error_code ec;
    for (const std::string& p : paths) {
        if (!fs::is_directory(p, ec)) {
            files.push_back(p);
            continue;
        }
        game_dir = p;
        std::vector<std::string> in_dir = scenario_files(p);
        if (in_dir.empty()) {
            log_line_for("textkey", p + ": no scenario files (SEEN*.TXT) in it or in its TXT folder");
            return false;
        }
        files.insert(files.end(), in_dir.begin(), in_dir.end());
    }
    return true;
}

bool read_files(const std::vector<std::string>& files, std::vector<std::vector<uint8_t>>& contents) {
    for (const std::string& f : files) {
        contents.emplace_back();
        if (Status read = read_game_file(f, contents.back()); !read) {
            log_line_for("textkey", read.message());
            return false;
        }
    }
    return true;
}

// Prints the key found, or says why there is none (false).
bool report_guess(const KeyGuess& g, size_t file_count) {
    if (!g.texts) {
        log_line_for("textkey", "no message text decodes with any key in " + std::to_string(file_count) + " file(s)");
        return false;
    }
    if (!g.found) {
        std::string others;
        for (uint8_t k : g.ties) others += " " + hex(k);
        log_line_for("textkey", "the texts decode equally well with " + hex(g.key) + " and" + others + "; give more files");
        return false;
    }
    std::printf("%s\n", hex(g.key).c_str());
    log_line_for("textkey", std::to_string(g.texts) + " text(s); " + std::to_string(g.files_whole) + " of " +
                                std::to_string(file_count) + " file(s) decode to their end");
    return true;
}

bool record_key(const std::string& game_dir, uint8_t key) {
    std::string path = game_dir + (game_dir.back() == '/' ? "" : "/") + kKeyFileName;
    Status written = write_key_file(path, key);
    if (written) return true;
    log_line_for("textkey", path + ": " + written.message());
    return false;
}

int run_textkey(const ParsedOptions& p) {
    const bool write = p.has("--write");
    const std::vector<std::string>& paths = p.operands;
    std::string game_dir;
    std::vector<std::string> files;
    if (!collect_files(paths, game_dir, files)) return 1;
    if (write && (paths.size() != 1 || game_dir.empty()))
        return usage_failure("textkey", kCommand, "--write takes one game folder");
    std::vector<std::vector<uint8_t>> contents;
    if (!read_files(files, contents)) return 1;
    const KeyGuess g = detect_text_key(contents);
    if (!report_guess(g, files.size())) return 1;
    if (write && !record_key(game_dir, g.key)) return 1;
    return 0;
}

}  // namespace

int cmd_textkey(int argc, char** argv) { return run_command("textkey", kCommand, argc, argv, run_textkey); }

}  // namespace q::tool
