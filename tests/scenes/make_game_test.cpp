// A whole game from the toolchain: qtool new writes it, qtool build builds it
// (a second time writing nothing), qtool test passes its cases without a
// display or sound device, a changed picture fails them with both diff
// pictures, and a save taken at the story's choice loads back to the same
// picture, variables and music.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "common/png_io.h"
#include "support/run_program.h"

namespace q {
namespace {

namespace fs = std::filesystem;

test::ProgramResult qtool(std::vector<std::string> args) {
    test::ProgramRun run;
    run.program = test::program_path("qtool");
    run.args = std::move(args);
    // Without these variables and with SDL's audio set to none, the result does not depend on the
    // desktop or sound server of the machine running the tests. Two minutes are allowed because a
    // call may build or play a whole game.
    run.unset_env = {"DISPLAY", "WAYLAND_DISPLAY", "PULSE_SERVER"};
    run.env = {{"SDL_AUDIODRIVER", "none"}};
    run.timeout_ms = 120000;
    return test::run_program(run);
}

// The map is keyed by path, so comparing two of them shows a file that was added, removed or
// written again, not just a changed time.
std::map<std::string, fs::file_time_type> times_under(const fs::path& dir) {
    std::map<std::string, fs::file_time_type> out;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) out[e.path().string()] = e.last_write_time();
    return out;
}

// One game made and built for the whole suite: making it costs a second.
class MadeGame : public ::testing::Test {
protected:
    // The results are only stored here and judged in SetUp, so a failed making or build is
    // reported, with its output, by each test of the suite.
    static void SetUpTestSuite() {
        root = new fs::path(test::fresh_temp_dir("madegame"));
        game = new fs::path(*root / "g");
        made = new test::ProgramResult(qtool({"new", game->string(), "--title", "Snow Day"}));
        built = new test::ProgramResult(qtool({"build", game->string()}));
    }
    static void TearDownTestSuite() {
        // The folder has to go before root is deleted, since its path is read through that
        // pointer.
        fs::remove_all(*root);
        delete root, delete game, delete made, delete built;
    }
    // A fatal failure in SetUp keeps the test's body from running, so the bodies can rely on a
    // made and built game.
    void SetUp() override {
        ASSERT_EQ(made->status, 0) << made->err;
        ASSERT_EQ(built->status, 0) << built->out << built->err;
    }
    // These are shared by the whole suite, and so is the game folder: what one test writes there,
    // such as recorded screenshots, is still there for the next. A test that changes the game's
    // sources should work on a copy.
    static fs::path* root;
    static fs::path* game;
    static test::ProgramResult* made;
    static test::ProgramResult* built;
};
fs::path* MadeGame::root = nullptr;
fs::path* MadeGame::game = nullptr;
test::ProgramResult* MadeGame::made = nullptr;
test::ProgramResult* MadeGame::built = nullptr;

TEST_F(MadeGame, BuildsEveryKindOfFileWithOneLinePerStep) {
    const fs::path install = *game / "install";
    for (const char* f : {"0/QUELON34.DAT", "0/QUELON34.MCG", "0/QUELON34.KEY", "0/TXT/SEEN0000.TXT", "0/TXT/SEEN0001.TXT",
                          "0/TXT/SEEN0900.TXT", "0/TXT/SEEN0901.TXT", "0/TXT/SEEN0902.TXT", "0/TXT/SEEN0903.TXT",
                          "0/MCG/BG_ROOM.mcg", "0/MCG/SYS_LOAD.mcg", "0/MCG/DG9.mcg", "0/MSK/WIPE.msk",
                          "0/MSE/CHIME.MSE", "CD/KOE/GUIDE01.KOE", "CD/BGM/THEME.BGM", "0/CUR/QUELON32.ANI",
                          "CD/QUELON34.ENV", "registry.reg"})
        EXPECT_TRUE(fs::is_regular_file(install / f)) << f;
    // These lines come from the suite's first build, kept in built. That is why none of the six
    // scenarios is up to date yet; a later build would report other counts.
    for (const char* line : {"] scenarios: 6 built, 0 up to date", "] pictures: 16 built", "] masks: 1 built",
                             "] sounds: 3 built", "] cursor: 1 built", "] keys: 1 built"})
        EXPECT_NE(built->out.find(line), std::string::npos) << line << "\n" << built->out;

    // The sounds are scrambled with the game's own tables, not the built-in ones.
    test::ProgramResult own = qtool({"sound", "decode", (install / "CD/BGM/THEME.BGM").string(), "--group", "bgm",
                                     "--game", (install / "0").string(), "-o", (*root / "theme.wav").string()});
    ASSERT_EQ(own.status, 0) << own.err;
    // Decoding with the game's tables has to give back the source sound byte for byte. The next
    // check shows that the installed file is not simply a plain copy, which would make the first
    // one say little.
    EXPECT_EQ(test::read_text(*root / "theme.wav"), test::read_text(*game / "sounds/bgm/THEME.wav"));
    EXPECT_NE(test::read_text(install / "CD/BGM/THEME.BGM"), test::read_text(*game / "sounds/bgm/THEME.wav"));
}

TEST_F(MadeGame, ASecondBuildWritesNothingAndSaysSo) {
    // The times are taken before the build, so a file rewritten with the same contents is caught
    // as well.
    const auto before = times_under(*game / "install");
    test::ProgramResult again = qtool({"build", game->string()});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_NE(again.out.find("nothing to do"), std::string::npos) << again.out;
    EXPECT_EQ(times_under(*game / "install"), before);
}

TEST_F(MadeGame, ItsTestsPassWithoutADisplayOrSoundDevice) {
    // This run may record screenshots that do not exist yet, so "recorded" is only forbidden in
    // the second. The second names one case, hence 1 passed instead of 2.
    test::ProgramResult first = qtool({"test", game->string()});
    EXPECT_EQ(first.status, 0) << first.out << first.err;
    EXPECT_NE(first.out.find("2 passed, 0 failed"), std::string::npos) << first.out;
    test::ProgramResult second = qtool({"test", game->string(), "save_load"});
    EXPECT_EQ(second.status, 0) << second.out;
    EXPECT_NE(second.out.find("1 passed, 0 failed"), std::string::npos) << second.out;
    EXPECT_EQ(second.out.find("recorded"), std::string::npos) << "the first run recorded the screenshots";
}

// A copy of the game whose title picture changed: the title case fails with
// both pictures beside its expected one, and --update accepts the change.
TEST_F(MadeGame, AChangedPictureFailsItsCaseUntilUpdated) {
    // Recording comes before the copy, so the copy carries the expected picture of the unchanged
    // title. Without it the changed title would have nothing to differ from.
    ASSERT_EQ(qtool({"test", game->string(), "title"}).status, 0);  // the screenshot is recorded
    const fs::path copy = *root / "changed";
    fs::copy(*game, copy, fs::copy_options::recursive);
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(read_png_rgba((copy / "pictures/TITLE.png").string(), w, h, rgba));
    // i walks a 40 by 40 square: i / 40 is the row and i % 40 the column, moved 300 pixels right.
    // For i = 41 that is row 1, column 301. Times 4 gives the pixel's first byte, its red, and the
    // other three are left alone. The picture must be at least 340 wide and 40 high.
    for (size_t i = 0; i < 40 * 40; ++i) rgba[(i / 40 * size_t(w) + i % 40 + 300) * 4] = 255;  // a red square
    ASSERT_TRUE(write_png_rgba((copy / "pictures/TITLE.png").string(), w, h, rgba.data()));
    // The cases play the installed files, so the copy has to be built again before the new picture
    // can be seen.
    ASSERT_EQ(qtool({"build", copy.string()}).status, 0);

    // Both cases run: only the title fails, so the change is shown not to disturb the save and
    // load case.
    test::ProgramResult failed = qtool({"test", copy.string()});
    EXPECT_EQ(failed.status, 1);
    EXPECT_NE(failed.out.find("FAIL  title"), std::string::npos) << failed.out;
    EXPECT_NE(failed.out.find("pixels differ"), std::string::npos) << failed.out;
    EXPECT_NE(failed.out.find("1 passed, 1 failed"), std::string::npos) << failed.out;
    EXPECT_TRUE(fs::exists(copy / "tests/title.new.png"));
    EXPECT_TRUE(fs::exists(copy / "tests/title.diff.png"));

    EXPECT_EQ(qtool({"test", copy.string(), "--update"}).status, 0);
    // A plain run after the update has to pass against the newly accepted picture, and the two
    // pictures left by the failure have to be gone.
    test::ProgramResult passed = qtool({"test", copy.string()});
    EXPECT_EQ(passed.status, 0) << passed.out;
    EXPECT_FALSE(fs::exists(copy / "tests/title.new.png"));
    EXPECT_FALSE(fs::exists(copy / "tests/title.diff.png"));
}

// The picture after a load is the save's thumbnail: the load screen drew the
// room and the guide again under its cover, and the music plays again.
TEST_F(MadeGame, ALoadedSaveShowsItsThumbnailAndPlaysItsMusic) {
    const fs::path saves = *root / "saves", shot = *root / "after_load.png", dump = *root / "after_load.json";
    test::ProgramRun run;
    run.program = test::program_path("quelon34");
    // The engine is run directly with the events of the save_load case, so the save is both taken
    // and loaded within this one run. The screenshot is taken at 28000 ms, the moment the run
    // ends, and the saves go to a folder of their own.
    run.args = {"--headless", "--game", (*game / "install/0").string(), "--registry",
                (*game / "install/registry.reg").string(), "--events", (*game / "tests/save_load.events").string(),
                "--until", "28000", "--screenshot", "28000:" + shot.string(), "--dump", dump.string(),
                "--save-dir", saves.string()};
    test::ProgramResult r = test::run_program(run);
    ASSERT_EQ(r.status, 0) << r.err;
    const fs::path thumb = *root / "thumb.png";
    ASSERT_EQ(qtool({"save", "dump", (saves / "0/SAVE0001.SAV").string(), "--game", (*game / "install/0").string(),
                     "--thumbnail", thumb.string()})
                  .status,
              0);
    int tw = 0, th = 0, sw = 0, sh = 0;
    std::vector<uint8_t> t, s;
    ASSERT_TRUE(read_png_rgba(thumb.string(), tw, th, t));
    ASSERT_TRUE(read_png_rgba(shot.string(), sw, sh, s));
    // The comparison below takes a block of 4 by 4 screen pixels for each thumbnail pixel, so the
    // sizes must match exactly or it would read the wrong pixels.
    ASSERT_EQ(tw * 4, sw);
    ASSERT_EQ(th * 4, sh);
    // Holds the largest difference found in any colour channel; alpha is left out.
    long worst = 0;
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x)
            for (int c = 0; c < 3; ++c) {
                long sum = 0;
                for (int j = 0; j < 4; ++j)
                    for (int i = 0; i < 4; ++i) sum += s[(size_t(y * 4 + j) * size_t(sw) + size_t(x * 4 + i)) * 4 + size_t(c)];
                // The sum of 16 screen pixels is divided without its remainder, so a difference of
                // 1 is allowed for rounding. A sum of 1607 gives 100, and a thumbnail value of 101
                // still passes, while 102 does not.
                worst = std::max(worst, std::labs(sum / 16 - t[(size_t(y) * size_t(tw) + size_t(x)) * 4 + size_t(c)]));
            }
    EXPECT_LE(worst, 1) << "the picture after the load is not the save's thumbnail";

    nlohmann::json d = nlohmann::json::parse(test::read_text(dump));
    EXPECT_EQ(d["channels"][18]["file"], "THEME.BGM");
    EXPECT_EQ(d["channels"][18]["playing"], true);
    EXPECT_EQ(d["variables"]["2"], 1) << "the guide";
}

// quelon34 --start SCENARIO[:LABEL] begins the story there, the label found in
// the labels file qtool build writes; a scenario or label that is not there
// stops the start-up with a message naming it.
TEST_F(MadeGame, StartsWhereAskedOrSaysWhyNot) {
    // With status 0, says must equal the whole message text in the dump; with any other status it
    // only has to appear somewhere on stderr.
    struct Case {
        const char* start;
        int status;
        std::string says;  // the message text, or the error on stderr
    } cases[] = {
        {"1", 0, "朝の光が部屋に差し込んでいる。今日から新しい物語が始まる。"},
        {"1:stay", 0, "「では、ここでゆっくりしましょう」"},
        {"1:nowhere", 4, "scenario 1 has no label 'nowhere'"},
        {"77", 4, "the game has no scenario 77"},
    };
    // The demo's build writes its labels too.
    {
        const fs::path dump = *root / "demo_start.json";
        test::ProgramRun run;
        run.program = test::program_path("quelon34");
        const fs::path demo = fs::path(test::binary_dir()) / "demo/install";
        run.args = {"--headless", "--game", (demo / "0").string(), "--registry", (demo / "registry.reg").string(),
                    "--start", "120:park", "--until", "4000", "--dump", dump.string()};
        ASSERT_EQ(test::run_program(run).status, 0);
        nlohmann::json d = nlohmann::json::parse(test::read_text(dump));
        EXPECT_EQ(d["message"]["text"], "夕方の公園には誰もいなかった。街灯の下で、最初の雪がひとひら落ちてきた。");
    }
    for (const Case& c : cases) {
        const fs::path dump = *root / "start.json";
        test::ProgramRun run;
        run.program = test::program_path("quelon34");
        run.args = {"--headless", "--game", (*game / "install/0").string(), "--registry",
                    (*game / "install/registry.reg").string(), "--start", c.start, "--until", "3000", "--dump",
                    dump.string()};
        test::ProgramResult r = test::run_program(run);
        EXPECT_EQ(r.status, c.status) << c.start << ": " << r.err;
        if (c.status == 0) {
            nlohmann::json d = nlohmann::json::parse(test::read_text(dump));
            EXPECT_EQ(d["message"]["text"], c.says) << c.start;
            // The text alone could not show which scenario is running, so the first context's
            // number is checked too.
            EXPECT_EQ(d["contexts"][0]["scenario"], 1) << c.start;
        } else {
            EXPECT_NE(r.err.find(c.says), std::string::npos) << c.start << ": " << r.err;
        }
    }
}

// The demo's golden tour as test cases: they pass on the built demo, and a
// second run compares with what the first recorded.
TEST(DemoCases, TheGoldenTourPassesAndRepeatsItself) {
    // The temporary tree keeps the demo/tests and tests/golden places of the source tree, and what
    // the cases record lands there instead of among the sources.
    const fs::path root = test::fresh_temp_dir("democases"), src = test::source_dir();
    fs::create_directories(root / "demo/tests");
    fs::create_directories(root / "tests/golden");
    // Only the events and expectations are copied. Recordings of other kinds stay behind, so the
    // first run has to make its own, which the check for "recorded" relies on.
    for (const auto& e : fs::directory_iterator(src / "demo/tests"))
        if (e.path().extension() == ".events" || e.path().extension() == ".expect")
            fs::copy_file(e.path(), root / "demo/tests" / e.path().filename());
    fs::copy_file(src / "tests/golden/demo_tour.events", root / "tests/golden/demo_tour.events");
    const std::string install = (fs::path(test::binary_dir()) / "demo/install").string();
    // The copied demo folder has only tests in it, so the built game is named with --install.
    test::ProgramResult first = qtool({"test", (root / "demo").string(), "--install", install});
    EXPECT_EQ(first.status, 0) << first.out << first.err;
    EXPECT_NE(first.out.find("tour_end.audio: recorded"), std::string::npos) << first.out;
    test::ProgramResult second = qtool({"test", (root / "demo").string(), "--install", install});
    EXPECT_EQ(second.status, 0) << second.out;
    EXPECT_NE(second.out.find("3 passed, 0 failed"), std::string::npos) << second.out;
    EXPECT_EQ(second.out.find("recorded"), std::string::npos) << second.out;
    fs::remove_all(root);
}

// A movie is opened as the engine opens movies: one it plays is copied, one it
// refuses (too large a picture, a playlist) stops the build naming it and why.
TEST(BuildMovies, CopiesWhatTheEngineOpensAndRefusesTheRest) {
    const fs::path root = test::fresh_temp_dir("buildmovies"), movies = fs::path(test::binary_dir()) / "tests/movies";
    struct Case {
        const char* movie;
        int status;
        const char* says;
    } cases[] = {{"counter.mpg", 0, ""}, {"huge_picture.avi", 1, "huge_picture.avi"}, {"playlist.mpg", 1, "playlist.mpg"}};
    for (const Case& c : cases) {
        // The folder is named after the movie without its extension, so each case builds in a
        // fresh game and a refused movie cannot affect the next build.
        const fs::path game = root / fs::path(c.movie).stem();
        ASSERT_EQ(qtool({"new", game.string(), "--bare"}).status, 0);
        fs::create_directories(game / "movies");
        fs::copy_file(movies / c.movie, game / "movies" / c.movie);
        test::ProgramResult r = qtool({"build", game.string()});
        EXPECT_EQ(r.status, c.status) << c.movie << ": " << r.err;
        if (c.status == 0) {
            // An accepted movie arrives in the install byte for byte, not converted.
            EXPECT_EQ(test::read_text(game / "install/0/Mov" / c.movie), test::read_text(movies / c.movie));
            EXPECT_NE(r.out.find("] movies: 1 built"), std::string::npos) << r.out;
        } else {
            EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
            // A refused movie must not be left in the install, where the game could still find it.
            EXPECT_FALSE(fs::exists(game / "install/0/Mov" / c.movie));
        }
    }
    fs::remove_all(root);
}

TEST(BuildErrors, NameTheFileAndForScenariosTheLineAndColumn) {
    const fs::path root = test::fresh_temp_dir("builderrors");
    struct Case {
        const char* file;
        std::string bytes;
        std::string says;
    } cases[] = {
        {"seen0005.src", "start:\n    jump nowhere\n", "seen0005.src:2:10: unknown label 'nowhere'"},
        {"movies/INTRO.mpg", "not a movie at all", "INTRO.mpg"},
        {"cursor/cursor.txt", "rate = 100\nspeed = 3\n", "cursor.txt:2: unknown setting 'speed'"},
        {"game.key", "text = 0x5A\nbgm = 00\n", "game.key:2"},
    };
    for (const Case& c : cases) {
        const fs::path game = root / fs::path(c.file).stem();
        ASSERT_EQ(qtool({"new", game.string()}).status, 0);
        // For a file at the top of the game the parent is the game folder itself, and creating a
        // folder that already exists does nothing; movies/ may be new.
        fs::create_directories((game / c.file).parent_path());
        // Opening the stream empties a file the template already wrote, so the faulty bytes are
        // its whole contents. Binary mode keeps them exactly as listed.
        std::ofstream(game / c.file, std::ios::binary) << c.bytes;
        test::ProgramResult r = qtool({"build", game.string()});
        EXPECT_EQ(r.status, 1) << c.file;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.file << ": " << r.err;
    }
    fs::remove_all(root);
}

}  // namespace
}  // namespace q
