// qtool lint: one planted fault of each kind is named at its file and line;
// the template, the bare template and the demo give nothing and exit 0.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/run_program.h"

namespace q {
namespace {

namespace fs = std::filesystem;

test::ProgramResult qtool(std::vector<std::string> args) {
    test::ProgramRun run;
    run.program = test::program_path("qtool");
    run.args = std::move(args);
    return test::run_program(run);
}

// The temporary stream is closed at the end of the statement, so the text is on disk before the
// next qtool run reads the file.
void append(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::app) << text; }

// Only the first occurrence is changed. A text that is not found is reported as a failure and the
// file is left unwritten, so a template that has moved on shows up here.
void replace_in(const fs::path& file, const std::string& what, const std::string& with) {
    std::string text = test::read_text(file);
    const size_t at = text.find(what);
    ASSERT_NE(at, std::string::npos) << what;
    text.replace(at, what.size(), with);
    std::ofstream(file, std::ios::binary) << text;
}

class Lint : public ::testing::Test {
protected:
    // Each test gets its own empty folder, so faults planted by one test are not seen by another.
    void SetUp() override { dir = test::fresh_temp_dir("lint"); }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(Lint, NamesEachPlantedFaultAtItsFileAndLine) {
    const fs::path g = dir / "g";
    ASSERT_EQ(qtool({"new", g.string()}).status, 0);
    fs::remove(g / "seen0901.src");                                  // the load screen
    // Both replacements stay within their line and add no newline, which keeps the line numbers
    // expected of game.toml below valid.
    replace_in(g / "game.toml", "mask = 'WIPE'", "mask = 'WIPE2'");  // line 87
    replace_in(g / "game.toml", "name = '案内'", "name = '案内€'");   // line 81: a name Shift-JIS cannot hold
    // seen0903.src has 27 lines; the planted ones follow.
    append(g / "seen0903.src",
           "    jump nowhere\n"             // 28, after return_scenario
           "    call_scenario 77\n"         // 29, after the jump
           "here:\n"
           "    load_picture 0, \"BG_NONE\", 0\n"  // 31
           "    load_picture 0, \"bg_room\", 0\n"  // 32
           "    se_once \"BOOM\", 0\n"              // 33
           "    voice \"NOBODY\", 0\n"              // 34
           "    bgm_loop 3, 0\n"                    // 35
           "    movie_once \"INTRO.MPG\"\n"         // 36
           "    text \"雪\xF0\x9F\x98\x80\"\n"      // 37
           "    if V[1] == 0 else missing\n"        // 38
           "    end\n"
           "    text \"never\"\n");                 // 40
    test::ProgramResult r = qtool({"lint", g.string()});
    EXPECT_EQ(r.status, 1);
    // The messages are expected with the same path that qtool was given, so the file prefix is
    // built from g. The planted lines are counted from 28, so a change in the length of the
    // template's seen0903.src shifts all the src numbers here.
    const std::string toml = (g / "game.toml").string() + ":", src = (g / "seen0903.src").string() + ":";
    struct Expect {
        std::string line;
    } expected[] = {
        {toml + "50: error: load_scenario names scenario 901"},
        {toml + "81: error: '案内€' has a character that Shift-JIS cannot hold"},
        {toml + "87: error: the mask 'WIPE2' is not in"},
        {src + "28: warning: nothing reaches 'jump'"},
        {src + "28: error: 'jump' goes to the label 'nowhere'"},
        {src + "29: warning: nothing reaches 'call_scenario'"},
        {src + "29: error: 'call_scenario' goes to scenario 77"},
        {src + "31: error: the picture 'BG_NONE' is not in"},
        {src + "32: warning: the picture 'bg_room' matches BG_ROOM.png only when case is ignored"},
        {src + "33: error: the sound 'BOOM' is not in"},
        {src + "34: error: the sound 'NOBODY' is not in"},
        {src + "35: error: 'bgm_loop' plays BGM table entry 3; game.toml's bgm table has 1"},
        {src + "36: error: the movie 'INTRO.MPG' is not in"},
        {src + "37: error: '雪\xF0\x9F\x98\x80' has a character that Shift-JIS cannot hold"},
        {src + "38: error: 'if' goes to the label 'missing'"},
        {src + "40: warning: nothing reaches 'text'"},
    };
    for (const Expect& e : expected) EXPECT_NE(r.out.find(e.line), std::string::npos) << e.line << "\n" << r.out;

    // The same faulty game is linted again: the JSON form has to give the same status as the plain
    // one.
    test::ProgramResult json = qtool({"lint", g.string(), "--json"});
    EXPECT_EQ(json.status, 1);
    EXPECT_NE(json.out.find("\"kind\": \"screen\""), std::string::npos) << json.out;
    EXPECT_NE(json.out.find("\"severity\": \"warning\""), std::string::npos) << json.out;
}

TEST_F(Lint, WarningsAloneLeaveTheStatusAtZero) {
    const fs::path g = dir / "g";
    ASSERT_EQ(qtool({"new", g.string()}).status, 0);
    // The name differs from BG_PARK.png only in case, which is a warning and not an error. The
    // message is still printed, but the status stays 0, unlike the run with errors, which gives 1.
    append(g / "seen0903.src", "    load_picture 0, \"bg_park\", 0\n");
    test::ProgramResult r = qtool({"lint", g.string()});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("warning: the picture 'bg_park' matches BG_PARK.png"), std::string::npos) << r.out;
}

TEST_F(Lint, TheTemplatesAndTheDemoAreClean) {
    for (const char* bare : {"", "--bare"}) {
        // The two templates go into separate folders, "g" and "g--bare", so the second is not made
        // on top of the first.
        const fs::path g = dir / (std::string("g") + bare);
        std::vector<std::string> args = {"new", g.string()};
        // The empty entry stands for the full template; pushing it would hand qtool an empty
        // argument instead of none.
        if (*bare) args.push_back(bare);
        ASSERT_EQ(qtool(args).status, 0);
        test::ProgramResult r = qtool({"lint", g.string()});
        EXPECT_EQ(r.status, 0) << bare;
        // Both streams are joined, so a single stray word on either one fails the test even when
        // the status is 0.
        EXPECT_EQ(r.out + r.err, "") << bare;
    }
    // The demo's scenarios are spread over its parts' folders; its pictures,
    // masks and sounds are made by its build.
    const fs::path demo = fs::path(test::source_dir()) / "demo";
    std::vector<std::string> args = {"lint", demo.string(), "--data", (demo / "data/game.toml").string(), "--game",
                                     (fs::path(test::binary_dir()) / "demo/install/0").string()};
    int sources = 0;
    for (const auto& e : fs::recursive_directory_iterator(demo)) {
        if (e.path().extension() != ".qs") continue;
        const std::string stem = e.path().stem().string();
        // Each source needs its scenario number for --scenario. The two showcases have theirs
        // written out; a stem that begins with "seen" gives its digits, and stoi drops the leading
        // zeros, so "seen0120" becomes "120". Any other stem gives an empty string.
        const std::string number = stem == "graphics_showcase" ? "100"
                                 : stem == "effects_showcase"  ? "101"
                                 : stem.rfind("seen", 0) == 0  ? std::to_string(std::stoi(stem.substr(4)))
                                                               : "";
        // A new demo scenario with another kind of name stops the test here until its number is
        // added to the choice above.
        ASSERT_FALSE(number.empty()) << e.path() << " is a scenario this test does not know";
        args.push_back("--scenario");
        args.push_back(number + ":" + e.path().string());
        ++sources;
    }
    // Guards against a search that finds few or no sources, which would let the lint below pass
    // with little to look at.
    EXPECT_GE(sources, 10);
    test::ProgramResult r = qtool(args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out + r.err, "");
}

}  // namespace
}  // namespace q
