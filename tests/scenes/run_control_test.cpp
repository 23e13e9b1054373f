// Whole-program runs of the headless engine: single instance, determinism and
// the runner's own errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "common/instance_lock.h"
#include "engine/shell/startup.h"
#include "support/demo_game.h"
#include "support/run_program.h"

namespace q {
namespace {

namespace fs = std::filesystem;

using test::demo_disc0;

// A small installed game whose one scenario waits for clicks for ever.
fs::path make_game(const fs::path& root) { return test::make_demo_game(root, "start:\n    click_wait\n    jump start\n"); }

// Every test works in its own fresh folder with its own copy of the small game, so a test may
// overwrite scenarios or key files without touching its neighbours.
class HeadlessRuns : public ::testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp at once and the test body is not run, so dir and game stay
        // empty paths in that case.
        if (!fs::exists(demo_disc0() / "QUELON34.DAT")) GTEST_SKIP() << "the demo is not built";
        dir = test::fresh_temp_dir("runs");
        game = make_game(dir / "game");
    }
    void TearDown() override {
        // TearDown runs even after a skipped SetUp. An empty dir means no folder was made, and
        // there is nothing to remove.
        if (!dir.empty()) fs::remove_all(dir);
    }
    // Builds a headless run on the fixture's game, with the test's own arguments after the common
    // ones. It leaves the lock folder and the time-out alone; a test that cares sets them on the
    // returned value.
    test::ProgramRun engine(std::vector<std::string> args) {
        test::ProgramRun run;
        run.program = test::program_path("quelon34");
        run.args = {"--headless", "--game", game.string()};
        run.args.insert(run.args.end(), args.begin(), args.end());
        return run;
    }
    fs::path dir, game;
};

TEST_F(HeadlessRuns, TwoHeadlessRunsAtOnceBothFinishWhileTheLockIsHeld) {
    fs::path lock_dir = dir / "lock";
    fs::create_directories(lock_dir);
    // The lock taken in this process follows this process's environment, while the children get
    // the same folder through lock_dir. Both must name one folder, and this must be set before
    // acquire, or the runs would not meet the held lock.
    setenv("XDG_RUNTIME_DIR", lock_dir.c_str(), 1);
    InstanceLock windowed_copy;  // stands for the game open in a window
    ASSERT_EQ(windowed_copy.acquire(kInstanceLockName), InstanceLock::Claim::Acquired);

    test::ProgramRun first = engine({"--until", "4000", "--dump", (dir / "first.json").string()});
    first.lock_dir = lock_dir.string();
    // start_program does not wait for the end, so the second run can go on beside the first. Each
    // has its own dump file, which keeps their results apart.
    pid_t pid = test::start_program(first, dir / "first.out", dir / "first.err");
    ASSERT_GT(pid, 0);
    test::ProgramRun second = engine({"--until", "100", "--dump", (dir / "second.json").string()});
    second.lock_dir = lock_dir.string();
    test::ProgramResult r = test::run_program(second);
    EXPECT_EQ(r.status, 0) << r.err;
    // The first run is collected only after the second has ended. Its status 0, with the lock held
    // here throughout, shows that neither run needed the lock.
    EXPECT_EQ(test::finish_program(pid, 10000), 0);
    EXPECT_TRUE(fs::exists(dir / "first.json"));
    EXPECT_TRUE(fs::exists(dir / "second.json"));
}

TEST_F(HeadlessRuns, ASecondWindowedCopyExitsAtOnceWithStatusOneNamingTheLock) {
    fs::path lock_dir = dir / "lock";
    fs::create_directories(lock_dir);
    setenv("XDG_RUNTIME_DIR", lock_dir.c_str(), 1);
    InstanceLock first_copy;
    ASSERT_EQ(first_copy.acquire(kInstanceLockName), InstanceLock::Claim::Acquired);

    // Built by hand because engine() would add --headless, and headless runs go ahead while the
    // lock is held, as the test above shows.
    test::ProgramRun second;
    second.program = test::program_path("quelon34");
    second.args = {"--game", game.string()};
    second.lock_dir = lock_dir.string();
    second.timeout_ms = 30000;  // a copy that waited would be killed: status -1
    test::ProgramResult r = test::run_program(second);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.out.empty());
    EXPECT_NE(r.err.find("already running"), std::string::npos) << r.err;
    // path_for is worked out in this process under the same XDG_RUNTIME_DIR, so it gives the path
    // the child must print.
    EXPECT_NE(r.err.find(InstanceLock::path_for(kInstanceLockName)), std::string::npos) << r.err;
    // Exactly one newline: the message is a single line with nothing before or after it on further
    // lines.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

// Without a display nothing can be shown: one line says why, with no box's text
// (nor another library's complaint) around it.
TEST_F(HeadlessRuns, WithoutADisplayTheWindowedEngineSaysSoInOneLineAndStopsAtOnce) {
    struct Case {
        const char* display;  // nullptr: not set
        const char* said;
    };
    const Case cases[] = {
        {nullptr, "quelon34: no display: set DISPLAY (or WAYLAND_DISPLAY), or use --headless\n"},
        {":9797", "quelon34: no display: cannot open DISPLAY=:9797 (is its server running?), or use --headless\n"},
    };
    for (const Case& c : cases) {
        test::ProgramRun run;
        run.program = test::program_path("quelon34");
        run.args = {"--game", game.string()};
        // The child must not inherit another way to open a window from the machine running the
        // tests, so DISPLAY alone decides the case.
        run.unset_env = {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
        if (c.display) run.env = {{"DISPLAY", c.display}};
        else run.unset_env.push_back("DISPLAY");
        // One that waited for a display would be killed at the time-out (status -1);
        // the bound is wide for a sanitizer build on a small loaded machine.
        run.timeout_ms = 30000;
        test::ProgramResult r = test::run_program(run);
        EXPECT_EQ(r.status, 4) << r.err;
        // The whole of stderr is compared, not searched, so one extra line from a library fails
        // the test.
        EXPECT_EQ(r.err, c.said);
    }
}

TEST_F(HeadlessRuns, TheSameRunTwiceGivesIdenticalScreenshotsAndDumps) {
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // engine reads it. The last input comes at 1500, well inside the 3000 of the run.
    std::ofstream(dir / "events.txt") << "# a few inputs\n100 move 320 240\n400 click 320 240\n900 key Enter\n"
                                         "1500 rclick 10 10\n";
    // First index is the run, second the output: 0 the picture at 500, just after the click at
    // 400, 1 the picture at 2900, after all inputs, 2 the dump.
    std::string outputs[2][3];
    for (int i = 0; i < 2; ++i) {
        // The tag keeps the runs' files apart: run 0 writes a0.png, b0.png and d0.json, run 1
        // writes a1.png, b1.png and d1.json.
        std::string tag = std::to_string(i);
        test::ProgramResult r = test::run_program(engine(
            {"--events", (dir / "events.txt").string(), "--until", "3000", "--screenshot",
             "500:" + (dir / ("a" + tag + ".png")).string(), "--screenshot",
             "2900:" + (dir / ("b" + tag + ".png")).string(), "--dump", (dir / ("d" + tag + ".json")).string()}));
        ASSERT_EQ(r.status, 0) << r.err;
        outputs[i][0] = test::read_text(dir / ("a" + tag + ".png"));
        outputs[i][1] = test::read_text(dir / ("b" + tag + ".png"));
        outputs[i][2] = test::read_text(dir / ("d" + tag + ".json"));
    }
    for (int k = 0; k < 3; ++k) {
        // Two empty outputs would compare equal, so this check stops a run that wrote nothing from
        // passing.
        EXPECT_FALSE(outputs[0][k].empty());
        EXPECT_EQ(outputs[0][k], outputs[1][k]) << "output " << k;
    }
}

TEST_F(HeadlessRuns, MalformedEventsAndUnknownOptionsFailNamingTheProblem) {
    std::ofstream(dir / "bad.txt") << "100 click 1 2\n200 jump 3\n";
    test::ProgramResult r = test::run_program(engine({"--events", (dir / "bad.txt").string(), "--until", "500"}));
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("bad.txt:2"), std::string::npos) << r.err;

    r = test::run_program(engine({"--frobnicate"}));
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("--frobnicate"), std::string::npos) << r.err;
}

TEST_F(HeadlessRuns, AGameWithItsOwnTextKeyShowsItsTextAndABadKeyFileStopsStartUp) {
    // A scenario scrambled with another key than the built-in one, and the key
    // file that names it beside the game data file.
    std::ofstream(game / "QUELON34.KEY") << "# this game's keys\ntext = 0x33\n";
    std::ofstream(dir / "text.qs") << "    text \"Hello\"\n    page_wait\n    end\n";
    test::ProgramRun asm_run;
    asm_run.program = test::program_path("qtool");
    // The output path is the game's own first scenario, so the engine starts on this text. The key
    // given here must equal the one in the key file above.
    asm_run.args = {"asm", "--key", "0x33", "-o", (game / "TXT/SEEN0000.TXT").string(), (dir / "text.qs").string()};
    ASSERT_EQ(test::run_program(asm_run).status, 0);
    test::ProgramResult r = test::run_program(engine({"--until", "2000", "--dump", (dir / "k.json").string()}));
    ASSERT_EQ(r.status, 0) << r.err;
    std::string dump = test::read_text(dir / "k.json");
    EXPECT_NE(dump.find("\"text\": \"Hello\""), std::string::npos) << dump.substr(0, 400);
    // The dump writes the key in decimal: 0x33 is 3 * 16 + 3 = 51.
    EXPECT_NE(dump.find("\"text_key\": 51"), std::string::npos);

    // Opening without append empties the file first, so the bad line replaces the good key and
    // does not follow it.
    std::ofstream(game / "QUELON34.KEY") << "text = banana\n";
    r = test::run_program(engine({"--until", "2000", "--dump", (dir / "bad.json").string()}));
    EXPECT_EQ(r.status, 4) << "start-up ends with its message: the game did not start";
    dump = test::read_text(dir / "bad.json");
    EXPECT_NE(dump.find("QUELON34.KEY"), std::string::npos) << "the message names the key file";
    EXPECT_NE(dump.find("\"exit\": \"start-up failed\""), std::string::npos);
}

}  // namespace
}  // namespace q
