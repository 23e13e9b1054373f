// Scripts that loop without ever waiting end a headless run in seconds with the
// runaway status (6), naming the scenario and the place of the loop; a script
// that waits now and then is never taken for one.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "support/demo_game.h"
#include "support/run_program.h"

namespace q {
namespace {

namespace fs = std::filesystem;

using test::demo_disc0;

fs::path make_game(const fs::path& root, const std::string& source) { return test::make_demo_game(root, source); }

class Runaway : public ::testing::Test {
protected:
    // A skip here returns from SetUp before dir is set and keeps the test body from running, but
    // TearDown still runs.
    void SetUp() override {
        if (!fs::exists(demo_disc0() / "QUELON34.DAT")) GTEST_SKIP() << "the demo is not built";
        dir = test::fresh_temp_dir("runaway");
    }
    void TearDown() override {
        // dir is still empty after a skipped SetUp, so there is nothing to remove.
        if (!dir.empty()) fs::remove_all(dir);
    }
    // Each name gets its own folder under dir, so several runs in one test keep separate registry
    // and dump files. dump() finds a run's result by the same name, so call it after run().
    test::ProgramResult run(const std::string& name, const std::string& source, std::vector<std::string> args) {
        fs::path game = make_game(dir / name, source);
        test::ProgramRun r;
        r.program = test::program_path("quelon34");
        r.args = {"--headless", "--game", game.string(), "--registry", (dir / name / "registry.reg").string(),
                  "--dump", (dir / name / "dump.json").string()};
        r.args.insert(r.args.end(), args.begin(), args.end());
        // Well above the 30 seconds the loop test allows, so a slow run that does finish still
        // reports its status and time.
        r.timeout_ms = 120000;
        return test::run_program(r);
    }
    nlohmann::json dump(const std::string& name) {
        // An empty or broken dump makes parse throw, which fails the test.
        return nlohmann::json::parse(test::read_text(dir / name / "dump.json"));
    }
    fs::path dir;
};

TEST_F(Runaway, LoopsThatNeverWaitEndWithTheRunawayStatus) {
    struct Case {
        const char* name;
        const char* source;
        const char* where;  // part of the message
    } cases[] = {
        {"jump", "    wait 10\nloop:\n    jump loop\n", "main context in SEEN0000.TXT at 0x"},
        {"call", "    wait 10\nf:\n    call f\n", "main context in SEEN0000.TXT at 0x"},
        {"arith", "    result V[1]\nloop:\n    add 1\n    jump loop\n", "main context in SEEN0000.TXT at 0x"},
    };
    for (const Case& c : cases) {
        auto start = std::chrono::steady_clock::now();
        test::ProgramResult r = run(c.name, c.source, {"--max-ticks", "100000"});
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(r.status, 6) << c.name << ": " << r.err;
        EXPECT_NE(r.err.find("a script ran 100000 commands and 0 scenario loads without waiting"), std::string::npos)
            << r.err;
        EXPECT_NE(r.err.find(c.where), std::string::npos) << r.err;
        EXPECT_LT(seconds, 30.0) << c.name;
        nlohmann::json d = dump(c.name);
        EXPECT_EQ(d["exit"], "runaway") << c.name;
    }
}

// A scenario that jumps to itself reads its file at every command: the guard
// counts that work, so the default limit ends it in seconds (counting ticks,
// it took ten minutes), and says how many loads it made.
TEST_F(Runaway, AScenarioThatJumpsToItselfEndsInSecondsByDefault) {
    auto start = std::chrono::steady_clock::now();
    test::ProgramResult r = run("far", "    jump_scenario 0\n", {});
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(r.status, 6) << r.err;
    EXPECT_NE(r.err.find("commands and 19802 scenario loads without waiting"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("main context in SEEN0000.TXT at 0x"), std::string::npos) << r.err;
    EXPECT_LT(seconds, 30.0);
}

// A far jump into a scenario of bad bytes stops the story there; with no input
// to come nothing more can happen, so the run ends at once with the stopped
// script's status, not ten virtual minutes later as a run without an end.
TEST_F(Runaway, AFarJumpIntoBadDataEndsAsAStoppedScript) {
    fs::path game = make_game(dir / "bad", "    wait 10\n    jump_scenario 1\n");
    std::ofstream(game / "TXT" / "SEEN0001.TXT", std::ios::binary) << std::string("\x12\x34\x56");
    test::ProgramRun r;
    r.program = test::program_path("quelon34");
    r.args = {"--headless", "--game", game.string(), "--registry", (dir / "bad" / "registry.reg").string(),
              "--dump", (dir / "bad" / "dump.json").string()};
    test::ProgramResult out = test::run_program(r);
    EXPECT_EQ(out.status, 5) << out.err;
    nlohmann::json d = dump("bad");
    EXPECT_EQ(d["exit"], "script stopped");
    EXPECT_LT(d["time_ms"].get<uint32_t>(), 1000u);
}

TEST_F(Runaway, ScriptsThatWaitAreNotRunaways) {
    // 150,000 commands in all, each tick one, but a wait after each 1,000:
    // the count of ticks without a wait never reaches the limit.
    const char* source =
        "    result V[1]\n"
        "    set 0\n"
        "outer:\n"
        "    result V[2]\n"
        "    set 0\n"
        "inner:\n"
        "    add 1\n"
        "    if V[2] < 500 else rest\n"
        "    jump inner\n"
        "rest:\n"
        "    wait 1\n"
        "    result V[1]\n"
        "    add 1\n"
        "    if V[1] < 100 else done\n"
        "    jump outer\n"
        "done:\n"
        "    click_wait\n"
        "    jump done\n";
    // Between two waits the inner loop makes 500 passes of add, if and jump, about 1,500 commands
    // and below the limit of 5,000, while the 100 outer passes together go far beyond it. The
    // script then stays at click_wait, so the run lasts until 20000.
    test::ProgramResult r = run("waits", source, {"--max-ticks", "5000", "--until", "20000"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dump("waits")["exit"], "until");
}

TEST_F(Runaway, MaxTicksNeedsAPositiveCountAndHeadless) {
    // The first list names its type because the loop cannot deduce one from bare nested braces.
    // The last list has a good count but lacks --headless.
    for (std::vector<std::string> args : {std::vector<std::string>{"--headless", "--max-ticks", "0"},
                                          {"--headless", "--max-ticks", "x"},
                                          {"--max-ticks", "100"}}) {
        test::ProgramRun r;
        r.program = test::program_path("quelon34");
        r.args = args;
        EXPECT_EQ(test::run_program(r).status, 2) << args.back();
    }
}

}  // namespace
}  // namespace q
