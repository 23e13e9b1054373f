// Whole-program runs of the headless engine on broken installs: the message
// boxes are the engine's own texts; a headless run that never started ends
// with status 4 and still writes its dump.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>

#include <nlohmann/json.hpp>

#include "support/run_program.h"

namespace q {
namespace {

namespace fs = std::filesystem;

// The fixed part of the box for a bad data file; the engine puts a blank line and the cause after
// it. It is compared byte for byte, so the full-width letters and half-width punctuation must stay
// as they are.
const char* kDatText =
    "ＱＵＥＬＯＮ３４.ＤＡＴの読み込みに失敗しました。\n\n"
    "正しくインストールできなかったか､インストール後にファイルが壊れてしまったようです｡\n"
    "スキャンディスクなどでインストールするドライブをチェックした後､再インストールしてください｡";

// The whole text of the box for a bad registry, with the window title set into its first sentence.
// The comparison is exact, so nothing may follow the last sentence.
std::string install_text(const std::string& title) {
    return "このパソコンでは" + title +
           "を実行できません｡\n\n正しい方法でインストールしていないか､インストールに失敗している恐れがあります｡\n"
           "マニュアルをよく見て､再インストールしてみてください｡";
}

// The demo's disc 0 folder in the build tree. Its registry file lies one level up, which is why
// tests reach it through "../registry.reg".
fs::path demo_disc0() { return fs::path(test::binary_dir()) / "demo/install/0"; }

// A copy of the demo's game data file in a fresh install root: ROOT/0/QUELON34.DAT.
fs::path make_install(size_t keep_bytes = SIZE_MAX) {
    fs::path root = test::fresh_temp_dir("install");
    fs::create_directories(root / "0");
    std::string dat = test::read_text(demo_disc0() / "QUELON34.DAT");
    // The default SIZE_MAX is cut down to the file's size and copies it whole; 40 keeps the first
    // 40 bytes. With 0 the file is still created, but empty.
    std::ofstream(root / "0/QUELON34.DAT", std::ios::binary) << dat.substr(0, std::min(keep_bytes, dat.size()));
    return root;
}

// Puts the header line and the blank line of a registry export before the body. The body brings
// its own key lines and line ends; an empty body gives a file that names no key.
void write_registry(const fs::path& file, const std::string& body) {
    std::ofstream(file, std::ios::binary) << "REGEDIT4\n\n" << body;
}

// What the tests need from one run. The dump stays null JSON when the run left no dump text.
struct Outcome {
    int status;
    nlohmann::json dump;
};

// Runs the engine on ROOT/0 for at most 1000 virtual milliseconds and gathers status and dump.
// Stderr is not kept, so a test that reads it starts the program itself.
Outcome run_engine(const fs::path& root, const fs::path& registry) {
    fs::path dump = root / "dump.json";
    test::ProgramRun run;
    run.program = test::program_path("quelon34");
    run.args = {"--headless", "--game", (root / "0").string(), "--registry", registry.string(), "--until", "1000",
                "--dump", dump.string()};
    test::ProgramResult r = test::run_program(run);
    Outcome o{r.status, nlohmann::json()};
    std::string text = test::read_text(dump);
    // Parsing an empty text would throw, so a missing dump is left as null for the caller to
    // check.
    if (!text.empty()) o.dump = nlohmann::json::parse(text);
    return o;
}

// Only checks that the demo is there. Each test makes its own install folders and removes them at
// its end.
class StartupFailures : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(demo_disc0() / "QUELON34.DAT")) GTEST_SKIP() << "the demo is not built";
    }
};

TEST_F(StartupFailures, GameDataMissingOrTruncated) {
    for (size_t keep : {size_t(0), size_t(1), size_t(40), size_t(600)}) {
        fs::path root = make_install(keep);
        // make_install(0) leaves an empty file, so it is removed here to make this the case of a
        // missing one. The sizes 1, 40 and 600 are the truncated ones.
        if (keep == 0) fs::remove(root / "0/QUELON34.DAT");
        // This registry names no key, which is an error of its own in the next test. The single
        // box about QUELON34.DAT therefore also shows that the data file is reported first.
        write_registry(root / "registry.reg", "");
        Outcome o = run_engine(root, root / "registry.reg");
        EXPECT_EQ(o.status, 4) << keep;
        ASSERT_EQ(o.dump["messages"].size(), 1u) << keep;
        EXPECT_EQ(o.dump["messages"][0]["caption"], "ERROR - QUELON34.DAT");
        std::string text = o.dump["messages"][0]["text"];
        // rfind with position 0 can match only at the very start, so this is a "starts with" test.
        EXPECT_EQ(text.rfind(std::string(kDatText) + "\n\n", 0), 0u) << "the text as it stands, then the cause";
        EXPECT_NE(text.find("QUELON34.DAT: "), std::string::npos) << text;
        // Counting begins after the fixed text and its two newlines, so only the cause is looked
        // at, and it may hold no newline.
        EXPECT_EQ(std::count(text.begin() + std::string(kDatText).size() + 2, text.end(), '\n'), 0) << "one line";
        EXPECT_EQ(o.dump["exit"], "start-up failed");
        fs::remove_all(root);
    }
}

TEST_F(StartupFailures, RegistryKeyOrValueMissing) {
    const std::string key = "[HKEY_CURRENT_USER\\Software\\Studio Quelon\\Quelon34Demo]\n";
    // The last case has both values, but under another game's key, so values found in the wrong
    // place must not count.
    const std::string cases[] = {
        "",                                        // no key at all
        key,                                       // the key without CDPath
        key + "\"CDPath\"=\"CD\"\n",                // CDPath, but the demo has voices and no "Install KOE"
        "[HKEY_CURRENT_USER\\Software\\Studio Quelon\\Other]\n\"CDPath\"=\"CD\"\n\"Install KOE\"=dword:00000000\n",
    };
    for (const std::string& body : cases) {
        fs::path root = make_install();
        write_registry(root / "registry.reg", body);
        Outcome o = run_engine(root, root / "registry.reg");
        EXPECT_EQ(o.status, 4) << body;
        ASSERT_EQ(o.dump["messages"].size(), 1u) << body;
        EXPECT_EQ(o.dump["messages"][0]["caption"], "ERROR - QUELON34.EXE");
        // The title comes from the run's own dump, so the test follows the game data and does not
        // repeat the title here. The data file is whole in these cases, so its configuration can
        // be read.
        EXPECT_EQ(o.dump["messages"][0]["text"], install_text(o.dump["configuration"]["window_title"]));
        fs::remove_all(root);
    }
}

TEST_F(StartupFailures, EachKindOfEndHasItsOwnHeadlessStatus) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& root)> damage;
        int status;
        const char* exit;
    };
    const std::string good_registry = test::read_text(demo_disc0() / "../registry.reg");
    // Makes a whole install for the cases to damage. make_install has already put QUELON34.DAT in
    // the folder, so without overwrite_existing the copy would throw. The CD folder is created but
    // gets none of the demo's files.
    auto demo_game = [&](const fs::path& root) {
        fs::copy(demo_disc0(), root / "0", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        std::ofstream(root / "registry.reg", std::ios::binary) << good_registry;
        fs::create_directories(root / "CD");
    };
    // Status and "exit" are separate answers. A stopped script gives status 5, yet its run still
    // goes on to the time limit and says "until"; a fatal box ends the run itself with 7.
    const Case cases[] = {
        {"the demo as built", demo_game, 0, "until"},
        {"no system image",
         [&](const fs::path& root) {
             // The install must be complete before one file is taken out; in the other order the
             // copy would bring the file back.
             demo_game(root);
             fs::remove(root / "0/QUELON34.MCG");
         },
         4, "start-up failed"},
        {"an empty game folder",
         [&](const fs::path& root) {
             // Removes the data file that make_install wrote, too, and then makes the folder
             // again, so the engine is given a folder that exists but holds nothing. The registry
             // is good, which leaves the folder as the only cause.
             fs::remove_all(root / "0");
             fs::create_directories(root / "0");
             std::ofstream(root / "registry.reg", std::ios::binary) << good_registry;
         },
         4, "start-up failed"},
        {"a scenario of garbage",
         [&](const fs::path& root) {
             demo_game(root);
             std::ofstream(root / "0/TXT/SEEN0000.TXT", std::ios::binary | std::ios::trunc)
                 << std::string(40, '\0') << "\x00\x40\xff\xff\xff";
         },
         5, "until"},
        {"a picture the title shows is missing",
         [&](const fs::path& root) {
             demo_game(root);
             fs::remove(root / "0/MCG/TITLE.mcg");
         },
         7, "fatal box"},
    };
    for (const Case& c : cases) {
        fs::path root = make_install();
        c.damage(root);
        Outcome o = run_engine(root, root / "registry.reg");
        EXPECT_EQ(o.status, c.status) << c.what;
        // Checked before the dump is indexed, so a run without a dump fails with this message and
        // not with a puzzling wrong value.
        ASSERT_FALSE(o.dump.is_null()) << c.what << ": the dump is written in every case";
        EXPECT_EQ(o.dump["exit"], c.exit) << c.what;
        fs::remove_all(root);
    }
}

TEST_F(StartupFailures, AFatalBoxIsNamedOnStderrAndInTheDump) {
    fs::path root = make_install();
    fs::copy(demo_disc0(), root / "0", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    fs::copy_file(demo_disc0() / "../registry.reg", root / "registry.reg", fs::copy_options::overwrite_existing);
    fs::create_directories(root / "CD");
    fs::remove(root / "0/MCG/TITLE.mcg");
    // Started directly and not through run_engine, because this test reads stderr and needs a
    // limit of 5000, far enough off to show that the box ended the run.
    test::ProgramRun run;
    run.program = test::program_path("quelon34");
    run.args = {"--headless", "--game", (root / "0").string(), "--registry", (root / "registry.reg").string(),
                "--until", "5000", "--dump", (root / "dump.json").string()};
    test::ProgramResult r = test::run_program(run);
    EXPECT_EQ(r.status, 7) << r.err;
    nlohmann::json dump = nlohmann::json::parse(test::read_text(root / "dump.json"));
    ASSERT_EQ(dump["messages"].size(), 1u);
    const std::string text = dump["messages"][0]["text"];
    // The box quotes the full path, built from the same root that is passed to --game, so both
    // must be spelled alike.
    EXPECT_EQ(text, "ERROR : DISP_McgLoad : " + (root / "0/MCG/TITLE.mcg").string() + "を読み込めません｡");
    EXPECT_LT(dump["time_ms"].get<int>(), 5000) << "the game ends at the box, not at --until";
    EXPECT_NE(r.err.find("closed after an error box"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(text), std::string::npos) << "stderr quotes the box: " << r.err;
    fs::remove_all(root);
}

TEST_F(StartupFailures, AScriptThatStopsTellsThePlayerOnceNamingTheFile) {
    fs::path root = make_install();
    fs::copy(demo_disc0(), root / "0", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    fs::copy_file(demo_disc0() / "../registry.reg", root / "registry.reg", fs::copy_options::overwrite_existing);
    fs::create_directories(root / "CD");
    std::ofstream(root / "0/TXT/SEEN0000.TXT", std::ios::binary | std::ios::trunc)
        << std::string(40, '\0') << "\x00\x40\xff\xff\xff";
    Outcome o = run_engine(root, root / "registry.reg");
    EXPECT_EQ(o.status, 5);
    // Exactly one box: a stopped script must not report itself again while the run goes on. The
    // assertion also guards the element read below.
    ASSERT_EQ(o.dump["messages"].size(), 1u) << o.dump["messages"].dump();
    std::string text = o.dump["messages"][0]["text"];
    EXPECT_NE(text.find("SEEN0000.TXT: the main script stopped at position"), std::string::npos) << text;
    // The caption is the game's title and not one of the "ERROR - ..." captions, since this game
    // did start.
    EXPECT_EQ(o.dump["messages"][0]["caption"], "QUELON34 Demo");
    fs::remove_all(root);
}

}  // namespace
}  // namespace q
