/*
 * Tests the path helpers in three groups: joining a Shift_JIS name to a folder, finding files and
 * folders whose names differ in ASCII case, and replacing a file atomically. The joining tests
 * only compare strings; the others work on real files in a temporary folder, which the CaseFolding
 * fixture fills afresh for each test. They need a file system that tells upper from lower case,
 * since the fixture keeps two names in one folder that differ in nothing else.
 */
#include "common/game_path.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "common/temp_dir.h"

namespace q {
namespace {

using test::TempDir;

// The two fields differ in encoding: sjis holds Shift_JIS bytes, written as escapes where they are
// not ASCII, while expected is UTF-8.
struct JoinCase {
    const char* sjis;
    const char* expected;  // appended to "/g/"
};

// 0x95 0x5C is 表, 0x83 0x5C is ソ, 0x8F 0x5C is 十: their second byte is a backslash.
const JoinCase kJoinCases[] = {
    {"MCG\\BG01.mcg", "MCG/BG01.mcg"},
    {"MCG/BG01.mcg", "MCG/BG01.mcg"},
    {"\x95\x5C.mcg", "表.mcg"},
    {"MCG\\\x95\x5C", "MCG/表"},
    {"\x83\x5C\\x", "ソ/x"},
    {"\x8F\x5C\\", "十/"},
    {"TXT\\", "TXT/"},
    {"a\\\\b", "a/b"},
    {"\\a\\", "a/"},
    {"\xC0\xB2\xC4\xD9.mcg", "ﾀｲﾄﾙ.mcg"},
    {"..\\..\\etc\\passwd", "etc/passwd"},
    {".\\a\\.\\b", "a/b"},
    {"", ""},
};

// In "\x83\x5C\\x" the first 0x5C belongs to ソ and only the second separates, which gives "ソ/x".
// Empty, "." and ".." parts are dropped rather than followed, so "..\\..\\etc\\passwd" stays below
// "/g/", and an empty name gives the folder itself.
TEST(JoinGamePath, SeparatorsOnlyAtSingleBytePositions) {
    for (const JoinCase& c : kJoinCases)
        EXPECT_EQ(join_game_path("/g/", c.sjis), std::string("/g/") + c.expected) << "name: " << c.sjis;
}

// EF BF BD is U+FFFD in UTF-8: a lead byte without its second byte turns into the replacement
// character instead of vanishing.
TEST(JoinGamePath, LeadByteAtTheEndIsNotASeparatorPair) {
    // A lead byte at the very end stands alone; followed by 0x5C it is one character.
    EXPECT_EQ(join_game_path("/g/", "a\\\x95"), "/g/a/\xEF\xBF\xBD");
    EXPECT_EQ(join_game_path("/g/", "a\\\x95\x5C"), "/g/a/表");
}

TEST(JoinGamePath, DirectoryWithoutTrailingSlashGetsOne) {
    EXPECT_EQ(join_game_path("/g", "x.mcg"), "/g/x.mcg");
}

// The tree mixes upper and lower case so that a lookup has to return the stored spelling, not the
// one asked for. The full-width names show that letters outside ASCII are compared as they are,
// and Twin holds two names that fold to the same one.
class CaseFolding : public ::testing::Test {
protected:
    void SetUp() override {
        dir.write("Game/MCG/Bg01.MCG", "bg");
        dir.write("Game/TXT/SEEN0000.TXT", "seen");
        dir.write("Game/SAV/quelon34.sav", "sav");
        dir.write("Game/表/ＡＢ.mcg", "wide");
        dir.write("Twin/A.TXT", "upper");
        dir.write("Twin/a.txt", "lower");
    }
    TempDir dir;
};

// A match comes back in the spelling on disc, with a trailing slash kept. "twin/A.txt" is neither
// of the two stored names exactly, so both match by folding, and "A.TXT" wins because 'A' (0x41)
// sorts before 'a' (0x61).
TEST_F(CaseFolding, ResolveExisting) {
    struct Case {
        const char* asked;
        const char* found;  // "" when nothing matches
    } cases[] = {
        {"Game/MCG/Bg01.MCG", "Game/MCG/Bg01.MCG"},
        {"game/mcg/BG01.mcg", "Game/MCG/Bg01.MCG"},
        {"GAME/txt/seen0000.txt", "Game/TXT/SEEN0000.TXT"},
        {"game/mcg/", "Game/MCG/"},
        {"game/表/ＡＢ.MCG", "Game/表/ＡＢ.mcg"},
        {"game/表/ａｂ.mcg", ""},  // only ASCII letters fold
        {"game/mcg/bg02.mcg", ""},
        {"nothere/mcg/bg01.mcg", ""},
        {"twin/A.txt", "Twin/A.TXT"},  // of two matches the smallest name wins
    };
    for (const Case& c : cases) {
        // An empty entry stands for an empty result, so the folder must not be put in front of it.
        std::string expected = *c.found ? dir / c.found : std::string();
        EXPECT_EQ(resolve_existing(dir / c.asked), expected) << c.asked;
    }
}

// Only the last name may be missing, and it is then kept as asked for; the folders before it must
// exist, in whatever case, or the result is empty.
TEST_F(CaseFolding, ResolveForWrite) {
    struct Case {
        const char* asked;
        const char* target;
    } cases[] = {
        {"game/sav/QUELON34.SAV", "Game/SAV/quelon34.sav"},  // replaces the existing file
        {"game/sav/SAVE0001.SAV", "Game/SAV/SAVE0001.SAV"},  // new file keeps its name
        {"GAME/SAV/", "Game/SAV/"},
        {"game/nosuch/x.sav", ""},
        {"game/mcg/bg01.mcg/x", ""},  // a file is not a folder
    };
    for (const Case& c : cases) {
        std::string expected = *c.target ? dir / c.target : std::string();
        EXPECT_EQ(resolve_for_write(dir / c.asked), expected) << c.asked;
    }
}

// The cases share one tree and run in order, so a folder made by one is there for the next.
TEST_F(CaseFolding, MakeFoldersMatchesExistingOnesFirst) {
    struct Case {
        const char* asked;
        const char* made;  // "" when it cannot be made
    } cases[] = {
        {"game/sav/", "Game/SAV/"},            // an existing folder in another case: no new one
        {"GAME/Cur/", "Game/Cur/"},            // missing: made as given, under the existing Game
        {"New/Deep/SAV", "New/Deep/SAV"},      // several levels at once
        {"game/mcg/bg01.mcg/x/", ""},          // a file is in the way
    };
    for (const Case& c : cases) {
        std::string expected = *c.made ? dir / c.made : std::string();
        EXPECT_EQ(make_game_folders(dir / c.asked), expected) << c.asked;
        if (*c.made) {
            EXPECT_TRUE(std::filesystem::is_directory(dir / c.made)) << c.asked;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "game")) << "no second folder beside Game";
}

TEST_F(CaseFolding, ReadAndOpenUseTheFallback) {
    // Starts out longer than the 4 bytes of the file, so that bytes left over from before would
    // show in the comparison.
    std::vector<uint8_t> bytes(100, 0xAA);
    ASSERT_TRUE(read_game_file(dir / "GAME/Txt/Seen0000.txt", bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "seen");
    EXPECT_FALSE(read_game_file(dir / "game/txt/seen0001.txt", bytes));
    EXPECT_FALSE(read_game_file(dir / "game/txt", bytes));  // a folder is not a file


    FILE* f = open_game_file(dir / "game/mcg/bg01.mcg");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    // On Linux a plain fopen for reading succeeds on a folder, so a null result here takes a check
    // of its own.
    EXPECT_EQ(open_game_file(dir / "game/mcg"), nullptr);

    EXPECT_TRUE(game_dir_exists(dir / "game/MCG/"));
    EXPECT_FALSE(game_dir_exists(dir / "game/mcg/bg01.mcg"));
    EXPECT_FALSE(game_dir_exists(dir / "game/koe/"));
}

// A failed read names the file as asked for and says why, in the system's words
// where the system gave a reason.
TEST_F(CaseFolding, AFailedReadNamesTheFileAndTheReason) {
    struct Case { const char* asked; const char* reason; };
    const Case cases[] = {
        {"game/txt/seen0001.txt", "is missing"},
        {"game/txt", "is a folder"},
        {"nowhere/txt/seen0000.txt", "is missing"},
    };
    for (const Case& c : cases) {
        const std::string path = dir / c.asked;
        std::vector<uint8_t> bytes;
        EXPECT_EQ(read_game_file(path, bytes).message(), path + ": cannot be read: " + c.reason);
        // The buffer's 8 bytes and the length of 7 are set beforehand so that the checks can tell
        // the two rules apart: a failed read sets the length to 0 but leaves the buffer's size
        // alone.
        std::vector<uint8_t> buffer(8, 0xAA);
        uint32_t length = 7;
        EXPECT_EQ(read_game_file_grow_only(path, buffer, length).message(), path + ": cannot be read: " + c.reason);
        EXPECT_EQ(length, 0u);
        EXPECT_EQ(buffer.size(), 8u) << "a failed read keeps the buffer";
    }
}

TEST(WriteFileAtomic, ReplacesContentAndLeavesNoTemporaryFile) {
    TempDir dir;
    dir.write("SAV/quelon34.sav", "old content that is longer");
    ::chmod((dir / "SAV/quelon34.sav").c_str(), 0600);
    const std::string text = "new";
    Status status;
    ASSERT_TRUE((status = write_file_atomic(dir / "sav/QUELON34.SAV", reinterpret_cast<const uint8_t*>(text.data()),
                                            text.size())))
        << status.message();
    EXPECT_EQ(test::read_text(dir / "SAV/quelon34.sav"), "new");
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir / "SAV")) {
        (void)e;
        ++files;
    }
    // One entry shows two things: the temporary file is gone, and the name asked for in another
    // case replaced the old file instead of adding a second.
    EXPECT_EQ(files, 1);
    // The mode was set to 0600 before the write, and the file that takes the old one's place must
    // carry it over, or a private save could become readable to others. The mask leaves out the
    // file type bits.
    struct stat st;
    ASSERT_EQ(::stat((dir / "SAV/quelon34.sav").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// Unlike make_game_folders, the write does not create the folder it needs.
TEST(WriteFileAtomic, MissingFolderFailsWithThePath) {
    TempDir dir;
    Status status;
    const uint8_t byte = 1;
    EXPECT_FALSE((status = write_file_atomic(dir / "missing/x.sav", &byte, 1)));
    EXPECT_NE(status.message().find("missing/x.sav"), std::string::npos) << status.message();
}

TEST(WriteFileAtomic, FailedRenameLeavesNoTemporaryFile) {
    TempDir dir;
    // Makes x.sav a folder with something in it. A file cannot be renamed over a folder, so the
    // write has to fail although SAV itself can be written to.
    dir.write("SAV/x.sav/inside", "a folder in the way");
    const uint8_t byte = 1;
    Status status;
    EXPECT_FALSE((status = write_file_atomic(dir / "SAV/x.sav", &byte, 1)));
    EXPECT_NE(status.message().find("x.sav"), std::string::npos) << status.message();
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir / "SAV")) {
        (void)e;
        ++entries;
    }
    // The one entry is the folder x.sav itself; a second would be a temporary file left behind.
    EXPECT_EQ(entries, 1);
}

TEST(WriteFileAtomic, UnwritableFolderKeepsTheOldFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "root can write into read-only folders";
    TempDir dir;
    // The folder loses its write permission, not the file: no name can then be added or replaced
    // in it, while x.sav stays readable. The permission is given back at the end because the file
    // could not be deleted without it.
    dir.write("ro/x.sav", "old");
    ::chmod((dir / "ro").c_str(), 0500);
    const uint8_t byte = 1;
    Status status;
    EXPECT_FALSE((status = write_file_atomic(dir / "ro/x.sav", &byte, 1)));
    EXPECT_EQ(test::read_text(dir / "ro/x.sav"), "old");
    ::chmod((dir / "ro").c_str(), 0700);
}

}  // namespace
}  // namespace q
