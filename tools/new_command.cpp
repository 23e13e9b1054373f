// qtool new: a minimal game that builds and runs, to start a new game from.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/log.h"
#include "common/png_io.h"
#include "tools/commands.h"
#include "tools/game_template.h"
#include "tools/options.h"

namespace q::tool {
namespace {

namespace fs = std::filesystem;

constexpr OptionDef kOptions[] = {
    {"--title", 1, "TITLE", "the game's title (default New Game)"},
};
constexpr CommandDef kCommand{
    "qtool new DIR",
    "Writes a minimal game into DIR (which must be empty or not exist yet):\n"
    "  game.toml    the game data description, every key with a comment\n"
    "  story.src    the story: a title page, a message, a choice and a jump\n"
    "  system.png   the system image: message window, name box, buttons, bars\n"
    "Then `qtool build DIR` makes the installed game in DIR/install.\n",
    kOptions, 1, 1};

Status write_text(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out.write(text.data(), std::streamsize(text.size()));
    out.close();
    if (!out) return error_at(path.string(), "cannot be written");
    return {};
}

Status check_target(const fs::path& dir) {
    std::error_code ec;
    if (!fs::exists(dir, ec)) {
        if (!fs::create_directories(dir, ec)) return error_at(dir.string(), "cannot create the folder: " + ec.message());
        return {};
    }
    if (!fs::is_directory(dir, ec)) return error_at(dir.string(), "exists and is not a folder");
    if (!fs::is_empty(dir, ec)) return error_at(dir.string(), "is not empty; qtool new writes only into a new folder");
    return {};
}

Status write_game(const fs::path& dir, const std::string& title) {
    if (Status s = check_target(dir); !s) return s;
    if (Status s = write_text(dir / "game.toml", template_game_toml(title)); !s) return s;
    if (Status s = write_text(dir / "story.src", template_story_source(title)); !s) return s;
    std::vector<uint8_t> image = template_system_image();
    return write_png_rgba((dir / "system.png").string(), kTemplateImageWidth, kTemplateImageHeight, image.data());
}

int run_new(const ParsedOptions& p) {
    const std::string& dir = p.operands[0];
    const std::string title = p.value_or("--title", "New Game");
    if (Status s = write_game(dir, title); !s) {
        log_line_for("new", s.message());
        return 1;
    }
    std::printf("Wrote a new game in %s (game.toml, story.src, system.png).\n"
                "Build it:  qtool build %s\n"
                "Play it:   quelon34 --game %s/install/0 --registry %s/install/registry.reg\n",
                dir.c_str(), dir.c_str(), dir.c_str(), dir.c_str());
    return 0;
}

}  // namespace

int cmd_new(int argc, char** argv) { return run_command("new", kCommand, argc, argv, run_new); }

}  // namespace q::tool
