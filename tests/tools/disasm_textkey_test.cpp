#include <gtest/gtest.h>

#include <string>

#include "common/temp_dir.h"
#include "engine/text/text_key.h"
#include "tools/commands.h"
#include "tools/scenario_assembler.h"
#include "tools/scenario_key_detect.h"

namespace q::tool {
namespace {

std::vector<uint8_t> scenario(uint8_t key, const std::string& source) {
    AsmOptions o;
    o.text_key = key;
    AsmResult r = assemble_scenario(source, "k.qs", o);
    EXPECT_TRUE(r.errors.empty()) << (r.errors.empty() ? "" : r.errors[0]);
    return r.bytes;
}

const char* kStory =
    "    name \"花子\"\n"
    "    text \"「おはよう」\"\n"
    "    page_wait\n"
    "    text \"Good morning.\\nA second line.\"\n"
    "    page_wait\n"
    "    wait 100\n"
    "    end\n";

TEST(TextKeyDetect, FindsTheKeyTheTextsWereScrambledWith) {
    for (uint8_t key : {uint8_t(0x00), uint8_t(0x5A), uint8_t(0xC3), uint8_t(0xFF)}) {
        KeyGuess g = detect_text_key({scenario(key, kStory), scenario(key, "text \"短い\"\npage_wait\n")});
        EXPECT_TRUE(g.found) << int(key);
        EXPECT_EQ(g.key, key);
        EXPECT_EQ(g.texts, 4u);
        EXPECT_EQ(g.files_whole, 2u);
    }
}

TEST(TextKeyDetect, WithoutTextsThereIsNothingToFind) {
    KeyGuess g = detect_text_key({scenario(0x11, "set 5\nwait 10\nend\n")});
    EXPECT_FALSE(g.found);
    EXPECT_EQ(g.texts, 0u);
}

TEST(TextKeyFile, ReadsTheTextLineAndSaysWhatIsWrong) {
    struct Case {
        const char* text;
        bool ok;
        uint8_t key;
        const char* error;
    } cases[] = {
        {"text = 0x3C\n", true, 0x3C, ""},
        {"# keys\n  text=200  # decimal\nsound0 = 00ff\n", true, 200, ""},
        {"sound0 = 00ff\n", true, kDefaultTextKey, ""},
        {"text = 256\n", false, kDefaultTextKey, "K.KEY:1: the text key must be a number 0-255"},
        {"\ntext 5\n", false, kDefaultTextKey, "K.KEY:2: expected NAME = VALUE"},
        {"text = 0x\n", false, kDefaultTextKey, "K.KEY:1:"},
    };
    for (const Case& c : cases) {
        uint8_t key = kDefaultTextKey;
        Status parsed = parse_text_key(c.text, "K.KEY", key);
        EXPECT_EQ(parsed.ok(), c.ok) << c.text;
        EXPECT_EQ(key, c.key) << c.text;
        EXPECT_EQ(parsed.message().rfind(c.error, 0), 0u) << c.text << " -> " << parsed.message();
    }
    uint8_t key = 7;
    EXPECT_EQ(read_text_key_file("/nonexistent/QUELON34.KEY", key), KeyFile::Absent);
    EXPECT_EQ(key, 7);
}

int run(std::vector<std::string> args, int (*cmd)(int, char**)) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return cmd(int(argv.size()), argv.data());
}

TEST(TextKeyCommand, WritesTheKeyFileThatAsmAndDisasmThenUse) {
    test::TempDir dir;
    std::vector<uint8_t> seen = scenario(0x9D, kStory);
    dir.write("TXT/SEEN0000.TXT", std::string(seen.begin(), seen.end()));
    dir.write("QUELON34.KEY", "# other keys stay\nsound0 = 1234\ntext = 0x01\n");
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int status = run({"textkey", "--write", dir.path()}, cmd_textkey);
    std::string out = testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(status, 0);
    EXPECT_EQ(out, "0x9D\n");
    EXPECT_EQ(test::read_text(dir / "QUELON34.KEY"), "# other keys stay\nsound0 = 1234\ntext = 0x9D\n");

    // With --game, the source assembles to the game's own bytes.
    dir.write("s.qs", kStory);
    ASSERT_EQ(run({"asm", "--game", dir.path(), "-o", dir / "OUT.TXT", dir / "s.qs"}, cmd_asm), 0);
    EXPECT_EQ(test::read_text(dir / "OUT.TXT"), std::string(seen.begin(), seen.end()));
    testing::internal::CaptureStdout();
    ASSERT_EQ(run({"disasm", "--game", dir.path(), dir / "OUT.TXT"}, cmd_disasm), 0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("text \"「おはよう」\""), std::string::npos);
}

TEST(TextKeyCommand, BadOptionsAreRefused) {
    test::TempDir dir;
    dir.write("QUELON34.KEY", "text = nonsense\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(run({"asm", "--key", "300", "-o", dir / "o", dir / "s"}, cmd_asm), 2);
    EXPECT_EQ(run({"asm", "--game", dir.path(), "-o", dir / "o", dir / "s"}, cmd_asm), 2);
    EXPECT_EQ(run({"disasm", "--key-file", dir / "missing.key", dir / "s"}, cmd_disasm), 2);
    EXPECT_EQ(run({"textkey", dir.path()}, cmd_textkey), 1) << "no scenario files";
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("QUELON34.KEY:1: the text key must be a number 0-255"), std::string::npos) << said;
    EXPECT_NE(said.find("no scenario files"), std::string::npos) << said;
    EXPECT_EQ(run({"asm", "--help"}, cmd_asm), 0);
}

}  // namespace
}  // namespace q::tool
