// The commands that read a game's data file say where a damaged one ends,
// as the engine does, instead of only that it is unusable.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/run_program.h"

namespace q {
namespace {

namespace fs = std::filesystem;

// Runs qtool as a child process against a truncated or absent data file and checks that it exits
// with status 1 and names the file and the reason on stderr. The first test needs the demo install
// to be built already, since it cuts that real file in half and hands the copy to three commands
// in turn. The second gives one command a folder holding no data file. Each test works in its own
// temporary folder and removes it at the end.
TEST(GameDataReports, EveryCommandReadingAGamesDataNamesWhereADamagedFileEnds) {
    const fs::path demo = fs::path(test::binary_dir()) / "demo" / "install" / "0";
    ASSERT_TRUE(fs::exists(demo / "QUELON34.DAT")) << "build the demo target first";
    const fs::path dir = test::fresh_temp_dir("game-data-reports");
    const std::string whole = test::read_text(demo / "QUELON34.DAT");
    // The temporary stream closes at the end of this statement, so the half file is on disk before
    // any command starts.
    std::ofstream(dir / "QUELON34.DAT", std::ios::binary).write(whole.data(), std::streamsize(whole.size() / 2));
    const std::string dat = (dir / "QUELON34.DAT").string();
    struct Case { const char* what; std::vector<std::string> args; };
    // The save named for "save check" is never created, so the row passes only if the data file's
    // damage is what gets reported.
    const Case cases[] = {
        {"save check", {"save", "check", "--game", dir.string(), (dir / "DEMO0001.SAV").string()}},
        {"sysimage pieces", {"sysimage", "pieces", "-o", (dir / "pieces").string(), dat, (demo / "QUELON34.MCG").string()}},
        {"register", {"register", "--dat", dat, "--cd-path", "D:\\", "-o", (dir / "out.reg").string()}},
    };
    for (const Case& c : cases) {
        test::ProgramRun p;
        p.program = test::program_path("qtool");
        p.args = c.args;
        const test::ProgramResult r = test::run_program(p);
        EXPECT_EQ(r.status, 1) << c.what << ": " << r.err;
        EXPECT_NE(r.err.find(dat + ": "), std::string::npos) << c.what << ": " << r.err;
        EXPECT_NE(r.err.find("the file ends inside the "), std::string::npos) << c.what << ": " << r.err;
        EXPECT_NE(r.err.find(" at offset "), std::string::npos) << c.what << ": " << r.err;
    }
    fs::remove_all(dir);
}

TEST(GameDataReports, AMissingDataFileIsNamedWithTheReason) {
    const fs::path dir = test::fresh_temp_dir("game-data-missing");
    test::ProgramRun p;
    p.program = test::program_path("qtool");
    p.args = {"save", "check", "--game", dir.string(), (dir / "DEMO0001.SAV").string()};
    const test::ProgramResult r = test::run_program(p);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find((dir / "QUELON34.DAT").string() + ": cannot be read: is missing"), std::string::npos) << r.err;
    fs::remove_all(dir);
}

}  // namespace
}  // namespace q
