// A movie's sound in whole-engine headless runs, through the engine's mixer
// into the --audio capture: it starts with the movie's first picture, ends with
// its sound, plays at the BGM volume, is silent while the window is minimised,
// and each pass of a loop plays whole. The test movies carry a 440 Hz tone at
// 1/8 of full scale (scripts/make_test_movies.sh).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/png_io.h"
#include "support/run_program.h"
#include "support/scene_case.h"
#include "tools/scenario_assembler.h"

namespace q {
namespace {

namespace fs = std::filesystem;

constexpr double kToneRms = 0.125 / 1.41421356;  // the tone's level at full volume

fs::path make_game(const char* script, std::initializer_list<const char*> movies = {"counter.mpg", "short.mpg"}) {
    fs::path root = test::demo_based_install("movie-sound", {"0/Mov"});
    tool::AsmResult r = tool::assemble_scenario(script, "SEEN0.qs", {});
    EXPECT_TRUE(r.errors.empty()) << (r.errors.empty() ? "" : r.errors[0]);
    std::ofstream(root / "0/TXT/SEEN0000.TXT", std::ios::binary)
        .write(reinterpret_cast<const char*>(r.bytes.data()), std::streamsize(r.bytes.size()));
    for (const char* m : movies)
        fs::copy_file(fs::path(test::binary_dir()) / "tests/movies" / m, root / "0/Mov" / m);
    return root;
}

test::ProgramRun run_with_capture(const fs::path& root, int until, const std::string& events) {
    test::ProgramRun p;
    p.program = test::program_path("quelon34");
    p.args = {"--headless", "--game", (root / "0").string(), "--registry", (root / "registry.reg").string(),
              "--save-dir", (root / "saves").string(), "--until", std::to_string(until),
              "--audio", (root / "capture.wav").string()};
    if (!events.empty()) {
        std::ofstream(root / "events.txt") << events;
        p.args.push_back("--events");
        p.args.push_back((root / "events.txt").string());
    }
    return p;
}

// The capture's left channel, as -1..1, and its rate.
struct Capture {
    uint32_t rate = 0;
    std::vector<float> left;

    double ms_of(size_t i) const { return double(i) * 1000.0 / rate; }
    size_t at(double ms) const { return std::min(left.size(), size_t(ms * rate / 1000.0)); }
    double rms(double from_ms, double to_ms) const {
        double sum = 0;
        size_t a = at(from_ms), b = at(to_ms);
        for (size_t i = a; i < b; ++i) sum += double(left[i]) * left[i];
        return b > a ? std::sqrt(sum / double(b - a)) : 0.0;
    }
    // Stretches of sound: [first, last] ms of samples above the threshold,
    // split where 5 ms pass below it.
    std::vector<std::pair<double, double>> runs() const {
        std::vector<std::pair<double, double>> out;
        size_t gap = rate / 200;
        bool in = false;
        size_t first = 0, last = 0;
        for (size_t i = 0; i < left.size(); ++i) {
            if (std::fabs(left[i]) < 0.02f) continue;
            if (in && i - last > gap) {
                out.push_back({ms_of(first), ms_of(last)});
                in = false;
            }
            if (!in) first = i;
            in = true;
            last = i;
        }
        if (in) out.push_back({ms_of(first), ms_of(last)});
        return out;
    }
};

Capture read_capture(const fs::path& file) {
    std::string bytes = test::read_text(file);
    Capture c;
    EXPECT_GE(bytes.size(), 44u);
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0) return c;
    auto u32 = [&](size_t o) {
        uint32_t v;
        std::memcpy(&v, bytes.data() + o, 4);
        return v;
    };
    c.rate = u32(24);
    for (size_t o = 44; o + 4 <= bytes.size(); o += 4) {
        int16_t l;
        std::memcpy(&l, bytes.data() + o, 2);
        c.left.push_back(float(l) / 32768.0f);
    }
    return c;
}

bool shows_frame_zero(const fs::path& png) {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    if (!read_png_rgba(png.string(), w, h, rgba).ok()) return false;
    const uint8_t* p = &rgba[(size_t(240) * size_t(w) + 320) * 4];
    return std::abs(p[0] - 16) < 12 && std::abs(p[1] - 16) < 12 && std::abs(p[2] - 128) < 24;
}

// The tone starts when the first picture shows, lasts the movie's two seconds
// at the tone's own level (BGM volume full), with silence around it.
TEST(MovieSound, CaptureHoldsTheToneFromTheFirstPictureAtFullLevel) {
    ASSERT_TRUE(fs::exists(test::demo_install_dir() / "0" / "QUELON34.DAT")) << "build the demo target first";
    fs::path root = make_game("    wait_noclick 300\n    movie_wait \"counter.mpg\"\n    wait_noclick 100000\n");
    test::ProgramRun p = run_with_capture(root, 3000, "");
    for (int ms = 296; ms <= 330; ++ms) {
        p.args.push_back("--screenshot");
        p.args.push_back(std::to_string(ms) + ":" + (root / (std::to_string(ms) + ".png")).string());
    }
    test::ProgramResult r = test::run_program(p);
    ASSERT_EQ(r.status, 0) << r.err;
    int start = -1;
    for (int ms = 296; ms <= 330 && start < 0; ++ms)
        if (shows_frame_zero(root / (std::to_string(ms) + ".png"))) start = ms;
    ASSERT_GE(start, 297) << "the movie showed before or without its start";
    Capture c = read_capture(root / "capture.wav");
    ASSERT_EQ(c.rate, 44100u);
    auto runs = c.runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_NEAR(runs[0].first, start, 3.0) << "the sound is not with the first picture";
    EXPECT_NEAR(runs[0].second - runs[0].first, 2000.0, 5.0);
    EXPECT_NEAR(c.rms(start + 100, start + 1900), kToneRms, kToneRms * 0.03);
    EXPECT_LT(c.rms(0, start - 1), 0.001);
    EXPECT_LT(c.rms(start + 2010, 3000), 0.001);
    test::finish_scene(root);
}

// The movie plays at the BGM volume: the system save's BGM volume at half
// (5000) is 6 dB down.
TEST(MovieSound, FollowsTheBgmVolume) {
    ASSERT_TRUE(fs::exists(test::demo_install_dir() / "0" / "QUELON34.DAT")) << "build the demo target first";
    fs::path root = make_game("    movie_wait \"counter.mpg\"\n    wait_noclick 100000\n");
    test::ProgramRun p = run_with_capture(root, 2500, "");
    test::ProgramResult full = test::run_program(p);
    ASSERT_EQ(full.status, 0) << full.err;
    double full_rms = read_capture(root / "capture.wav").rms(200, 1800);
    // The settings block starts at offset 3; the BGM volume is its big-endian
    // word at 155.
    fs::path save = root / "saves/0/QUELON34.SAV";
    ASSERT_TRUE(fs::exists(save));
    {
        std::fstream f(save, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(3 + 155);
        const char half[2] = {char(5000 >> 8), char(5000 & 255)};
        f.write(half, 2);
    }
    test::ProgramResult halved = test::run_program(p);
    ASSERT_EQ(halved.status, 0) << halved.err;
    double half_rms = read_capture(root / "capture.wav").rms(200, 1800);
    EXPECT_NEAR(full_rms, kToneRms, kToneRms * 0.03);
    EXPECT_NEAR(half_rms / full_rms, 0.5, 0.01);
    test::finish_scene(root);
}

// What the original platform played: Windows Media (WMV 7/8 with WMA in ASF),
// AVI with Cinepak, with Motion JPEG and with MPEG-4 part 2, an MPEG-2 program stream and
// QuickTime with Cinepak. Each shows its pictures and plays its tone for its
// one second, then the script goes on.
TEST(MovieSound, TheOriginalPlatformsFormatsPlayWithTheirSound) {
    ASSERT_TRUE(fs::exists(test::demo_install_dir() / "0" / "QUELON34.DAT")) << "build the demo target first";
    for (const char* movie :
         {"asf_wmv1.wmv", "asf_wmv2.wmv", "avi_cinepak.avi", "avi_mjpeg.avi", "avi_mpeg4.avi", "mpeg2_ps.mpg",
          "mov_cinepak.mov"}) {
        const std::string script = std::string("    result V[10]\n    timer_start\n    movie_wait \"") + movie +
                                   "\"\n    elapsed\n    wait_noclick 100000\n";
        fs::path root = make_game(script.c_str(), {movie});
        test::ProgramRun p = run_with_capture(root, 2000, "");
        p.args.push_back("--dump");
        p.args.push_back((root / "dump.json").string());
        p.args.push_back("--screenshot");
        p.args.push_back("500:" + (root / "mid.png").string());
        test::ProgramResult r = test::run_program(p);
        ASSERT_EQ(r.status, 0) << movie << ": " << r.err;
        EXPECT_EQ(r.err.find("cannot"), std::string::npos) << movie << ": " << r.err;
        Capture c = read_capture(root / "capture.wav");
        EXPECT_NEAR(c.rms(200, 800), kToneRms, kToneRms * 0.1) << movie << ": its sound";
        int w = 0, h = 0;
        std::vector<uint8_t> rgba;
        ASSERT_TRUE(read_png_rgba((root / "mid.png").string(), w, h, rgba).ok()) << movie;
        const uint8_t* px = &rgba[(size_t(240) * size_t(w) + 320) * 4];
        EXPECT_NEAR(px[2], 128, 24) << movie << ": a frame of the movie at 500 ms (blue 128)";
        const nlohmann::json dump = nlohmann::json::parse(test::read_text(root / "dump.json"));
        const int waited = dump["variables"].value("10", -1);
        EXPECT_GE(waited, 950) << movie << ": the script waits for the movie's second";
        EXPECT_LE(waited, 1500) << movie;
        test::finish_scene(root);
    }
}

// Minimising mutes the movie with every channel; restoring brings it back.
// While a movie plays the engine looks at events every 420 ms, so the windows
// measured keep clear of the edges.
TEST(MovieSound, MinimisedWindowSilencesIt) {
    ASSERT_TRUE(fs::exists(test::demo_install_dir() / "0" / "QUELON34.DAT")) << "build the demo target first";
    fs::path root = make_game("    movie_wait \"counter.mpg\"\n    wait_noclick 100000\n");
    test::ProgramResult r = test::run_program(run_with_capture(root, 2500, "500 minimise\n1100 restore\n"));
    ASSERT_EQ(r.status, 0) << r.err;
    Capture c = read_capture(root / "capture.wav");
    EXPECT_NEAR(c.rms(50, 450), kToneRms, kToneRms * 0.03);
    EXPECT_LT(c.rms(950, 1050), 0.001);
    EXPECT_NEAR(c.rms(1700, 1950), kToneRms, kToneRms * 0.03);
    test::finish_scene(root);
}

// Every pass of a looping movie plays its whole sound (short.mpg: 0.5 s) from
// its own start, but the one the stop cuts short; after the stop, silence. The
// game thread looks at its wait every 420 ms while a movie plays, so the stop
// is posted at the tick of 2100 ms; the main thread serves it within its 43 ms.
TEST(MovieSound, EveryPassOfALoopPlaysWhole) {
    ASSERT_TRUE(fs::exists(test::demo_install_dir() / "0" / "QUELON34.DAT")) << "build the demo target first";
    fs::path root =
        make_game("    movie_loop \"short.mpg\"\n    wait_noclick 2000\n    movie_stop\n    wait_noclick 100000\n");
    test::ProgramResult r = test::run_program(run_with_capture(root, 3500, ""));
    ASSERT_EQ(r.status, 0) << r.err;
    Capture c = read_capture(root / "capture.wav");
    auto runs = c.runs();
    ASSERT_GE(runs.size(), 2u);
    for (size_t i = 0; i + 1 < runs.size(); ++i)
        EXPECT_NEAR(runs[i].second - runs[i].first, 500.0, 10.0) << "a pass from " << runs[i].first << " ms";
    EXPECT_GE(runs.back().second, 2100.0 - 10.0) << "the last pass plays until the stop";
    EXPECT_LE(runs.back().second, 2100.0 + 45.0) << "the stop is served by the main thread's next pass";
    test::finish_scene(root);
}

}  // namespace
}  // namespace q
