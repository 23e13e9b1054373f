// The message window and input on the headless runner.
//
// Each folder beside this file is one case: SEEN<n>.qs scenarios (qtool asm's
// language), events files and case.json:
//   { "runs": [ { "until": MS, "events": "FILE" }, ... ],   on one save folder, in order
//     "settings": { "text_speed": 0, ... },   the game data's default settings
//     "story": true,                          the demo's story (SEEN0120) and its sounds are installed too
//     "expect": { "/json/pointer": value },   the dump of the last run, exactly
//     "range": { "/json/pointer": [lo, hi] },
//     "baselines": [ MS, ... ] }              the last run's screenshot at MS equals
//                                             baseline_MS.png beside the case
// The game is the demo's data (QUELON34.DAT, QUELON34.MCG, registry), so the
// demo target must be built first. A run's first system save takes the default
// settings from the game data, which is how a case sets them. To rebaseline on
// purpose run with QUELON_SCENES_REBASELINE=1 and look at the new PNGs;
// QUELON_SCENES_KEEP=1 keeps each case's folder (dump.json, screenshots).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "common/png_io.h"
#include "engine/resources/game_data_file.h"
#include "support/run_program.h"
#include "support/scene_case.h"

namespace q {
namespace {

namespace fs = std::filesystem;

fs::path cases_dir() { return test::scene_cases_dir("text"); }
fs::path demo_dir() { return test::demo_install_dir(); }

void write_bytes(const fs::path& p, const std::vector<uint8_t>& bytes) {
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The demo's game data with the case's default settings.
void write_game_data(const nlohmann::json& settings, const fs::path& out) {
    const std::string text = test::read_text(demo_dir() / "0" / "QUELON34.DAT");
    GameDataFile file;
    ASSERT_TRUE(read_game_data_file(reinterpret_cast<const uint8_t*>(text.data()), text.size(), file));
    DefaultSettings& s = file.settings;
    const std::pair<const char*, uint8_t*> fields[] = {
        {"skip_unread", &s.skip_unread}, {"choice_in_skip", &s.choice_in_skip}, {"text_speed", &s.text_speed},
        {"auto_speed", &s.auto_speed},   {"bg_opacity", &s.bg_opacity},
    };
    for (const auto& item : settings.items()) {
        const std::string key = item.key();
        auto f = std::find_if(std::begin(fields), std::end(fields), [&](const auto& p) { return key == p.first; });
        ASSERT_NE(f, std::end(fields)) << "unknown setting " << key;
        *f->second = item.value().get<uint8_t>();
    }
    std::vector<uint8_t> bytes;
    write_game_data_file(file, bytes);
    write_bytes(out, bytes);
}

fs::path build_game(const fs::path& case_dir, const nlohmann::json& scene) {
    fs::path root = test::fresh_temp_dir("text-scene");
    fs::create_directories(root / "0" / "TXT");
    fs::create_directories(root / "CD");
    write_game_data(scene.value("settings", nlohmann::json::object()), root / "0" / "QUELON34.DAT");
    fs::copy_file(demo_dir() / "0" / "QUELON34.MCG", root / "0" / "QUELON34.MCG");
    for (const char* dir : {"MCG", "MSK"})
        fs::copy(demo_dir() / "0" / dir, root / "0" / dir, fs::copy_options::recursive);
    if (scene.value("story", false)) {
        fs::copy_file(demo_dir() / "0" / "TXT" / "SEEN0120.TXT", root / "0" / "TXT" / "SEEN0120.TXT");
        // The story's music, voices and effects.
        fs::copy(demo_dir() / "0" / "MSE", root / "0" / "MSE", fs::copy_options::recursive);
        for (const char* dir : {"BGM", "KOE"})
            fs::copy(demo_dir() / "CD" / dir, root / "CD" / dir, fs::copy_options::recursive);
    }
    fs::copy_file(demo_dir() / "registry.reg", root / "registry.reg");
    fs::copy_file(demo_dir() / "CD" / "QUELON34.ENV", root / "CD" / "QUELON34.ENV");
    test::assemble_case_scenarios(case_dir, root / "0" / "TXT");
    return root;
}

void expect_same_picture(const fs::path& got, const fs::path& want) {
    int gw = 0, gh = 0, ww = 0, wh = 0;
    std::vector<uint8_t> g, w;
    Status status;
    ASSERT_TRUE((status = read_png_rgba(got.string(), gw, gh, g))) << status.message();
    ASSERT_TRUE((status = read_png_rgba(want.string(), ww, wh, w))) << status.message();
    ASSERT_EQ(gw, ww);
    ASSERT_EQ(gh, wh);
    size_t differing = 0, first = g.size();
    for (size_t i = 0; i < g.size(); i += 4)
        if (std::memcmp(&g[i], &w[i], 4) != 0 && differing++ == 0) first = i / 4;
    EXPECT_EQ(differing, 0u) << want.filename() << ": first difference at x " << first % size_t(gw) << ", y "
                             << first / size_t(gw);
}

class TextScene : public ::testing::TestWithParam<std::string> {};

TEST_P(TextScene, RunsAsExpected) {
    ASSERT_TRUE(fs::exists(demo_dir() / "0" / "QUELON34.MCG")) << "build the demo target first";
    const fs::path case_dir = cases_dir() / GetParam();
    const nlohmann::json scene = nlohmann::json::parse(test::read_text(case_dir / "case.json"));
    const fs::path root = build_game(case_dir, scene);
    const fs::path dump = root / "dump.json";
    const nlohmann::json& runs = scene.at("runs");
    const std::vector<int> baselines = scene.value("baselines", std::vector<int>{});
    for (size_t run = 0; run < runs.size(); ++run) {
        const nlohmann::json& r = runs[run];
        test::ProgramRun p;
        p.program = test::program_path("quelon34");
        p.args = {"--headless", "--game", (root / "0").string(), "--registry", (root / "registry.reg").string(),
                  "--save-dir", (root / "saves").string(), "--until", std::to_string(r.at("until").get<int>()),
                  "--dump", dump.string()};
        if (r.contains("events")) {
            p.args.push_back("--events");
            p.args.push_back((case_dir / r.at("events").get<std::string>()).string());
        }
        if (run + 1 == runs.size())
            for (int ms : baselines) {
                p.args.push_back("--screenshot");
                p.args.push_back(std::to_string(ms) + ":" + (root / ("shot_" + std::to_string(ms) + ".png")).string());
            }
        const test::ProgramResult result = test::run_program(p);
        ASSERT_EQ(result.status, 0) << "run " << run << ": " << result.err;
    }
    const nlohmann::json got = nlohmann::json::parse(test::read_text(dump));
    test::check_dump(got, scene);
    const bool rebaseline = std::getenv("QUELON_SCENES_REBASELINE") != nullptr;
    for (int ms : baselines) {
        const fs::path shot = root / ("shot_" + std::to_string(ms) + ".png");
        const fs::path baseline = case_dir / ("baseline_" + std::to_string(ms) + ".png");
        if (rebaseline) fs::copy_file(shot, baseline, fs::copy_options::overwrite_existing);
        else expect_same_picture(shot, baseline);
    }
    test::finish_scene(root);
}

// The speaker's name box is its left end, its middle piece repeated and its
// right end, from the demo's system image: over a black screen its top and
// bottom border rows run in one colour from corner to corner, with no seam
// where the pieces meet.
TEST(NameBox, ItsBorderRowsHaveNoSeamsWhereThePiecesMeet) {
    ASSERT_TRUE(fs::exists(demo_dir() / "0" / "QUELON34.MCG")) << "build the demo target first";
    const fs::path case_dir = cases_dir() / "window";  // a named speech on a black screen
    const fs::path root = build_game(case_dir, nlohmann::json::parse(test::read_text(case_dir / "case.json")));
    test::ProgramRun p;
    p.program = test::program_path("quelon34");
    p.args = {"--headless", "--game", (root / "0").string(), "--registry", (root / "registry.reg").string(),
              "--save-dir", (root / "saves").string(), "--until", "1000",
              "--screenshot", "900:" + (root / "shot.png").string()};
    const test::ProgramResult result = test::run_program(p);
    ASSERT_EQ(result.status, 0) << result.err;
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(read_png_rgba((root / "shot.png").string(), w, h, rgba));
    auto px = [&](int x, int y) {
        const uint8_t* q = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
        return uint32_t(q[0]) << 16 | uint32_t(q[1]) << 8 | q[2];
    };
    const uint32_t border = px(0, 0) == 0 ? 0xC0D8FFu : 0;  // the border colour at full strength
    ASSERT_EQ(border, 0xC0D8FFu) << "the screen behind the box is black";
    // The rows of the name area holding the most border pixels are its top and bottom border.
    std::vector<int> rows;
    for (int y = 300; y < 380; ++y) {
        int n = 0;
        for (int x = 0; x < 320; ++x) n += px(x, y) == border;
        if (n >= 30) rows.push_back(y);
    }
    ASSERT_GE(rows.size(), 2u) << "no name box found";
    for (int y : {rows.front(), rows.back()}) {
        int first = -1, last = -1;
        for (int x = 0; x < 320; ++x)
            if (px(x, y) == border) {
                if (first < 0) first = x;
                last = x;
            }
        for (int x = first; x <= last; ++x)
            EXPECT_EQ(px(x, y), border) << "a seam in border row " << y << " at x " << x;
        // The row inside each border row too (the stroke's soft inner edge).
        const int inner = y == rows.front() ? y + 1 : y - 1;
        for (int x = first + 8; x <= last - 8; ++x)
            EXPECT_EQ(px(x, inner), px(first + 8, inner)) << "a seam in row " << inner << " at x " << x;
    }
    test::finish_scene(root);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextScene, ::testing::ValuesIn(test::scene_case_names("text")),
                         [](const ::testing::TestParamInfo<std::string>& i) { return i.param; });

}  // namespace
}  // namespace q
