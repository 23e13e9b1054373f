// qtool new: a small whole game that builds and runs, to start a new game from.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/log.h"
#include "tools/commands.h"
#include "tools/game_template.h"
#include "tools/options.h"

namespace q::tool {
namespace {

namespace fs = std::filesystem;

// --title takes one argument and --bare none.
constexpr OptionDef kOptions[] = {
    {"--title", 1, "TITLE", "the game's title (default New Game)"},
    {"--bare", 0, "", "only game.toml, story.src and system.png: a title page, a message and a choice"},
};
// The closing 1, 1 demand exactly one operand, which run_new reads as operands[0].
constexpr CommandDef kCommand{
    "qtool new DIR",
    "Writes a small whole game into DIR (which must be empty or not exist yet):\n"
    "  game.toml          the game data description, every key with a comment\n"
    "  story.src          the title screen (SEEN0000) with its choice\n"
    "  seen0001.src       the story: pages with a speaker, music, a voice, an\n"
    "                     effect, a mask wipe, a name field and a choice\n"
    "  seen0900-0903.src  the save and load screens, their slot list with\n"
    "                     thumbnails and dates, the scene's redraw after a load\n"
    "  system.png         the system image: message window, name box, buttons, bars\n"
    "  pictures/ masks/   pictures and the wipe's mask, as PNG\n"
    "  sounds/bgm|effect|voice/  the sounds, as plain WAV\n"
    "  cursor/            the animated cursor's frames and settings\n"
    "  game.key           the game's text key and sound key tables\n"
    "  tests/             test cases for `qtool test`\n"
    "--bare writes only game.toml, story.src and system.png (saving forbidden).\n"
    "Then `qtool build DIR` makes the installed game in DIR/install.\n",
    kOptions, 1, 1};

// Writes one file and makes its folders as needed. The result of create_directories is not looked
// at, because a folder that could not be made shows up as a failed open and is reported below.
Status write_bytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Closing flushes the last buffered bytes, so the stream is tested only afterwards; a full
    // disk may not show before that.
    out.close();
    if (!out) return error_at(path.string(), "cannot be written");
    return {};
}

// Accepts a folder that does not exist, which it creates with its parents, or an empty one. The
// calls take an error code, so a file system error comes back as a Status and not as an exception.
Status check_target(const fs::path& dir) {
    std::error_code ec;
    if (!fs::exists(dir, ec)) {
        if (!fs::create_directories(dir, ec)) return error_at(dir.string(), "cannot create the folder: " + ec.message());
        return {};
    }
    // Comes before is_empty, which for a plain file would tell whether the file has no bytes.
    if (!fs::is_directory(dir, ec)) return error_at(dir.string(), "exists and is not a folder");
    if (!fs::is_empty(dir, ec)) return error_at(dir.string(), "is not empty; qtool new writes only into a new folder");
    return {};
}

// The target is checked before anything is written, so no existing file is replaced. The first
// failed write ends the work and leaves the files before it in place; a second try in that folder
// is then refused as not empty.
Result<size_t> write_game(const fs::path& dir, const std::string& title, TemplateKind kind) {
    if (Status s = check_target(dir); !s) return s.error();
    const std::vector<TemplateFile> files = template_files(title, kind);
    for (const TemplateFile& f : files)
        if (Status s = write_bytes(dir / f.path, f.bytes); !s) return s.error();
    return files.size();
}

int run_new(const ParsedOptions& p) {
    const std::string& dir = p.operands[0];
    const std::string title = p.value_or("--title", "New Game");
    // Decides both which files are written and whether the test hint is printed at the end.
    const TemplateKind kind = p.has("--bare") ? TemplateKind::Bare : TemplateKind::Whole;
    Result<size_t> written = write_game(dir, title, kind);
    if (!written) {
        log_line_for("new", written.message());
        // Status 1 means the files could not be written; a wrong command line ends with 2 in
        // run_command.
        return 1;
    }
    std::printf("Wrote a new game in %s (%zu files).\n"
                "Build it:  qtool build %s\n"
                "Play it:   quelon34 --game %s/install/0 --registry %s/install/registry.reg\n",
                dir.c_str(), *written, dir.c_str(), dir.c_str(), dir.c_str());
    // The bare game is written without test cases, so qtool test is suggested only for the whole
    // one.
    if (kind == TemplateKind::Whole) std::printf("Test it:   qtool test %s\n", dir.c_str());
    return 0;
}

}  // namespace

int cmd_new(int argc, char** argv) { return run_command("new", kCommand, argc, argv, run_new); }

}  // namespace q::tool
