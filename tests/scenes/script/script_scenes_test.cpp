// Whole-engine runs of small games on the headless runner.
//
// Each folder beside this file is one case: SEEN<n>.qs scenario sources (the
// scenario language of qtool asm), an optional events.txt, and case.json:
//   { "until": MS,                       the virtual time the run stops at
//     "runs": 1,                         runs on the same save folder (default 1)
//     "expect": { "/json/pointer": v },  dump values of the last run, exactly
//     "range": { "/json/pointer": [lo, hi] },
//     "save_bytes": { "OFFSET": "HEX BYTES" } }  disc 0's system save after the runs
// The game around the scenarios is the demo's data (QUELON34.DAT, the system
// image and the registry entries), so the demo target must be built first. To
// change a case on purpose, edit its case.json; set QUELON_SCENES_KEEP=1 to keep
// each run's folder (with dump.json) for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/run_program.h"
#include "support/scene_case.h"

namespace q {
namespace {

namespace fs = std::filesystem;

fs::path cases_dir() { return test::scene_cases_dir("script"); }
fs::path demo_dir() { return test::demo_install_dir(); }

// An install root holding the demo's data and the case's scenarios.
fs::path build_game(const fs::path& case_dir) {
    fs::path root = test::demo_based_install("scene", {});
    test::assemble_case_scenarios(case_dir, root / "0" / "TXT");
    return root;
}

std::vector<uint8_t> hex_bytes(const std::string& text) {
    std::vector<uint8_t> out;
    std::istringstream in(text);
    std::string b;
    while (in >> b) out.push_back(uint8_t(std::stoul(b, nullptr, 16)));
    return out;
}

class ScriptScene : public ::testing::TestWithParam<std::string> {};

TEST_P(ScriptScene, RunsAsExpected) {
    ASSERT_TRUE(fs::exists(demo_dir() / "0" / "QUELON34.DAT")) << "build the demo target first";
    fs::path case_dir = cases_dir() / GetParam();
    nlohmann::json scene = nlohmann::json::parse(test::read_text(case_dir / "case.json"));
    fs::path root = build_game(case_dir);
    fs::path saves = root / "saves";
    fs::path dump = root / "dump.json";
    int runs = scene.value("runs", 1);
    for (int run = 0; run < runs; ++run) {
        test::ProgramRun p;
        p.program = test::program_path("quelon34");
        p.args = {"--headless", "--game", (root / "0").string(), "--registry", (root / "registry.reg").string(),
                  "--save-dir", saves.string(), "--until", std::to_string(scene.at("until").get<int>()),
                  "--dump", dump.string()};
        if (fs::exists(case_dir / "events.txt")) {
            p.args.push_back("--events");
            p.args.push_back((case_dir / "events.txt").string());
        }
        test::ProgramResult r = test::run_program(p);
        ASSERT_EQ(r.status, 0) << "run " << run << ": " << r.err;
    }
    nlohmann::json got = nlohmann::json::parse(test::read_text(dump));
    const nlohmann::json save_bytes = scene.value("save_bytes", nlohmann::json::object());
    test::check_dump(got, scene);
    std::string save = test::read_text(saves / "0" / "QUELON34.SAV");
    for (const auto& [offset, hex] : save_bytes.items()) {
        std::vector<uint8_t> want = hex_bytes(hex.get<std::string>());
        size_t at = std::stoul(offset);
        ASSERT_LE(at + want.size(), save.size()) << "offset " << offset;
        for (size_t i = 0; i < want.size(); ++i)
            EXPECT_EQ(uint8_t(save[at + i]), want[i]) << "system save offset " << at + i;
    }
    test::finish_scene(root);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScriptScene, ::testing::ValuesIn(test::scene_case_names("script")),
                         [](const ::testing::TestParamInfo<std::string>& i) { return i.param; });

}  // namespace
}  // namespace q
