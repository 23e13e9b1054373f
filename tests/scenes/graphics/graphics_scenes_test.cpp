// Composition on the headless runner, compared as exact pixels.
//
// Each folder beside this file is one case: SEEN0.qs (the scenario language of
// qtool asm) and case.json:
//   { "until": MS,
//     "pictures": { "NAME": { "size": [W, H], "solid": "AARRGGBB" } |
//                           { "size": [W, H], "coded": true } },   MCG/NAME.mcg
//     "masks": { "NAME": "pattern" },                     MSK/NAME.msk (qtool mask make)
//     "screenshots": { "MS": [ check, ... ] },
//     "baselines": [ MS, ... ],                           baseline_MS.png beside the case
//     "expect": { "/json/pointer": value },               the dump at the end, exactly
//     "range": { "/json/pointer": [lo, hi] } }
// A check is { "rect": [x, y, w, h], "rgb": "RRGGBB" } (every pixel of the screen
// rectangle has that colour) or { "rect": [...], "picture": "NAME", "at": [dx, dy] }
// (screen pixel (x, y) shows the picture's pixel (x + dx, y + dy)). A coded
// picture's pixel tells its position: red = x mod 256, green = y mod 256,
// blue = (x / 256) * 16 + y / 256, so any shift shows.
// The game around the scenario is the demo's data (QUELON34.DAT, QUELON34.MCG
// and the registry), so the demo target must be built first. To rebaseline a
// case on purpose run with QUELON_SCENES_REBASELINE=1 and look at the new PNGs;
// QUELON_SCENES_KEEP=1 keeps each run's folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "common/png_io.h"
#include "support/run_program.h"
#include "support/scene_case.h"
#include "tools/mask_patterns.h"
#include "tools/mcg_encode.h"
#include "tools/scenario_assembler.h"

namespace q {
namespace {

namespace fs = std::filesystem;

// A member of case.json, or an empty object (or array).
nlohmann::json member(const nlohmann::json& scene, const char* key, bool array = false) {
    if (scene.contains(key)) return scene.at(key);
    return array ? nlohmann::json::array() : nlohmann::json::object();
}

fs::path cases_dir() { return test::scene_cases_dir("graphics"); }
fs::path demo_dir() { return test::demo_install_dir(); }

void write_file(const fs::path& p, const std::vector<uint8_t>& bytes) {
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

uint32_t coded_pixel(int x, int y) {
    return 0xFF000000u | uint32_t(x % 256) << 16 | uint32_t(y % 256) << 8 | uint32_t((x / 256) * 16 + y / 256);
}

// A picture of case.json as top-down 0xAARRGGBB pixels.
struct Picture {
    int w = 0, h = 0;
    std::vector<uint32_t> top_down;
};

Picture make_picture(const nlohmann::json& scene) {
    Picture p;
    p.w = scene.at("size").at(0);
    p.h = scene.at("size").at(1);
    p.top_down.resize(size_t(p.w) * size_t(p.h));
    uint32_t solid = scene.contains("solid") ? uint32_t(std::stoul(scene.at("solid").get<std::string>(), nullptr, 16)) : 0;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x)
            p.top_down[size_t(y) * size_t(p.w) + size_t(x)] = scene.contains("coded") ? coded_pixel(x, y) : solid;
    return p;
}

void write_picture(const Picture& p, const fs::path& file) {
    std::vector<uint32_t> bottom_up(p.top_down.size());
    for (int y = 0; y < p.h; ++y)
        std::copy_n(p.top_down.begin() + ptrdiff_t(y) * p.w, p.w, bottom_up.begin() + ptrdiff_t(p.h - 1 - y) * p.w);
    std::vector<uint8_t> bytes;
    auto bytes_made = tool::encode_mcg({p.w, p.h, bottom_up.data()}, {});
    ASSERT_TRUE(bytes_made);
    bytes = std::move(*bytes_made);
    write_file(file, bytes);
}

struct Screenshot {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    uint32_t rgb(int x, int y) const {
        const uint8_t* p = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
        return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
};

class GraphicsScene : public ::testing::TestWithParam<std::string> {
protected:
    fs::path build_game(const fs::path& case_dir, const nlohmann::json& scene) {
        fs::path root = test::demo_based_install("gfx-scene", {"0/MCG", "0/MSK"});
        tool::AsmResult r = tool::assemble_scenario(test::read_text(case_dir / "SEEN0.qs"), "SEEN0.qs", {});
        EXPECT_TRUE(r.errors.empty()) << (r.errors.empty() ? "" : r.errors[0]);
        write_file(root / "0/TXT/SEEN0000.TXT", r.bytes);
        const nlohmann::json picture_descs = member(scene, "pictures"), mask_descs = member(scene, "masks");
        for (const auto& [name, p] : picture_descs.items()) {
            pictures[name] = make_picture(p);
            write_picture(pictures[name], root / "0/MCG" / (name + ".mcg"));
        }
        for (const auto& [name, pattern] : mask_descs.items()) {
            std::vector<uint8_t> plane, bytes;
            auto plane_made = tool::make_mask_pattern(pattern.get<std::string>(), {});
            EXPECT_TRUE(plane_made) << pattern;
            if (plane_made) plane = std::move(*plane_made);
            auto bytes_made = tool::encode_mcg_plane(plane.data(), -1);
            EXPECT_TRUE(bytes_made);
            if (bytes_made) bytes = std::move(*bytes_made);
            write_file(root / "0/MSK" / (name + ".msk"), bytes);
        }
        return root;
    }

    void check(const Screenshot& shot, const nlohmann::json& c, const std::string& when) {
        int x0 = c.at("rect").at(0), y0 = c.at("rect").at(1), w = c.at("rect").at(2), h = c.at("rect").at(3);
        const Picture* pic = c.contains("picture") ? &pictures.at(c.at("picture").get<std::string>()) : nullptr;
        uint32_t rgb = c.contains("rgb") ? uint32_t(std::stoul(c.at("rgb").get<std::string>(), nullptr, 16)) : 0;
        int dx = pic ? int(c.at("at").at(0)) : 0, dy = pic ? int(c.at("at").at(1)) : 0;
        int wrong = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) {
                uint32_t want = pic ? pic->top_down[size_t(y + dy) * size_t(pic->w) + size_t(x + dx)] & 0xFFFFFFu : rgb;
                if (shot.rgb(x, y) == want) continue;
                if (++wrong <= 3)
                    ADD_FAILURE() << when << " ms, " << c.dump() << ": pixel " << x << "," << y << " is " << std::hex
                                  << shot.rgb(x, y) << ", expected " << want;
            }
        EXPECT_EQ(wrong, 0) << when << " ms, " << c.dump();
    }

    std::map<std::string, Picture> pictures;
};

Screenshot read_shot(const fs::path& p) {
    Screenshot s;
    Status read = read_png_rgba(p.string(), s.w, s.h, s.rgba);
    EXPECT_TRUE(read) << read.message();
    return s;
}

TEST_P(GraphicsScene, ShowsTheExpectedPixels) {
    ASSERT_TRUE(fs::exists(demo_dir() / "0" / "QUELON34.MCG")) << "build the demo target first";
    fs::path case_dir = cases_dir() / GetParam();
    nlohmann::json scene = nlohmann::json::parse(test::read_text(case_dir / "case.json"));
    fs::path root = build_game(case_dir, scene);
    test::ProgramRun p;
    p.program = test::program_path("quelon34");
    p.args = {"--headless", "--game", (root / "0").string(), "--registry", (root / "registry.reg").string(),
              "--until", std::to_string(scene.at("until").get<int>()), "--dump", (root / "dump.json").string()};
    const nlohmann::json shots = member(scene, "screenshots"), baselines = member(scene, "baselines", true);
    std::vector<std::string> times;
    for (const auto& [ms, checks] : shots.items()) times.push_back(ms);
    for (const auto& ms : baselines) times.push_back(std::to_string(int(ms)));
    for (const std::string& ms : times) {
        p.args.push_back("--screenshot");
        p.args.push_back(ms + ":" + (root / ("shot_" + ms + ".png")).string());
    }
    test::ProgramResult r = test::run_program(p);
    ASSERT_EQ(r.status, 0) << r.err;

    for (const auto& [ms, checks] : shots.items()) {
        Screenshot shot = read_shot(root / ("shot_" + ms + ".png"));
        ASSERT_EQ(shot.w, 640);
        ASSERT_EQ(shot.h, 480);
        for (const auto& c : checks) check(shot, c, ms);
    }
    bool rebaseline = std::getenv("QUELON_SCENES_REBASELINE") != nullptr;
    for (const auto& ms_json : baselines) {
        std::string ms = std::to_string(int(ms_json));
        fs::path got = root / ("shot_" + ms + ".png"), want = case_dir / ("baseline_" + ms + ".png");
        if (rebaseline) {
            fs::copy_file(got, want, fs::copy_options::overwrite_existing);
            continue;
        }
        ASSERT_TRUE(fs::exists(want)) << want << " is missing (QUELON_SCENES_REBASELINE=1 writes it)";
        Screenshot a = read_shot(got), b = read_shot(want);
        ASSERT_EQ(a.w, b.w);
        ASSERT_EQ(a.h, b.h);
        int differ = 0;
        for (int y = 0; y < a.h; ++y)
            for (int x = 0; x < a.w; ++x) differ += a.rgb(x, y) != b.rgb(x, y);
        EXPECT_EQ(differ, 0) << GetParam() << " at " << ms << " ms differs from " << want;
    }
    nlohmann::json dump = nlohmann::json::parse(test::read_text(root / "dump.json"));
    test::check_dump(dump, scene);
    test::finish_scene(root);
}

INSTANTIATE_TEST_SUITE_P(Cases, GraphicsScene, ::testing::ValuesIn(test::scene_case_names("graphics")),
                         [](const ::testing::TestParamInfo<std::string>& i) { return i.param; });

}  // namespace
}  // namespace q
