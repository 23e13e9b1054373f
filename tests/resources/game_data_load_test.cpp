/*
 * Checks loading QUELON34.DAT from an installed game's folders, and the buffer that files are read
 * into. The load tests enter the start directories before loading, because the load takes its
 * paths from the engine, and then look at the config and at the message boxes shown. The buffer
 * test needs no install: it passes one ResourceState through several reads, so that each read
 * meets what the one before left behind.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "engine/resources/file_buffer.h"
#include "engine/resources/game_data.h"
#include "engine/resources/setup.h"
#include "engine/script/engine_resources.h"
#include "engine/engine.h"
#include "resources/install_fixture.h"

namespace q {
namespace {

using test::InstallFixture;

// Written out in full so that a change to the box's wording fails the test. The file name is in
// full-width characters here, but in plain ones in the caption.
const char* const kFailureText =
    "ＱＵＥＬＯＮ３４.ＤＡＴの読み込みに失敗しました。\n\n"
    "正しくインストールできなかったか､インストール後にファイルが壊れてしまったようです｡\n"
    "スキャンディスクなどでインストールするドライブをチェックした後､再インストールしてください｡";

TEST(GameDataLoad, ReadsTheBaseDirectorysFileInAnyLetterCase) {
    InstallFixture fx;
    // The window title checked below tells that this renamed file was the one read.
    std::filesystem::rename(fx.dir / "G/0/QUELON34.DAT", fx.dir / "G/0/Quelon34.dat");
    enter_start_directories(fx.eng().res.paths, start_base_directory(fx.eng().options), fx.eng().options.save_root);
    ASSERT_TRUE(load_engine_game_data(fx.eng()));
    EXPECT_STREQ(fx.eng().res.config.window_title.data(), "Disc Zero");
    EXPECT_TRUE(fx.boxes.shown.empty());
}

TEST(GameDataLoad, UnreadableOrShortFilesShowTheFailureBox) {
    // `keep` is a code, not a length: 0 leaves no file, 1 an empty one, 2 the file without its
    // last three bytes. `cause` is just the start of the expected cause, since the box's text is
    // compared as a prefix.
    struct Case { const char* what; size_t keep; bool directory; const char* cause; };
    const Case cases[] = {
        {"missing", 0, false, "cannot be read: is missing"},
        {"a folder of that name", 0, true, "cannot be read: is a folder"},
        {"empty", 1, false, "the file "},
        {"ends in the tables", 2, false, "the file "},
    };
    for (const Case& tc : cases) {
        InstallFixture fx;
        enter_start_directories(fx.eng().res.paths, start_base_directory(fx.eng().options), fx.eng().options.save_root);
        const std::string path = fx.dir / "G/0/QUELON34.DAT";
        // Read before the file is removed, as the shortened copy is made from it.
        std::string whole = test::read_text(path);
        std::filesystem::remove(path);
        if (tc.directory) fx.dir.mkdir("G/0/QUELON34.DAT");
        if (tc.keep == 1) fx.dir.write("G/0/QUELON34.DAT", "");
        if (tc.keep == 2) fx.dir.write("G/0/QUELON34.DAT", whole.substr(0, whole.size() - 3));
        // A marker to find again after the failure. The shortened file gets far past the title
        // before it ends, so a load that wrote straight into the config would have replaced it.
        std::strcpy(fx.eng().res.config.window_title.data(), "before");
        EXPECT_FALSE(load_engine_game_data(fx.eng())) << tc.what;
        ASSERT_EQ(fx.boxes.shown.size(), 1u) << tc.what;
        EXPECT_EQ(fx.boxes.shown[0].caption, "ERROR - QUELON34.DAT");
        // The text as it stands, then one line with the cause.
        EXPECT_EQ(fx.boxes.shown[0].text.rfind(std::string(kFailureText) + "\n\n" + path + ": " + tc.cause, 0), 0u)
            << tc.what << ": " << fx.boxes.shown[0].text;
        EXPECT_EQ(fx.boxes.shown[0].buttons, BoxButtons::Ok);
        EXPECT_STREQ(fx.eng().res.config.window_title.data(), "before") << "a failed load changes nothing";
    }
}

TEST(FileBuffer, GrowsToExactlyTheLargerFileAndIsReusedForSmallerOnes) {
    test::TempDir dir;
    dir.write("big", std::string(5000, 'b'));
    dir.write("small", "tiny");
    dir.write("huge", std::string(7001, 'h'));
    ResourceState res;
    ASSERT_TRUE(read_into_file_buffer(res, dir / "big"));
    EXPECT_EQ(res.file_buffer.size(), 5000u);
    EXPECT_EQ(res.file_length, 5000u);
    const uint8_t* first = res.file_buffer.data();
    ASSERT_TRUE(read_into_file_buffer(res, dir / "small"));
    // The same address shows that the smaller file was read without a new allocation.
    EXPECT_EQ(res.file_buffer.data(), first);
    EXPECT_EQ(res.file_buffer.size(), 5000u);
    // file_length, not the buffer's size, tells how much belongs to the file: here 4 bytes of
    // 5000.
    EXPECT_EQ(res.file_length, 4u);
    EXPECT_EQ(std::string(res.file_buffer.begin(), res.file_buffer.begin() + 4), "tiny");
    ASSERT_TRUE(read_into_file_buffer(res, dir / "huge"));
    EXPECT_EQ(res.file_buffer.size(), 7001u);
    // Growth by the vector's usual steps could reserve more than 7001, so the capacity is checked
    // as well as the size.
    EXPECT_EQ(res.file_buffer.capacity(), 7001u);
    EXPECT_FALSE(read_into_file_buffer(res, dir / "absent"));
    // A failed read sets the length to 0 but keeps the buffer for the next file.
    EXPECT_EQ(res.file_length, 0u);
    EXPECT_EQ(res.file_buffer.size(), 7001u);
}

}  // namespace
}  // namespace q
