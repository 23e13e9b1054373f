// A disc switch in a whole headless run: the new disc's files are read, its
// cursor among them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "support/run_program.h"
#include "tools/ani_writer.h"
#include "tools/scenario_assembler.h"

namespace q {
namespace {

namespace fs = std::filesystem;

// The temporary stream closes at the end of the statement, so the bytes are written out before the
// program is run. An existing file is replaced.
void write_bytes(const fs::path& file, const std::vector<uint8_t>& bytes) {
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A cursor of `frames` 2x2 frames.
std::vector<uint8_t> cursor_of(int frames) {
    std::vector<tool::AniFrameIn> in;
    for (int i = 0; i < frames; ++i) {
        tool::AniFrameIn f;
        f.width = f.height = 2;
        // 16 bytes are 2 * 2 pixels of 4 bytes. The frames are filled with 40, 80, 120 and so on,
        // which fits a byte for up to six frames.
        f.rgba.assign(16, uint8_t(40 * (i + 1)));
        in.push_back(f);
    }
    return tool::ani_file_bytes(in, 100, 0, 0);
}

// Two discs holding the demo's data, each with a cursor of its own, and a
// first scenario that switches to disc 1.
fs::path two_disc_install() {
    const fs::path demo = fs::path(test::binary_dir()) / "demo" / "install";
    fs::path root = test::fresh_temp_dir("disc-switch");
    // Both discs start as copies of the demo's disc 0, so the cursors and the scenario written
    // below are what tells them apart.
    for (const char* disc : {"0", "1"}) fs::copy(demo / "0", root / disc, fs::copy_options::recursive);
    fs::copy(demo / "CD", root / "CD", fs::copy_options::recursive);
    fs::copy_file(demo / "registry.reg", root / "registry.reg");
    write_bytes(root / "0" / "CUR" / "QUELON32.ANI", cursor_of(2));
    write_bytes(root / "1" / "CUR" / "QUELON32.ANI", cursor_of(3));
    // The loop at rest keeps the scenario from running off its end after the switch, while the run
    // goes on until its --until time.
    tool::AsmResult r = tool::assemble_scenario("    wait_noclick 200\n    switch_disc 1\nrest:\n    wait_noclick 1000\n    jump rest\n",
                                                "SEEN0.qs", {});
    EXPECT_TRUE(r.errors.empty()) << (r.errors.empty() ? "" : r.errors[0]);
    write_bytes(root / "0" / "TXT" / "SEEN0000.TXT", r.bytes);
    return root;
}

nlohmann::json run_until(const fs::path& root, const char* until_ms) {
    const fs::path dump = root / "dump.json";
    test::ProgramRun run;
    run.program = test::program_path("quelon34");
    run.args = {"--headless", "--game", (root / "0").string(), "--registry", (root / "registry.reg").string(),
                "--until", until_ms, "--dump", dump.string()};
    // EXPECT is needed here, since a gtest ASSERT works only in a function that returns void.
    EXPECT_EQ(test::run_program(run).status, 0);
    return nlohmann::json::parse(test::read_text(dump));
}

TEST(DiscSwitch, TheNewDiscsCursorIsLoaded) {
    const fs::path root = two_disc_install();
    // Each call is a new run from the start. 100 falls inside the first wait of 200 and 600 after
    // it, so the two dumps show either side of the switch.
    EXPECT_EQ(run_until(root, "100")["cursor"]["frames"], 2) << "disc 0's cursor before the switch";
    const nlohmann::json after = run_until(root, "600");
    EXPECT_EQ(after["cursor"]["frames"], 3) << "disc 1's cursor after the switch";
    fs::remove_all(root);
}

}  // namespace
}  // namespace q
