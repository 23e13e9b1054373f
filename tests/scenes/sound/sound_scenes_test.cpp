// Whole-engine runs of small games on the headless runner, listened to: the
// mixed output is captured with --audio and measured in windows of virtual time.
//
// Each folder beside this file is one case: SEEN<n>.qs scenario sources, an
// optional events.txt, and case.json:
//   { "until": MS,
//     "tones": { "NAME": { "hz": F, "ms": LENGTH, "db": PEAK, "group": "effect|voice|bgm",
//                          "rate": 44100, "channels": 2 } },   steady sines made for the case
//     "remove": [ "CD/BGM/SNOW.BGM" ],   files of the install taken away
//     "expect": { "/json/pointer": v }, "range": { "/json/pointer": [lo, hi] },   the dump
//     "audio": [ { "from": MS, "to": MS, "peak_db" | "rms_db": [lo, hi] },
//                { "from": MS, "to": MS, "hz": F, "db": [lo, hi] } ],   level of one sine in the mix
//     "repeats": [ { "first": MS, "again": MS, "ms": LENGTH } ] }   after the first sound,
//                                         the output at `again` is the output at `first`, sample for sample
// The demo's sounds (MSE, BGM, KOE) are installed with the demo's data, so the
// demo target must be built first. Silence measures as -200 dB; set
// QUELON_SOUND_LEVELS=1 to print every measured level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/sound/sound_keys.h"
#include "support/run_program.h"
#include "support/scene_case.h"

namespace q {
namespace {

namespace fs = std::filesystem;

constexpr double kSilenceDb = -200.0;

void put_le(std::vector<uint8_t>& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

// A steady sine as a scrambled game sound file.
void write_tone(const fs::path& file, const nlohmann::json& t) {
    const uint32_t rate = t.value("rate", 44100u), channels = t.value("channels", 2u);
    const uint32_t frames = uint32_t(uint64_t(rate) * t.at("ms").get<uint32_t>() / 1000);
    const double amp = 32767.0 * std::pow(10.0, t.at("db").get<double>() / 20.0), hz = t.at("hz").get<double>();
    std::vector<uint8_t> data;
    for (uint32_t i = 0; i < frames; ++i) {
        int16_t v = int16_t(std::lround(amp * std::sin(2.0 * M_PI * hz * i / rate)));
        for (uint32_t c = 0; c < channels; ++c) put_le(data, uint16_t(v), 2);
    }
    const std::string group = t.at("group").get<std::string>();
    SoundKeys keys = default_sound_keys();
    scramble_sound_data(data, keys.of(group == "effect" ? SoundGroup::Effect
                                      : group == "voice" ? SoundGroup::Voice
                                                         : SoundGroup::Bgm));
    std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
    put_le(out, uint32_t(36 + data.size()), 4);
    for (char c : std::string("WAVEfmt ")) out.push_back(uint8_t(c));
    put_le(out, 16, 4);
    put_le(out, 1, 2);
    put_le(out, channels, 2);
    put_le(out, rate, 4);
    put_le(out, rate * channels * 2, 4);
    put_le(out, channels * 2, 2);
    put_le(out, 16, 2);
    for (char c : std::string("data")) out.push_back(uint8_t(c));
    put_le(out, uint32_t(data.size()), 4);
    out.insert(out.end(), data.begin(), data.end());
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
}

fs::path build_game(const fs::path& case_dir, const nlohmann::json& scene) {
    const fs::path demo = test::demo_install_dir();
    fs::path root = test::demo_based_install("sound-scene", {});
    fs::copy(demo / "0" / "MSE", root / "0" / "MSE", fs::copy_options::recursive);
    for (const char* dir : {"BGM", "KOE"}) fs::copy(demo / "CD" / dir, root / "CD" / dir, fs::copy_options::recursive);
    const nlohmann::json tones = scene.value("tones", nlohmann::json::object());
    for (const auto& [name, t] : tones.items()) {
        const std::string group = t.at("group").get<std::string>();
        fs::path file = group == "effect" ? root / "0" / "MSE" / (name + ".MSE")
                      : group == "voice"  ? root / "CD" / "KOE" / (name + ".KOE")
                                          : root / "CD" / "BGM" / (name + ".BGM");
        write_tone(file, t);
    }
    for (const auto& gone : scene.value("remove", nlohmann::json::array())) fs::remove(root / gone.get<std::string>());
    test::assemble_case_scenarios(case_dir, root / "0" / "TXT");
    return root;
}

// The captured output: 16-bit stereo frames after a 44-byte header.
struct Capture {
    uint32_t rate = 0;
    std::vector<int16_t> samples;  // interleaved left, right
    size_t frames() const { return samples.size() / 2; }
    size_t frame_at(double ms) const { return std::min(frames(), size_t(ms * rate / 1000.0)); }
};

Capture read_capture(const fs::path& file) {
    std::string bytes = test::read_text(file);
    Capture c;
    if (bytes.size() < 44) return c;
    c.rate = uint32_t(uint8_t(bytes[24])) | uint32_t(uint8_t(bytes[25])) << 8 | uint32_t(uint8_t(bytes[26])) << 16;
    c.samples.resize((bytes.size() - 44) / 2);
    std::memcpy(c.samples.data(), bytes.data() + 44, c.samples.size() * 2);
    return c;
}

double to_db(double amplitude) {
    return amplitude <= 0 ? kSilenceDb : std::max(kSilenceDb, 20.0 * std::log10(amplitude / 32768.0));
}

double peak_db(const Capture& c, size_t a, size_t b) {
    int peak = 0;
    for (size_t i = 2 * a; i < 2 * b; ++i) peak = std::max(peak, std::abs(int(c.samples[i])));
    return to_db(peak);
}

double rms_db(const Capture& c, size_t a, size_t b) {
    double sum = 0;
    for (size_t i = 2 * a; i < 2 * b; ++i) sum += double(c.samples[i]) * c.samples[i];
    return b > a ? to_db(std::sqrt(sum / double(2 * (b - a)))) : kSilenceDb;
}

// Peak amplitude of the sine at `hz` in the left channel (Goertzel).
double tone_db(const Capture& c, size_t a, size_t b, double hz) {
    const double w = 2.0 * M_PI * hz / c.rate, k = 2.0 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (size_t i = a; i < b; ++i) {
        double s0 = c.samples[2 * i] + k * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - k * s1 * s2;
    return b > a ? to_db(2.0 * std::sqrt(std::max(0.0, power)) / double(b - a)) : kSilenceDb;
}

void check_audio(const Capture& c, const nlohmann::json& scene) {
    for (const auto& w : scene.value("audio", nlohmann::json::array())) {
        const size_t a = c.frame_at(w.at("from").get<double>()), b = c.frame_at(w.at("to").get<double>());
        ASSERT_LT(a, b) << w.dump() << ": the window lies beyond the capture";
        std::string what;
        double got;
        nlohmann::json bounds;
        if (w.contains("peak_db")) what = "peak", got = peak_db(c, a, b), bounds = w.at("peak_db");
        else if (w.contains("rms_db")) what = "rms", got = rms_db(c, a, b), bounds = w.at("rms_db");
        else what = "tone", got = tone_db(c, a, b, w.at("hz").get<double>()), bounds = w.at("db");
        if (std::getenv("QUELON_SOUND_LEVELS")) std::printf("%s %.2f dB in %s\n", what.c_str(), got, w.dump().c_str());
        EXPECT_GE(got, bounds.at(0).get<double>()) << what << " in " << w.dump();
        EXPECT_LE(got, bounds.at(1).get<double>()) << what << " in " << w.dump();
    }
    size_t onset = 0;
    while (onset < c.frames() && c.samples[2 * onset] == 0 && c.samples[2 * onset + 1] == 0) ++onset;
    for (const auto& r : scene.value("repeats", nlohmann::json::array())) {
        const size_t first = onset + c.frame_at(r.at("first").get<double>());
        const size_t again = onset + c.frame_at(r.at("again").get<double>());
        const size_t n = c.frame_at(r.at("ms").get<double>());
        ASSERT_LE(again + n, c.frames()) << r.dump();
        size_t differ = 0;
        for (size_t i = 0; i < 2 * n; ++i) differ += c.samples[2 * first + i] != c.samples[2 * again + i];
        EXPECT_EQ(differ, 0u) << r.dump() << " (sound from frame " << onset << ")";
    }
}

class SoundScene : public ::testing::TestWithParam<std::string> {};

TEST_P(SoundScene, SoundsAsExpected) {
    ASSERT_TRUE(fs::exists(test::demo_install_dir() / "CD" / "BGM" / "SNOW.BGM")) << "build the demo target first";
    const fs::path case_dir = test::scene_cases_dir("sound") / GetParam();
    nlohmann::json scene = nlohmann::json::parse(test::read_text(case_dir / "case.json"));
    fs::path root = build_game(case_dir, scene);
    test::ProgramRun p;
    p.program = test::program_path("quelon34");
    p.args = {"--headless", "--game", (root / "0").string(), "--registry", (root / "registry.reg").string(),
              "--save-dir", (root / "saves").string(), "--until", std::to_string(scene.at("until").get<int>()),
              "--dump", (root / "dump.json").string(), "--audio", (root / "out.wav").string()};
    if (fs::exists(case_dir / "events.txt")) {
        p.args.push_back("--events");
        p.args.push_back((case_dir / "events.txt").string());
    }
    test::ProgramResult r = test::run_program(p);
    ASSERT_EQ(r.status, 0) << r.err;
    Capture c = read_capture(root / "out.wav");
    ASSERT_EQ(c.rate, 44100u);
    nlohmann::json dump = nlohmann::json::parse(test::read_text(root / "dump.json"));
    EXPECT_EQ(c.frames(), size_t(dump.at("time_ms").get<uint64_t>() * c.rate / 1000)) << "sample 0 at time 0, to the end";
    test::check_dump(dump, scene);
    check_audio(c, scene);
    test::finish_scene(root);
}

INSTANTIATE_TEST_SUITE_P(Cases, SoundScene, ::testing::ValuesIn(test::scene_case_names("sound")),
                         [](const ::testing::TestParamInfo<std::string>& i) { return i.param; });

}  // namespace
}  // namespace q
