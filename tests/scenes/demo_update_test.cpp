// The demo's update package changes what a player sees: after `update` the
// window title carries the new version.
#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "support/run_program.h"

namespace q {
namespace {

namespace fs = std::filesystem;

// Runs the demo before and after its update package and compares the window titles. Each run is
// headless and writes a JSON dump, from which the title is read. The update must get the same
// registry file as the runs, since both work on one installed copy.
std::string window_title(const fs::path& root, const fs::path& dump) {
    test::ProgramRun run;
    run.program = test::program_path("quelon34");
    run.args = {"--headless", "--game", (root / "0").string(), "--registry", (root / "registry.reg").string(),
                "--until", "300", "--dump", dump.string()};
    test::ProgramResult r = test::run_program(run);
    EXPECT_EQ(r.status, 0) << r.err;
    return nlohmann::json::parse(test::read_text(dump))["configuration"]["window_title"];
}

TEST(DemoUpdate, AfterTheUpdateTheWindowTitleNamesTheNewVersion) {
    fs::path demo = fs::path(test::binary_dir()) / "demo/install";
    if (!fs::exists(demo / "update.exe")) GTEST_SKIP() << "the demo is not built";
    fs::path dir = test::fresh_temp_dir("demoupdate");
    // Working on a copy keeps the built demo at its old version, so the first title check still
    // holds on the next run.
    fs::copy(demo, dir / "install", fs::copy_options::recursive);
    EXPECT_EQ(window_title(dir / "install", dir / "before.json"), "QUELON34 Demo");

    test::ProgramRun update;
    update.program = test::program_path("update");
    update.args = {"--headless", "--registry", (dir / "install/registry.reg").string(),
                   (dir / "install/update.exe").string()};
    test::ProgramResult r = test::run_program(update);
    // ASSERT stops here if the update failed, since the new title would mean nothing then.
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(window_title(dir / "install", dir / "after.json"), "QUELON34 Demo 1.01");
    fs::remove_all(dir);
}

}  // namespace
}  // namespace q
