// qtool save: looking into slot save files.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/game_path.h"
#include "common/log.h"
#include "common/png_io.h"
#include "engine/resources/game_config.h"
#include "engine/resources/game_data.h"
#include "engine/save/slot_file.h"
#include "tools/commands.h"

namespace q::tool {
namespace {

constexpr const char* kUsage =
    "usage: qtool save dump SLOT.SAV --game DIR [--thumbnail OUT.png]\n"
    "       qtool save check SLOT.SAV --game DIR\n"
    "\n"
    "dump prints a slot file's date, scenario, resume position, the variables\n"
    "that are not zero and both return stacks (the levels that are used), and\n"
    "with --thumbnail writes its thumbnail as a PNG. check says whether the game\n"
    "in DIR (the folder of its QUELON34.DAT) would load the file, and why not.\n"
    "Exit status: 0 when the file is readable (dump) or would be loaded (check),\n"
    "1 otherwise, 2 for a usage error.\n";

// Returns the usage status so that a caller can report and leave in one statement.
int usage_error(const std::string& what) {
    log_line("save: " + what);
    std::fputs(kUsage, stderr);
    return 2;
}

// An empty string means that the argument was not given; parse_args relies on this for its checks.
struct Args {
    std::string action, slot, game, thumbnail;
};

// Options and bare words may come in mixed order: the first bare word is the action, the second
// the slot file, and a third is refused. An option without its value matches none of the cases and
// is reported as unexpected.
bool parse_args(int argc, char** argv, Args& a, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string s = argv[i];
        if (s == "--game" && i + 1 < argc) a.game = argv[++i];
        else if (s == "--thumbnail" && i + 1 < argc) a.thumbnail = argv[++i];
        else if (!s.empty() && s[0] != '-' && a.action.empty()) a.action = s;
        else if (!s.empty() && s[0] != '-' && a.slot.empty()) a.slot = s;
        else {
            error = "unexpected argument '" + s + "'";
            return false;
        }
    }
    // Only the first problem found is reported. An empty error doubles as the sign of success, so
    // the caller must pass in an empty string.
    if (a.action != "dump" && a.action != "check") error = a.action.empty() ? "missing action" : "unknown action '" + a.action + "'";
    else if (a.slot.empty()) error = "missing SLOT.SAV";
    else if (a.game.empty()) error = "missing --game DIR";
    else if (a.thumbnail.size() && a.action != "dump") error = "--thumbnail belongs to dump";
    return error.empty();
}

// The game's thumbnail size code from DIR/QUELON34.DAT.
bool game_thumbnail_code(const std::string& dir, uint8_t& code) {
    // back() needs a string that is not empty, which holds because parse_args refuses an empty
    // --game.
    std::string path = join_game_path(dir.back() == '/' ? dir : dir + "/", "QUELON34.DAT");
    std::vector<uint8_t> bytes;
    auto config = std::make_unique<GameConfig>();
    if (!read_game_file(path, bytes) || !parse_game_data(bytes.data(), bytes.size(), *config)) {
        log_line(path + ": not a readable game data file");
        return false;
    }
    code = config->thumbnail_code;
    return true;
}

// Turns the slot's pixels, stored as blue, green, red and a fourth byte, into RGBA with the top
// row first. With a height of 3, output row 0 is read from stored row 2. The fourth byte is
// ignored and the PNG is written fully opaque.
bool write_thumbnail(const std::string& out, const SlotView& v) {
    const int w = v.thumb.width, h = v.thumb.height;
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y) {
        const uint8_t* src = v.pixels + size_t(h - 1 - y) * size_t(w) * 4;  // bottom-up rows
        uint8_t* dst = rgba.data() + size_t(y) * size_t(w) * 4;
        for (int x = 0; x < w; ++x, src += 4, dst += 4) {
            dst[0] = src[2];
            dst[1] = src[1];
            dst[2] = src[0];
            dst[3] = 255;
        }
    }
    if (Status st = write_png_rgba(out, w, h, rgba.data()); !st) {
        log_line(st.message());
        return false;
    }
    return true;
}

int dump(const Args& a, const std::vector<uint8_t>& bytes, uint8_t game_code) {
    SlotView v;
    if (const char* problem = parse_slot_file(bytes.data(), bytes.size(), v)) {
        log_line(a.slot + ": " + problem);
        return 1;
    }
    // Only a warning, because the file is read by its own size code and can be listed whatever the
    // game uses. The comparison takes the code that thumbnail_size gives for the game's value, not
    // the raw value.
    if (v.thumb.stored_code != thumbnail_size(game_code).stored_code)
        std::printf("warning: the game's thumbnail size code is %u, the file's %u\n", unsigned(game_code),
                    unsigned(v.thumb.stored_code));
    std::printf("date      %04u-%02u-%02u %02u:%02u:%02u\n", v.date.year, v.date.month, v.date.day, v.date.hour,
                v.date.minute, v.date.second);
    std::printf("thumbnail code %u, %dx%d\n", unsigned(v.thumb.stored_code), v.thumb.width, v.thumb.height);
    std::printf("scenario  %u\n", unsigned(v.state.scenario));
    std::printf("position  %u\n", unsigned(v.state.position));
    std::printf("variables");
    // Counts the variables printed so far and so places the line breaks: numbers 0, 6, 12 and so
    // on start a new line, and the others follow a comma. If it is still 0 at the end, the list
    // reads "(all zero)".
    int shown = 0;
    for (size_t i = 0; i < v.state.variables.size(); ++i)
        if (v.state.variables[i]) std::printf("%s V[%zu] = %d", shown++ % 6 ? "," : "\n ", i, v.state.variables[i]);
    std::printf("%s\n", shown ? "" : " (all zero)");
    std::printf("scenario stack (level: scenario, position)\n");
    // Both stacks come from the same array of levels. Each listing keeps the level's own index, so
    // unused levels in between show up as gaps in the numbers.
    for (size_t i = 0; i < v.state.levels.size(); ++i)
        if (v.state.levels[i].scenario || v.state.levels[i].scenario_position)
            std::printf("  %3zu: %u, %u\n", i, unsigned(v.state.levels[i].scenario),
                        unsigned(v.state.levels[i].scenario_position));
    std::printf("call stack (level: position)\n");
    for (size_t i = 0; i < v.state.levels.size(); ++i)
        if (v.state.levels[i].call_position) std::printf("  %3zu: %u\n", i, unsigned(v.state.levels[i].call_position));
    // The picture comes last, so the listing has already been printed if writing the PNG fails;
    // only the status then changes to 1.
    if (!a.thumbnail.empty() && !write_thumbnail(a.thumbnail, v)) return 1;
    return 0;
}

// Judges the raw bytes by size code and length without calling parse_slot_file. The verdict is the
// result of the command, so it goes to stdout even when the file is refused. The order of the
// tests matters, as each one relies on those before it.
int check(const Args& a, const std::vector<uint8_t>& bytes, uint8_t game_code) {
    // Has to come first, since the size code is read from bytes[3] right after it.
    if (bytes.size() < kSlotHeaderBytes) {
        std::printf("%s: refused: the thumbnail size code at offset 3 cannot be read\n", a.slot.c_str());
        return 1;
    }
    const uint8_t code = bytes[3];
    // Codes above 5 are turned away before slot_file_bytes is asked for the matching length.
    if (code > 5) {
        std::printf("%s: refused as damaged: thumbnail size code %u is not 0-5\n", a.slot.c_str(), unsigned(code));
        return 1;
    }
    // The length must match exactly, so a file with extra bytes at its end is refused just like a
    // truncated one.
    if (bytes.size() != slot_file_bytes(code)) {
        std::printf("%s: refused as damaged: %zu bytes, code %u needs %u\n", a.slot.c_str(), bytes.size(),
                    unsigned(code), slot_file_bytes(code));
        return 1;
    }
    // A file can be consistent in itself and still not fit this game. That case passes the load
    // check but returns 1, because the state would be read from the wrong offsets.
    const uint8_t game = thumbnail_size(game_code).stored_code;
    if (code != game) {
        std::printf("%s: accepted by the load check, but its thumbnail size code %u is not the game's %u: the game "
                    "would read the date, the thumbnail and the state from the wrong places\n",
                    a.slot.c_str(), unsigned(code), unsigned(game));
        return 1;
    }
    // The "SAV" signature does not affect the verdict: a file without it is still accepted with
    // status 0, and the line merely mentions it.
    std::printf("%s: accepted (thumbnail size code %u, %zu bytes)%s\n", a.slot.c_str(), unsigned(code), bytes.size(),
                bytes[0] == 'S' && bytes[1] == 'A' && bytes[2] == 'V' ? "" : "; it does not start with \"SAV\"");
    return 0;
}

}  // namespace

int cmd_save(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            std::fputs(kUsage, stdout);
            return 0;
        }
    Args a;
    std::string error;
    if (!parse_args(argc, argv, a, error)) return usage_error(error);
    uint8_t game_code = 0;
    // Both actions need the game's size code, so a wrong game folder ends the command before the
    // slot file is opened.
    if (!game_thumbnail_code(a.game, game_code)) return 1;
    std::vector<uint8_t> bytes;
    if (!read_game_file(a.slot, bytes)) {
        std::printf("%s: %s\n", a.slot.c_str(), a.action == "check" ? "refused: the file is missing" : "cannot be read");
        return 1;
    }
    // parse_args lets only "dump" and "check" through, so whatever is not "dump" here is "check".
    return a.action == "dump" ? dump(a, bytes, game_code) : check(a, bytes, game_code);
}

}  // namespace q::tool
