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
#include "tools/scenario_key_detect.h"

namespace q::tool {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: qtool textkey [--write] GAME_DIR | SEEN0000.TXT...\n"
    "\n"
    "Finds the key that a game's message texts are scrambled with and prints it\n"
    "(as 0xNN). GAME_DIR is a disc-0 folder (its TXT folder is read) or a folder\n"
    "of scenario files. --write records the key in GAME_DIR/QUELON34.KEY, where\n"
    "the engine and qtool find it; other lines of that file are kept.\n";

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
bool write_key_file(const std::string& path, uint8_t key, std::string& error) {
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
    Status written = write_file_atomic(path, reinterpret_cast<const uint8_t*>(text.data()), text.size());
    if (!written) error = written.message();
    return written.ok();
}

}  // namespace

int cmd_textkey(int argc, char** argv) {
    bool write = false;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (!std::strcmp(argv[i], "--write")) write = true;
        else if (argv[i][0] == '-') {
            log_line_for("textkey", std::string("unknown option '") + argv[i] + "'");
            log_text(kUsage);
            return 2;
        } else paths.push_back(argv[i]);
    }
    if (paths.empty()) {
        log_text(kUsage);
        return 2;
    }
    std::error_code ec;
    std::string game_dir;
    std::vector<std::string> files;
    for (const std::string& p : paths) {
        if (fs::is_directory(p, ec)) {
            game_dir = p;
            std::vector<std::string> in_dir = scenario_files(p);
            if (in_dir.empty()) {
                log_line_for("textkey", p + ": no scenario files (SEEN*.TXT) in it or in its TXT folder");
                return 1;
            }
            files.insert(files.end(), in_dir.begin(), in_dir.end());
        } else {
            files.push_back(p);
        }
    }
    if (write && (paths.size() != 1 || game_dir.empty())) {
        log_line_for("textkey", "--write takes one game folder");
        return 2;
    }
    std::vector<std::vector<uint8_t>> contents;
    for (const std::string& f : files) {
        contents.emplace_back();
        if (!read_game_file(f, contents.back())) {
            log_line_for("textkey", f + ": cannot be read");
            return 1;
        }
    }
    KeyGuess g = detect_text_key(contents);
    if (!g.texts) {
        log_line_for("textkey", "no message text decodes with any key in " + std::to_string(files.size()) + " file(s)");
        return 1;
    }
    if (!g.found) {
        std::string others;
        for (uint8_t k : g.ties) others += " " + hex(k);
        log_line_for("textkey", "the texts decode equally well with " + hex(g.key) + " and" + others + "; give more files");
        return 1;
    }
    std::printf("%s\n", hex(g.key).c_str());
    log_line_for("textkey", std::to_string(g.texts) + " text(s); " + std::to_string(g.files_whole) + " of " + std::to_string(files.size()) + " file(s) decode to their end");
    if (write) {
        std::string path = game_dir + (game_dir.back() == '/' ? "" : "/") + kKeyFileName;
        std::string error;
        if (!write_key_file(path, g.key, error)) {
            log_line_for("textkey", path + ": " + error);
            return 1;
        }
    }
    return 0;
}

}  // namespace q::tool
