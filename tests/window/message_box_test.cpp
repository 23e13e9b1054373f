// The engine's own message boxes in the real window: each comes up as a window
// of its own over the game, titled with its caption as every X client reads it,
// its text in a face that has every character, and answers Enter and Esc; the
// game then closes as the box said it would.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "support/run_program.h"
#include "window/rig/window_rig.h"

namespace q {
namespace {

namespace fs = std::filesystem;

// A copy of the demo's install root whose game data is titled `title`, with
// `remove` (a path below disc 0) taken out.
fs::path demo_titled(const std::string& title, const std::string& remove) {
    const fs::path demo = fs::path(test::binary_dir()) / "demo/install";
    const fs::path root = test::fresh_temp_dir("box-game");
    fs::copy(demo, root, fs::copy_options::recursive);
    std::string toml = test::read_text(fs::path(test::source_dir()) / "demo/data/game.toml");
    toml = std::regex_replace(toml, std::regex("window_title = '[^']*'"), "window_title = '" + title + "'");
    std::ofstream(root / "game.toml") << toml;
    test::ProgramRun dat;
    dat.program = test::program_path("qtool");
    dat.args = {"dat", "build", (root / "game.toml").string(), "-o", (root / "0/QUELON34.DAT").string()};
    EXPECT_EQ(test::run_program(dat).status, 0);
    if (!remove.empty()) fs::remove(root / "0" / remove);
    return root;
}

struct BoxCase {
    const char* what;
    bool window_manager;
    const char* missing;  // below disc 0; nullptr: no game folder at all
    const char* caption;
    const char* key;      // the answer
};

void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.what << (c.window_manager ? ", with a window manager" : ""); }

class EngineBox : public ::testing::TestWithParam<BoxCase> {};

TEST_P(EngineBox, ShowsItsJapaneseInAWindowOfItsOwnAndAnswersTheKeys) {
    const BoxCase& c = GetParam();
    rig::RigOptions o{.window_manager = c.window_manager, .game_window = false};
    fs::path root;
    if (c.missing) {
        root = demo_titled("QUELON34 体験版", c.missing);
        o.game = (root / "0").string();
    } else {
        o.engine_args = {"--game", "/nonexistent/quelon34-game"};
    }
    rig::WindowRig w(o);
    QUELON_START_RIG(w);
    ASSERT_TRUE(w.use_window_titled(c.caption, 15000, true)) << "no box titled " << c.caption << ": " << w.engine_log();
    EXPECT_EQ(w.legacy_title(), c.caption) << "WM_NAME as legacy readers decode it";
    rig::Image box;
    int ink = 0, face = 0;  // dark text on the box's light face, once it is drawn
    rig::WindowRig::poll([&] {
        box = w.grab();
        ink = face = 0;
        for (uint32_t p : box.px) {
            const int sum = int((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF));
            ink += sum < 200;
            face += sum > 660;
        }
        return !box.empty() && face > int(box.px.size()) / 2;
    }, 5000);
    ASSERT_FALSE(box.empty());
    EXPECT_LT(box.w, 800) << "a box, not the game's window";
    EXPECT_GT(face, int(box.px.size()) / 2) << "a light box";
    EXPECT_GT(ink, 300) << "the box shows its text";
    EXPECT_FALSE(w.screenshot(std::string("box-") + (c.missing ? "picture" : "folder")).empty());
    const std::string log = w.engine_log();
    EXPECT_EQ(log.find("no glyph"), std::string::npos) << log;
    EXPECT_EQ(log.find("could not be shown"), std::string::npos) << log;
    w.key(c.key, 80);
    EXPECT_EQ(w.wait_engine_exit(), 0) << "the box's answer ends the game: " << w.engine_log();
    if (!root.empty()) fs::remove_all(root);
}

INSTANTIATE_TEST_SUITE_P(
    SdlWindow, EngineBox,
    ::testing::Values(BoxCase{"no game folder", false, nullptr, "ERROR - QUELON34.DAT", "Return"},
                      BoxCase{"no game folder", true, nullptr, "ERROR - QUELON34.DAT", "Escape"},
                      BoxCase{"a picture missing", false, "MCG/TITLE.mcg", "QUELON34 体験版", "Return"},
                      BoxCase{"a picture missing", true, "MCG/TITLE.mcg", "QUELON34 体験版", "Escape"}),
    [](const ::testing::TestParamInfo<BoxCase>& i) {
        return std::string(i.param.missing ? "MissingPicture" : "NoGameFolder") + (i.param.window_manager ? "WithWm" : "NoWm");
    });

}  // namespace
}  // namespace q
