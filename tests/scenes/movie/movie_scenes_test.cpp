// Movies in whole-engine headless runs: the script's wait, loops, skipping, a
// missing file, and screenshots that show the frame of their time. The movies
// are made at build time (scripts/make_test_movies.sh): each frame is a flat
// colour carrying its own number, shown from n x 33.3 ms after the start.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "common/png_io.h"
#include "support/run_program.h"
#include "support/scene_case.h"
#include "tools/scenario_assembler.h"

namespace q {
namespace {

namespace fs = std::filesystem;

// Runs the whole engine headless on throwaway installs and judges it by what it leaves behind.
// build_game assembles a scenario and adds the test movies, headless_run prepares the command
// line, and the tests may extend that before starting it. Results are read from the JSON dump,
// from screenshots whose colours Shot turns back into frame numbers, from printed lines, or from a
// system call trace. The demo install and the test movies must have been built first.
fs::path test_movies() { return fs::path(test::binary_dir()) / "tests" / "movies"; }

// One run of the engine and the state it must end in. The pointers go to string literals, so the
// copies gtest makes of a row stay valid.
struct MovieScene {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    const char* script;  // SEEN0 source
    const char* events;  // events file
    // Milliseconds at which the run ends and the dump is taken; the expected values hold for that
    // moment only.
    int until;
    const char* expect;  // check_dump's {"expect": ..., "range": ...}
};

// A game with the demo's data, this scenario and every test movie in Mov/.
fs::path build_game(const char* script) {
    // The copies below go into 0/Mov, which must exist by then: copy_file does not create folders.
    fs::path root = test::demo_based_install("movie-scene", {"0/Mov"});
    tool::AsmResult r = tool::assemble_scenario(script, "SEEN0.qs", {});
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and this function
    // must return a path. After an assembler error the game is still written and the run goes
    // ahead.
    EXPECT_TRUE(r.errors.empty()) << (r.errors.empty() ? "" : r.errors[0]);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the engine starts.
    std::ofstream(root / "0/TXT/SEEN0000.TXT", std::ios::binary)
        .write(reinterpret_cast<const char*>(r.bytes.data()), std::streamsize(r.bytes.size()));
    // copy_file throws if the target exists, so a movie already in 0/Mov under the same file name
    // would end the test here.
    for (const auto& e : fs::directory_iterator(test_movies())) fs::copy_file(e.path(), root / "0/Mov" / e.path().filename());
    return root;
}

// Only prepares the run, so that callers can append arguments first. Registry, saves and dump all
// lie under root: a second run on the same root overwrites the dump and finds the saves of the
// first.
test::ProgramRun headless_run(const fs::path& root, int until, const std::string& events) {
    test::ProgramRun p;
    p.program = test::program_path("quelon34");
    p.args = {"--headless", "--game", (root / "0").string(), "--registry", (root / "registry.reg").string(),
              "--save-dir", (root / "saves").string(), "--until", std::to_string(until),
              "--dump", (root / "dump.json").string()};
    // Without events the flag is left out altogether. Otherwise each line of the file is a time in
    // milliseconds, an event and its arguments.
    if (!events.empty()) {
        std::ofstream(root / "events.txt") << events;
        p.args.push_back("--events");
        p.args.push_back((root / "events.txt").string());
    }
    return p;
}

// The waiting movie (0x132) runs 2 s; the loop's movie 0.5 s.
const MovieScene kScenes[] = {
    {"wait_holds_the_script_and_a_click_does_not_end_it",
     "    result V[10]\n    timer_start\n    movie_wait \"counter.mpg\"\n    elapsed\n    wait_noclick 100000\n",
     "500 click 320 240\n1200 click 320 240\n1300 key Enter\n", 3500,
     R"({"expect": {"/movie/playing": false, "/movie/script_waits": false, "/movie/file": "counter.mpg",
                    "/movie/skippable": false, "/movie/loop": false, "/movie/frame": 59},
         "range": {"/variables/10": [2000, 2500]}})"},
    {"second_wait_code_holds_the_script_too",
     "    result V[10]\n    timer_start\n    movie_wait2 \"counter.mpg\"\n    elapsed\n    wait_noclick 100000\n",
     "500 click 320 240\n", 1000,
     R"({"expect": {"/movie/playing": true, "/movie/script_waits": true, "/variables/10": null}})"},
    {"loop_plays_on_until_the_stop_command",
     "    movie_loop \"short.mpg\"\n    wait_noclick 2000\n    movie_stop\n    wait_noclick 100000\n", "", 1800,
     R"({"expect": {"/movie/playing": true, "/movie/loop": true, "/movie/skippable": true,
                    "/movie/script_waits": false}})"},
    // The game thread runs its wait's end at its 420 ms tick (2100 ms); the main
    // thread, passing every 43 ms while a movie plays, stops it soon after.
    {"a_stop_is_served_within_45_ms_of_its_command",
     "    movie_loop \"short.mpg\"\n    wait_noclick 2000\n    movie_stop\n    wait_noclick 100000\n", "", 2150,
     R"({"expect": {"/movie/playing": false}})"},
    {"loop_ends_at_the_stop_command",
     "    movie_loop \"short.mpg\"\n    wait_noclick 2000\n    movie_stop\n    wait_noclick 100000\n", "", 3500,
     R"({"expect": {"/movie/playing": false}})"},
    {"click_stops_a_loop",
     "    movie_loop \"short.mpg\"\n    wait_noclick 100000\n", "1300 click 320 240\n", 2500,
     R"({"expect": {"/movie/playing": false}})"},
    {"once_plays_while_the_script_goes_on",
     "    result V[10]\n    timer_start\n    movie_once \"counter.mpg\"\n    wait_noclick 100\n    elapsed\n"
     "    wait_noclick 100000\n",
     "", 1500,
     R"({"expect": {"/movie/playing": true, "/movie/loop": false, "/movie/script_waits": false},
         "range": {"/variables/10": [100, 1000], "/movie/frame": [30, 45]}})"},
    {"once_ends_by_itself",
     "    movie_once \"counter.mpg\"\n    wait_noclick 100000\n", "", 3000,
     R"({"expect": {"/movie/playing": false, "/movie/frame": 59}})"},
    {"missing_file_releases_the_waiting_script_at_once",
     "    result V[10]\n    timer_start\n    movie_wait \"nothere.mpg\"\n    elapsed\n    wait_noclick 100000\n", "",
     1000, R"({"expect": {"/movie/playing": false, "/movie/script_waits": false, "/messages": []},
               "range": {"/variables/10": [0, 50]}})"},
    // Holding the right button for more than 500 ms starts held skip (the game
    // thread sees it on its 420 ms ticks); vga.mpg runs 10 s.
    {"skip_mode_stops_a_skippable_movie",
     "    movie_once \"vga.mpg\"\n    wait_noclick 100000\n", "200 rbutton down 320 240\n9000 rbutton up 320 240\n",
     3000, R"({"expect": {"/movie/playing": false, "/skip/held": true}, "range": {"/movie/frame": [18, 80]}})"},
    {"skip_mode_does_not_stop_a_waiting_movie",
     "    movie_wait \"vga.mpg\"\n    wait_noclick 100000\n", "200 rbutton down 320 240\n9000 rbutton up 320 240\n",
     3000, R"({"expect": {"/movie/playing": true, "/skip/held": true}})"},
    {"avi_plays_to_its_end",
     "    result V[10]\n    timer_start\n    movie_wait \"avi_cinepak.avi\"\n    elapsed\n    wait_noclick 100000\n",
     "", 2500, R"({"expect": {"/movie/playing": false, "/movie/frame": 29}, "range": {"/variables/10": [1000, 1500]}})"},
};

// Has no state of its own; it ties the row type to TEST_P, and the rows come from the
// instantiation below.
class MovieSceneTest : public ::testing::TestWithParam<MovieScene> {};

TEST_P(MovieSceneTest, RunsAsExpected) {
    ASSERT_TRUE(fs::exists(test::demo_install_dir() / "0" / "QUELON34.DAT")) << "build the demo target first";
    const MovieScene& c = GetParam();
    fs::path root = build_game(c.script);
    test::ProgramResult r = test::run_program(headless_run(root, c.until, c.events));
    // Must come before the dump is parsed: a run that failed may have left none.
    ASSERT_EQ(r.status, 0) << r.err;
    nlohmann::json dump = nlohmann::json::parse(test::read_text(root / "dump.json"));
    nlohmann::json want = nlohmann::json::parse(c.expect);
    // A null expectation only asks that the variable was never written.
    for (auto it = want["expect"].begin(); it != want["expect"].end();) {
        // Example: the second wait code's run ends at 1000 ms, while elapsed comes only after the
        // 2 s movie, so variable 10 must be absent from the dump.
        if (it->is_null()) {
            EXPECT_FALSE(dump.contains(nlohmann::json::json_pointer(it.key()))) << it.key();
            // erase returns the entry after the removed one, so the iterator must not be advanced
            // again here. The null has to go because check_dump would otherwise get it as a value
            // to compare.
            it = want["expect"].erase(it);
        } else {
            ++it;
        }
    }
    test::check_dump(dump, want);
    // A failed ASSERT returns before this call, so the folder reaches finish_scene only if the run
    // ended normally and its dump was parsed.
    test::finish_scene(root);
}

INSTANTIATE_TEST_SUITE_P(Headless, MovieSceneTest, ::testing::ValuesIn(kScenes),
                         [](const auto& info) { return std::string(info.param.name); });

// A decoded screenshot: four bytes a pixel, row after row from the top.
struct Shot {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    // Reads the frame number out of a pixel's colour: red carries the low base 8 digit and green
    // the high one, each as 32 x digit + 16, while blue stays at 128. Frame 43 is 3 + 8 x 5, so
    // red is 112 and green 176. Gives -1 for a colour that fits no frame. The pixel must lie
    // inside a picture that was read successfully, as nothing is checked here.
    int number(int x, int y) const {
        const uint8_t* p = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
        // Rounding to the nearest digit absorbs the small colour errors of video coding: a red of
        // 118 gives 3.19 and so still 3.
        int low = int(std::lround((p[0] - 16) / 32.0)), high = int(std::lround((p[1] - 16) / 32.0));
        // Digits lie 32 apart, so accepting 12 either way leaves a band between neighbours that
        // counts as no frame. Black fails on its blue; white fails there too, and its red of 255
        // is 15 from the nearest level.
        if (std::abs(p[2] - 128) > 24 || std::abs(p[0] - (low * 32 + 16)) > 12 || std::abs(p[1] - (high * 32 + 16)) > 12)
            return -1;
        // Two base 8 digits reach from 0 to 63, enough for the 60 frames of counter.mpg.
        return low + 8 * high;
    }
};

// Screenshots during a movie show the frame of their time, over the whole
// client area; after its end the game's own picture is back.
TEST(MovieScreenshots, ShowTheFrameOfTheirTime) {
    ASSERT_TRUE(fs::exists(test::demo_install_dir() / "0" / "QUELON34.DAT")) << "build the demo target first";
    fs::path root = build_game("    movie_wait \"counter.mpg\"\n    wait_noclick 100000\n");
    test::ProgramRun p = headless_run(root, 3000, "");
    // The movie starts within the first few ms: 517 ms is inside frame 15, and so on.
    const std::map<int, int> frame_at = {{17, 0}, {517, 15}, {1017, 30}, {1450, 43}, {1950, 58}, {2900, -1}};
    // One run takes all the pictures, with one flag for each. The times lie near the middle of a
    // frame: 1450 ms is 43.5 frames in, so a start up to about 16 ms late still shows frame 43.
    for (const auto& [ms, frame] : frame_at) {
        p.args.push_back("--screenshot");
        p.args.push_back(std::to_string(ms) + ":" + (root / (std::to_string(ms) + ".png")).string());
    }
    test::ProgramResult r = test::run_program(p);
    ASSERT_EQ(r.status, 0) << r.err;
    // The last entry expects -1: at 2900 ms the 2 s movie is over and the pixels must no longer
    // carry a frame's colour.
    for (const auto& [ms, frame] : frame_at) {
        Shot s;
        Status read = read_png_rgba((root / (std::to_string(ms) + ".png")).string(), s.w, s.h, s.rgba);
        ASSERT_TRUE(read.ok()) << read.message();
        // Two opposite corners and the centre: a movie covering only part of the 640x480 area
        // would miss at least one of them.
        for (auto [x, y] : {std::pair{0, 0}, {320, 240}, {639, 479}})
            EXPECT_EQ(s.number(x, y), frame) << ms << " ms at " << x << "," << y;
    }
    test::finish_scene(root);
}

// The dump at the end of a run names the frame its last screenshot shows.
TEST(MovieScreenshots, TheDumpsFrameIsTheOneOnTheScreen) {
    ASSERT_TRUE(fs::exists(test::demo_install_dir() / "0" / "QUELON34.DAT")) << "build the demo target first";
    fs::path root = build_game("    movie_wait \"counter.mpg\"\n    wait_noclick 100000\n");
    // The dump describes the end of a run, so each time needs a run of its own that ends at the
    // moment of its screenshot. Both output files are overwritten on each pass.
    for (int ms : {517, 1017, 1450}) {
        test::ProgramRun p = headless_run(root, ms, "");
        p.args.push_back("--screenshot");
        p.args.push_back(std::to_string(ms) + ":" + (root / "shot.png").string());
        test::ProgramResult r = test::run_program(p);
        ASSERT_EQ(r.status, 0) << r.err;
        Shot s;
        ASSERT_TRUE(read_png_rgba((root / "shot.png").string(), s.w, s.h, s.rgba).ok());
        const nlohmann::json dump = nlohmann::json::parse(test::read_text(root / "dump.json"));
        // Compares dump and picture with each other and not with a fixed number, since their
        // agreement is what is tested.
        EXPECT_EQ(dump["movie"]["frame"].get<int>(), s.number(320, 240)) << ms << " ms";
    }
    test::finish_scene(root);
}

// --check-movies: a line for each file of the movie folder with what it is and
// whether it plays; status 1 once one does not.
TEST(MovieCheck, SaysWhatEachFileIsAndWhetherItPlays) {
    ASSERT_TRUE(fs::exists(test::demo_install_dir() / "0" / "QUELON34.DAT")) << "build the demo target first";
    fs::path root = test::demo_based_install("movie-check", {"0/Mov"});
    // Called twice on the same folder, before and after the unplayable files are added.
    auto run = [&] {
        test::ProgramRun p;
        p.program = test::program_path("quelon34");
        p.args = {"--check-movies", "--game", (root / "0").string()};
        return test::run_program(p);
    };
    for (const char* m : {"asf_wmv2.wmv", "mpeg2_ps.mpg"}) fs::copy_file(test_movies() / m, root / "0/Mov" / m);
    test::ProgramResult good = run();
    EXPECT_EQ(good.status, 0) << good.out << good.err;
    EXPECT_NE(good.out.find("asf_wmv2.wmv: ASF (Advanced / Active Streaming Format); video wmv2 160x120; sound wmav2 "
                            "22050 Hz 1 channel; 1.1 s: plays\n"),
              std::string::npos)
        << good.out;
    // Stops after the sound codec, so the sample rate, channels and length of this file are left
    // open.
    EXPECT_NE(good.out.find("mpeg2_ps.mpg: MPEG-PS (MPEG-2 Program Stream); video mpeg2video 160x120; sound mp2"),
              std::string::npos)
        << good.out;
    // The two good files stay in the folder, so status 1 below shows that playable neighbours do
    // not hide a bad one.
    for (const char* m : {"huge_picture.avi", "playlist.mpg"}) fs::copy_file(test_movies() / m, root / "0/Mov" / m);
    test::ProgramResult bad = run();
    EXPECT_EQ(bad.status, 1) << bad.out;
    EXPECT_NE(bad.out.find("huge_picture.avi: cannot be played: "), std::string::npos) << bad.out;
    EXPECT_NE(bad.out.find("its pictures are 16000x16000"), std::string::npos) << bad.out;
    EXPECT_NE(bad.out.find("playlist.mpg: cannot be played: "), std::string::npos) << bad.out;
    EXPECT_NE(bad.out.find("not a movie in a known container"), std::string::npos) << bad.out;
    test::finish_scene(root);
}

// Playlists, concat scripts and URL files dressed as movies are refused
// without touching the network or any file but themselves.
TEST(MovieFiles, ReferencesToOtherFilesAndTheNetworkAreNotFollowed) {
    if (std::system("strace -V > /dev/null 2>&1") != 0) GTEST_SKIP() << "strace is not installed";
    ASSERT_TRUE(fs::exists(test::demo_install_dir() / "0" / "QUELON34.DAT")) << "build the demo target first";
    // The four waits run one after another, and variable 10 is written only once every one of them
    // has let the script go on.
    fs::path root = build_game(
        "    result V[10]\n    timer_start\n    movie_wait \"playlist.mpg\"\n    movie_wait \"concat.mpg\"\n"
        "    movie_wait \"url.mpg\"\n    movie_wait \"playlist_local.mpg\"\n    elapsed\n    wait_noclick 100000\n");
    test::ProgramRun p = headless_run(root, 500, "");
    fs::path trace = root / "trace.txt";
    // Puts strace's options and then the engine's path in front of the engine's own arguments.
    // This must happen before p.program is replaced below. -f follows threads and child processes
    // too, and -o keeps the trace out of the error output.
    p.args.insert(p.args.begin(), {"-f", "-e", "trace=network,openat", "-o", trace.string(), p.program});
    p.program = "/usr/bin/strace";
    p.env.push_back({"ASAN_OPTIONS", "detect_leaks=0"});  // the leak checker cannot run under ptrace
    test::ProgramResult r = test::run_program(p);
    ASSERT_EQ(r.status, 0) << r.err;
    nlohmann::json dump = nlohmann::json::parse(test::read_text(root / "dump.json"));
    ASSERT_TRUE(dump.contains("/variables/10"_json_pointer)) << "the script still waits: a file played";
    // 50 ms for all four files together leaves no room for one that played.
    EXPECT_LE(dump.at("/variables/10"_json_pointer).get<int>(), 50);
    std::string log = test::read_text(trace);
    // Guards the loop below, which would pass on an empty trace.
    ASSERT_NE(log.find("playlist.mpg"), std::string::npos) << "the trace saw no movie opened";
    std::istringstream lines(log);
    std::string line;
    std::map<std::string, int> opened;
    while (std::getline(lines, line)) {
        EXPECT_EQ(line.find("socket("), std::string::npos) << line;
        EXPECT_EQ(line.find("connect("), std::string::npos) << line;
        EXPECT_EQ(line.find("/etc/passwd"), std::string::npos) << line;
        size_t mov = line.find("/Mov/");
        if (mov == std::string::npos) continue;
        // Takes what stands between "/Mov/", five characters long, and the closing quote: a path
        // ending in /Mov/url.mpg gives url.mpg. A path that ends at the slash gives an empty name,
        // which is allowed below.
        std::string name = line.substr(mov + 5, line.find('"', mov) - mov - 5);
        ++opened[name];
    }
    // build_game copied every test movie into the folder, so a reference followed to one of the
    // others would show up here by name.
    for (const auto& [name, count] : opened)
        EXPECT_TRUE(name.empty() || name == "playlist.mpg" || name == "concat.mpg" || name == "url.mpg" ||
                    name == "playlist_local.mpg")
            << name << " was opened";
    test::finish_scene(root);
}

}  // namespace
}  // namespace q
