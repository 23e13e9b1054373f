// qtool save dump and check on slot files made by the engine's own write.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "common/png_io.h"
#include "engine/graphics/graphics_state.h"
#include "engine/save/capture.h"
#include "engine/script/saved_context.h"
#include "engine/save/save_state.h"
#include "engine/save/slot_file.h"
#include "engine/script/script_state.h"
#include "support/run_program.h"
#include "support/scene_case.h"

namespace q {
namespace {

namespace fs = std::filesystem;

void write_bytes(const fs::path& p, const std::vector<uint8_t>& bytes) {
    // The temporary stream closes at the end of this statement, so the bytes are on file before
    // qtool is started to read them.
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Builds one good slot file in a fresh folder for each test, with values the dump test later looks
// for: scenario 120, call stack entry 44, V[5] = 9 and position 1234. The tool runs as a program
// of its own, so the tests see only its exit status and output.
class QtoolSave : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(test::demo_install_dir() / "0" / "QUELON34.DAT")) << "build the demo target first";
        dir_ = test::fresh_temp_dir("qtool-save");
        // One colour fills the whole frame, so shrinking it cannot change the colour: the
        // thumbnail's first pixel must be 33 66 99 again.
        std::vector<uint32_t> frame(static_cast<size_t>(kScreenPixels), 0xFF336699u);
        auto script = std::make_unique<ScriptState>();
        script->contexts[kMainContext].scenario = 120;
        script->contexts[kMainContext].call_stack[0] = 44;
        script->variables[5] = 9;
        capture_save(save_, 2, frame.data(), main_context_state(*script, 1234));  // the demo's code
        ASSERT_TRUE(write_captured_slot(save_, slot(), {2026, 12, 18, 21, 0, 7}));
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string slot() const { return (dir_ / "DEMO0001.SAV").string(); }
    test::ProgramResult qtool(std::vector<std::string> args) {
        test::ProgramRun p;
        p.program = test::program_path("qtool");
        p.args = std::move(args);
        // The game folder goes after the test's own arguments, so every run knows which thumbnail
        // code the game uses.
        p.args.push_back("--game");
        p.args.push_back((test::demo_install_dir() / "0").string());
        return test::run_program(p);
    }
    fs::path dir_;
    SaveState save_;
};

TEST_F(QtoolSave, DumpPrintsTheStateAndWritesTheThumbnail) {
    const std::string png = (dir_ / "thumb.png").string();
    test::ProgramResult r = qtool({"save", "dump", slot(), "--thumbnail", png});
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* want : {"2026-12-18 21:00:07", "scenario  120", "position  1234", "V[5] = 9", "0: 44"})
        EXPECT_NE(r.out.find(want), std::string::npos) << want << " in\n" << r.out;
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(read_png_rgba(png, w, h, rgba).ok());
    EXPECT_EQ(w, 160);
    EXPECT_EQ(h, 120);
    // read_png_rgba gives bytes in red, green, blue order, while the frame held them as
    // 0xAARRGGBB.
    EXPECT_EQ(rgba[0], 0x33);
    EXPECT_EQ(rgba[1], 0x66);
    EXPECT_EQ(rgba[2], 0x99);
}

TEST_F(QtoolSave, CheckSaysWhyAFileWouldBeRefused) {
    test::ProgramResult ok = qtool({"save", "check", slot()});
    EXPECT_EQ(ok.status, 0) << ok.out;
    EXPECT_NE(ok.out.find("accepted"), std::string::npos) << ok.out;

    // Byte 3 of a slot file holds the thumbnail code. The file has the full length for code 2, so
    // it is the 6 that gets it called damaged.
    std::vector<uint8_t> bytes(slot_file_bytes(2), 0);
    bytes[3] = 6;
    write_bytes(dir_ / "DEMO0002.SAV", bytes);
    test::ProgramResult bad = qtool({"save", "check", (dir_ / "DEMO0002.SAV").string()});
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.out.find("damaged"), std::string::npos) << bad.out;

    // Here length and code agree with each other (both are for code 1), so the only ground left
    // for refusing is that the game uses 2.
    bytes.resize(slot_file_bytes(1));
    bytes[3] = 1;
    write_bytes(dir_ / "DEMO0003.SAV", bytes);
    test::ProgramResult other = qtool({"save", "check", (dir_ / "DEMO0003.SAV").string()});
    EXPECT_EQ(other.status, 1) << "a code the game does not use";
    EXPECT_NE(other.out.find("not the game's 2"), std::string::npos) << other.out;

    // What is there but is no file is not called missing.
    struct Case {
        // The reason is searched for within the output, so the folder and missing-file cases can
        // leave out the start of their temporary path.
        std::string path, reason;
    } cases[] = {{"/dev/zero", "/dev/zero: refused: the file is not a regular file"},
                 {dir_.string(), "refused: the file is a folder"},
                 {(dir_ / "NONE.SAV").string(), "NONE.SAV: refused: the file is missing"}};
    for (const Case& c : cases) {
        test::ProgramResult r = qtool({"save", "check", c.path});
        EXPECT_EQ(r.status, 1) << c.path;
        EXPECT_NE(r.out.find(c.reason), std::string::npos) << r.out;
    }
}

}  // namespace
}  // namespace q
