// qtool new and qtool build: a game from nothing builds, starts headless and
// reaches its choice; game data descriptions with keys left out.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "support/run_program.h"

namespace q {
namespace {

namespace fs = std::filesystem;

// Runs qtool and the engine as separate programs and judges them by exit status, messages and the
// files they write. Each test works in a fresh temporary folder that the fixture removes
// afterwards. The longest one goes from an empty project through the build to two engine runs; the
// others check refusals, filled-in defaults and error texts.
test::ProgramResult qtool(std::vector<std::string> args) {
    test::ProgramRun run;
    run.program = test::program_path("qtool");
    run.args = std::move(args);
    return test::run_program(run);
}

class NewGame : public ::testing::Test {
protected:
    void SetUp() override { dir = test::fresh_temp_dir("newgame"); }
    // gtest calls this after a failed ASSERT as well, so the folder goes away in either case; look
    // at its files before this point.
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(NewGame, TheBareGameBuildsRunsHeadlessToItsChoiceAndShowsTheTitlePage) {
    fs::path game = dir / "mygame";
    test::ProgramResult made = qtool({"new", game.string(), "--bare", "--title", "Snow Day"});
    ASSERT_EQ(made.status, 0) << made.err;
    for (const char* f : {"game.toml", "story.src", "system.png"}) EXPECT_TRUE(fs::exists(game / f)) << f;
    test::ProgramResult built = qtool({"build", game.string()});
    ASSERT_EQ(built.status, 0) << built.err;
    // Missing keys are reported on the error output while the build still succeeds, so the status
    // alone would not show them.
    EXPECT_TRUE(built.err.empty()) << "the starter description has every key: " << built.err;
    for (const char* f : {"0/QUELON34.DAT", "0/QUELON34.MCG", "0/TXT/SEEN0000.TXT", "CD/QUELON34.ENV", "registry.reg"})
        EXPECT_TRUE(fs::exists(game / "install" / f)) << f;

    // Both runs get the same events. The first ends at 1000 ms, before either click, and so stays
    // on the title page; the second runs past both.
    std::ofstream(dir / "events.txt") << "1500 click 320 200\n3000 click 320 200\n";
    test::ProgramRun run;
    run.program = test::program_path("quelon34");
    // The order of the last four arguments matters, because the second run replaces two of them by
    // position.
    run.args = {"--headless", "--game", (game / "install/0").string(), "--registry",
                (game / "install/registry.reg").string(), "--events", (dir / "events.txt").string(),
                "--until", "1000", "--dump", (dir / "title.json").string()};
    test::ProgramResult title = test::run_program(run);
    ASSERT_EQ(title.status, 0) << title.err;
    nlohmann::json at_title = nlohmann::json::parse(test::read_text(dir / "title.json"));
    EXPECT_EQ(at_title["message"]["text"], "Snow Day") << at_title["message"].dump();

    // Counting from the end, the third argument is the value of --until and the last is the dump's
    // path. The engine starts again from the beginning, now for 6000 ms.
    run.args[run.args.size() - 3] = "6000";
    run.args.back() = (dir / "choice.json").string();
    test::ProgramResult later = test::run_program(run);
    ASSERT_EQ(later.status, 0) << later.err;
    nlohmann::json at_choice = nlohmann::json::parse(test::read_text(dir / "choice.json"));
    EXPECT_EQ(at_choice["choice"]["open"], true);
    EXPECT_EQ(at_choice["choice"]["items"][0]["text"], "はい");
    // It has no save or load screens, so it offers neither.
    EXPECT_FALSE(fs::exists(game / "seen0900.src"));
    // Checks these two entries only if the menu lists them; a menu without them passes too.
    for (const nlohmann::json& item : at_choice["menu"]) {
        if (item["id"] == 15 || item["id"] == 16) {
            EXPECT_EQ(item["enabled"], false) << item.dump();
        }
    }
}

TEST_F(NewGame, RefusesAFolderThatIsNotEmpty) {
    fs::create_directories(dir / "full");
    std::ofstream(dir / "full" / "keep.txt") << "mine";
    test::ProgramResult r = qtool({"new", (dir / "full").string()});
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("not empty"), std::string::npos) << r.err;
    // The refusal must come before anything in the folder is touched.
    EXPECT_EQ(test::read_text(dir / "full" / "keep.txt"), "mine");
}

TEST_F(NewGame, DatBuildFillsMissingKeysAndNamesThemUnlessStrict) {
    // window_title has to stand before the [settings] header, or TOML would read it as a key of
    // that table.
    std::ofstream(dir / "short.toml") << "window_title = 'Tiny'\n[settings]\ntext_speed = 10\n";
    test::ProgramResult filled = qtool({"dat", "build", (dir / "short.toml").string(), "-o", (dir / "a.dat").string()});
    ASSERT_EQ(filled.status, 0) << filled.err;
    EXPECT_NE(filled.err.find("product_key is missing; using the default"), std::string::npos) << filled.err;
    EXPECT_NE(filled.err.find("layout.bar_b is missing"), std::string::npos) << filled.err;
    EXPECT_EQ(filled.err.find("window_title"), std::string::npos) << "given keys are not defaulted";
    EXPECT_EQ(filled.err.find("settings.text_speed"), std::string::npos);

    test::ProgramResult dump = qtool({"dat", "dump", (dir / "a.dat").string()});
    ASSERT_EQ(dump.status, 0) << dump.err;
    EXPECT_NE(dump.out.find("window_title = 'Tiny'"), std::string::npos) << dump.out;
    EXPECT_NE(dump.out.find("text_speed = 10"), std::string::npos);
    // The description gives no chars_per_line, so this value can only come from the defaults.
    EXPECT_NE(dump.out.find("chars_per_line = 24"), std::string::npos);

    test::ProgramResult strict =
        qtool({"dat", "build", "--strict", (dir / "short.toml").string(), "-o", (dir / "b.dat").string()});
    EXPECT_EQ(strict.status, 1);
    EXPECT_NE(strict.err.find("missing"), std::string::npos) << strict.err;
    // Uses a file name of its own, since a.dat exists from the first build; its absence shows that
    // a strict failure writes nothing.
    EXPECT_FALSE(fs::exists(dir / "b.dat"));
}

// Each file fails at a different check: five bytes are too few for the header, while 204 bytes get
// past that and fail on the type byte, 0x2e, which is 46. The length given to std::string counts
// that byte in.
TEST_F(NewGame, McgInfoSaysWhenAFileIsNotAPicture) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"short.mcg", "hello", "shorter than the 16-byte header"},
        {"type.mcg", std::string("MCG\x2e", 4) + std::string(200, '\x11'), "type 46 is none of the picture types"},
    };
    for (const Case& c : cases) {
        std::ofstream(dir / c.name, std::ios::binary) << c.bytes;
        test::ProgramResult r = qtool({"mcg", "info", (dir / c.name).string()});
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_NE(r.err.find("is not"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
}

}  // namespace
}  // namespace q
