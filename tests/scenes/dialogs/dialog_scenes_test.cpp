// Dialogs on the headless runner: the close and its END confirmation, RESTART
// from the keys and the menu, the option dialog's controls.
//
// Each folder beside this file is one case: SEEN<n>.qs scenarios, an events
// file and case.json:
//   { "until": MS, "events": "FILE",
//     "status": 0,                             the run's exit status (0 unless given)
//     "expect": { "/json/pointer": value },    the dump, exactly
//     "range": { "/json/pointer": [lo, hi] } }
// The game is the demo's data; QUELON_SCENES_KEEP=1 keeps each case's folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "support/run_program.h"
#include "support/scene_case.h"

namespace q {
namespace {

namespace fs = std::filesystem;

class DialogScene : public ::testing::TestWithParam<std::string> {};

TEST_P(DialogScene, RunsAsExpected) {
    ASSERT_TRUE(fs::exists(test::demo_install_dir() / "0" / "QUELON34.MCG")) << "build the demo target first";
    const fs::path case_dir = test::scene_cases_dir("dialogs") / GetParam();
    const nlohmann::json scene = nlohmann::json::parse(test::read_text(case_dir / "case.json"));
    const fs::path root = test::demo_based_install("dialog-scene", {});
    test::assemble_case_scenarios(case_dir, root / "0" / "TXT");
    const fs::path dump = root / "dump.json";
    test::ProgramRun p;
    p.program = test::program_path("quelon34");
    p.args = {"--headless", "--game", (root / "0").string(), "--registry", (root / "registry.reg").string(),
              "--save-dir", (root / "saves").string(), "--until", std::to_string(scene.at("until").get<int>()),
              "--dump", dump.string(), "--events", (case_dir / scene.at("events").get<std::string>()).string()};
    const test::ProgramResult result = test::run_program(p);
    ASSERT_EQ(result.status, scene.value("status", 0)) << result.err;
    test::check_dump(nlohmann::json::parse(test::read_text(dump)), scene);
    test::finish_scene(root);
}

INSTANTIATE_TEST_SUITE_P(Cases, DialogScene, ::testing::ValuesIn(test::scene_case_names("dialogs")),
                         [](const ::testing::TestParamInfo<std::string>& i) { return i.param; });

}  // namespace
}  // namespace q
