// qtool save: looking into slot save files.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "common/game_path.h"
#include "common/regular_file.h"
#include "common/log.h"
#include "common/png_io.h"
#include "engine/resources/game_config.h"
#include "engine/resources/game_data.h"
#include "engine/save/slot_file.h"
#include "tools/commands.h"
#include "tools/options.h"

namespace q::tool {
namespace {

constexpr OptionDef kDumpOptions[] = {
    {"--game", 1, "DIR", "the game's folder, with its QUELON34.DAT (required)"},
    {"--thumbnail", 1, "OUT.png", "also write the file's thumbnail as a PNG"},
};
constexpr CommandDef kDumpCommand{
    "qtool save dump SLOT.SAV --game DIR",
    "Prints a slot file's date, scenario, resume position, the variables that are\n"
    "not zero and both return stacks (the levels that are used). Exit status 0 when\n"
    "the file is readable, 1 otherwise, 2 for a usage error.\n",
    kDumpOptions, 1, 1};

constexpr OptionDef kCheckOptions[] = {
    {"--game", 1, "DIR", "the game's folder, with its QUELON34.DAT (required)"},
};
constexpr CommandDef kCheckCommand{
    "qtool save check SLOT.SAV --game DIR",
    "Says whether the game in DIR (the folder of its QUELON34.DAT) would load the\n"
    "file, and why not. Exit status 0 when it would be loaded, 1 otherwise, 2 for a\n"
    "usage error.\n",
    kCheckOptions, 1, 1};

// The command line's values by name; an empty thumbnail means that no picture was asked for.
struct Args {
    std::string slot, game, thumbnail;
};

// The game's thumbnail size code from DIR/QUELON34.DAT.
bool game_thumbnail_code(const std::string& dir, uint8_t& code) {
    // dir must not be empty, since back() reads its last character. "game" and "game/" give the
    // same path.
    std::string path = join_game_path(dir.back() == '/' ? dir : dir + "/", "QUELON34.DAT");
    std::vector<uint8_t> bytes;
    auto config = std::make_unique<GameConfig>();
    if (Status read = read_game_data_at(path, bytes, *config); !read) {
        log_line_for("save", read.message());
        return false;
    }
    code = config->thumbnail_code;
    return true;
}

// Turns the slot's picture into what the PNG writer takes: rows top-down, red first, opaque. False
// after a failed write, which is logged here.
bool write_thumbnail(const std::string& out, const SlotView& v) {
    const int w = v.thumb.width, h = v.thumb.height;
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y) {
        // With h = 3, output row 0 is read from stored row 2 and output row 2 from stored row 0.
        const uint8_t* src = v.pixels + size_t(h - 1 - y) * size_t(w) * 4;  // bottom-up rows
        uint8_t* dst = rgba.data() + size_t(y) * size_t(w) * 4;
        for (int x = 0; x < w; ++x, src += 4, dst += 4) {
            // The stored order is blue, green, red, so bytes 0 and 2 change places. The fourth
            // stored byte is not used; alpha is set to 255.
            dst[0] = src[2];
            dst[1] = src[1];
            dst[2] = src[0];
            dst[3] = 255;
        }
    }
    if (Status st = write_png_rgba(out, w, h, rgba.data()); !st) {
        log_line_for("save", st.message());
        return false;
    }
    return true;
}

// Reads the file by its own size code; game_code serves for the warning alone. The listing goes to
// standard output and failures to the log.
int dump(const Args& a, const std::vector<uint8_t>& bytes, uint8_t game_code) {
    Result<SlotView> parsed = parse_slot_file(bytes.data(), bytes.size());
    if (!parsed) {
        log_line_for("save", a.slot + ": " + parsed.message());
        return 1;
    }
    const SlotView& v = *parsed;
    // The game's code goes through thumbnail_size first, so that two stored codes are compared. A
    // difference does not change the exit status here, while check returns 1 for it.
    if (v.thumb.stored_code != thumbnail_size(game_code).stored_code)
        std::printf("warning: the game's thumbnail size code is %u, the file's %u\n", unsigned(game_code),
                    unsigned(v.thumb.stored_code));
    std::printf("date      %04u-%02u-%02u %02u:%02u:%02u\n", v.date.year, v.date.month, v.date.day, v.date.hour,
                v.date.minute, v.date.second);
    std::printf("thumbnail code %u, %dx%d\n", unsigned(v.thumb.stored_code), v.thumb.width, v.thumb.height);
    std::printf("scenario  %u\n", unsigned(v.state.scenario));
    std::printf("position  %u\n", unsigned(v.state.position));
    std::printf("variables");
    int shown = 0;
    // The line breaks follow the count of variables shown, not their index: the 1st, 7th and 13th
    // shown start a new line and the others follow a comma.
    for (size_t i = 0; i < v.state.variables.size(); ++i)
        if (v.state.variables[i]) std::printf("%s V[%zu] = %d", shown++ % 6 ? "," : "\n ", i, v.state.variables[i]);
    std::printf("%s\n", shown ? "" : " (all zero)");
    std::printf("scenario stack (level: scenario, position)\n");
    // A level is listed when either number is nonzero, under its index in the array, so gaps in
    // the numbering are levels with both at zero.
    for (size_t i = 0; i < v.state.levels.size(); ++i)
        if (v.state.levels[i].scenario || v.state.levels[i].scenario_position)
            std::printf("  %3zu: %u, %u\n", i, unsigned(v.state.levels[i].scenario),
                        unsigned(v.state.levels[i].scenario_position));
    std::printf("call stack (level: position)\n");
    // Both stacks are kept in the same array of levels, so one index can appear in both lists.
    for (size_t i = 0; i < v.state.levels.size(); ++i)
        if (v.state.levels[i].call_position) std::printf("  %3zu: %u\n", i, unsigned(v.state.levels[i].call_position));
    // Comes last, so the whole listing is already printed when the picture cannot be written and
    // the status becomes 1.
    if (!a.thumbnail.empty() && !write_thumbnail(a.thumbnail, v)) return 1;
    return 0;
}

// Works on the raw bytes without parse_slot_file, so that it can name the first test that fails.
// The tests build on each other and must keep their order: length, code range, exact size, then
// the game's own code.
int check(const Args& a, const std::vector<uint8_t>& bytes, uint8_t game_code) {
    // Has to come before bytes[3] is read, and before the three signature bytes at the end.
    if (bytes.size() < kSlotHeaderBytes) {
        std::printf("%s: refused: the thumbnail size code at offset 3 cannot be read\n", a.slot.c_str());
        return 1;
    }
    const uint8_t code = bytes[3];
    // Keeps slot_file_bytes below from being asked about a code outside 0-5.
    if (code > 5) {
        std::printf("%s: refused as damaged: thumbnail size code %u is not 0-5\n", a.slot.c_str(), unsigned(code));
        return 1;
    }
    // The size must match exactly: a file with extra bytes at the end is refused just as a short
    // one is.
    if (bytes.size() != slot_file_bytes(code)) {
        std::printf("%s: refused as damaged: %zu bytes, code %u needs %u\n", a.slot.c_str(), bytes.size(),
                    unsigned(code), slot_file_bytes(code));
        return 1;
    }
    const uint8_t game = thumbnail_size(game_code).stored_code;
    // The load check passes such a file, but the status is still 1 because the game would misread
    // it.
    if (code != game) {
        std::printf("%s: accepted by the load check, but its thumbnail size code %u is not the game's %u: the game "
                    "would read the date, the thumbnail and the state from the wrong places\n",
                    a.slot.c_str(), unsigned(code), unsigned(game));
        return 1;
    }
    // A missing "SAV" adds a remark and leaves the status at 0.
    std::printf("%s: accepted (thumbnail size code %u, %zu bytes)%s\n", a.slot.c_str(), unsigned(code), bytes.size(),
                bytes[0] == 'S' && bytes[1] == 'A' && bytes[2] == 'V' ? "" : "; it does not start with \"SAV\"");
    return 0;
}

// The slot file's bytes and the game's thumbnail code, then `look` at them.
int with_slot(const ParsedOptions& p, const CommandDef& def, const char* command, bool check_file,
              int (*look)(const Args&, const std::vector<uint8_t>&, uint8_t)) {
    // Tested before either file is opened, so a usage error is reported ahead of a file problem.
    if (!p.has_text("--game")) return usage_failure(command, def, "missing --game DIR");
    // check has no --thumbnail option, so for it this value is empty.
    const Args a{p.operands[0], p.values("--game")[0], p.value_or("--thumbnail", "")};
    uint8_t game_code = 0;
    if (!game_thumbnail_code(a.game, game_code)) return 1;
    std::vector<uint8_t> bytes;
    // The reason is asked for separately after the failed read, with a general text when none
    // comes back. For check the line reads "SLOT: refused: the file cannot be read", for dump
    // "SLOT: cannot be read".
    if (!read_game_file(a.slot, bytes)) {
        std::string why = unreadable_reason(a.slot);
        if (why.empty()) why = "cannot be read";
        std::printf("%s: %s%s\n", a.slot.c_str(), check_file ? "refused: the file " : "", why.c_str());
        return 1;
    }
    return look(a, bytes, game_code);
}

int run_dump(const ParsedOptions& p) { return with_slot(p, kDumpCommand, "save dump", false, dump); }
int run_check(const ParsedOptions& p) { return with_slot(p, kCheckCommand, "save check", true, check); }

constexpr SubcommandDef kSubcommands[] = {
    {"dump", &kDumpCommand, run_dump},
    {"check", &kCheckCommand, run_check},
};
constexpr CommandGroupDef kGroup{"save",
                                 "dump prints what a slot save file holds (and writes its thumbnail), check\n"
                                 "says whether a game would load it.\n",
                                 kSubcommands};

}  // namespace

int cmd_save(int argc, char** argv) { return run_subcommand(kGroup, argc, argv); }

}  // namespace q::tool
