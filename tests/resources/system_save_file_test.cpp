/*
 * Follows the system save file through creation, loading and the small writes made while a script
 * runs. The file holds a header and settings, names from byte 165, persistent variables from byte
 * 4000 and read flags from byte 40166, with its numbers stored high byte first. Most tests create
 * the file, run short scripts step by step or call the engine directly, then compare the file's
 * bytes with the values in memory. SystemSaveState links the two: it holds the settings, a mirror
 * of the variables and the write counters. Creating or loading can make a missing file, but an
 * ordinary write does not.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/resources/system_save.h"
#include "engine/resources/persistent_vars.h"
#include "engine/script/engine_resources.h"
#include "engine/script/read_flags.h"
#include "engine/script/variables.h"
#include "script/flow_fixture.h"

namespace q {
namespace {

using test::FlowEngine;
using test::read_all;
using test::Script;
using test::write_all;

// The speeds, colours and opacity all differ from one another, so a field stored in the wrong
// place shows up in the byte comparison. The names set are the first and last of the 26 slots.
void set_game_defaults(GameConfig& c) {
    c.defaults.skip_unread = 1;
    c.defaults.choice_in_skip = 0;
    c.defaults.startup_display = 2;
    c.defaults.text_speed = 40;
    c.defaults.auto_speed = 60;
    c.defaults.bg_red = 10;
    c.defaults.bg_green = 20;
    c.defaults.bg_blue = 30;
    c.defaults.bg_opacity = 75;
    c.default_snow = 1;
    c.text.voice_ducking = 1;
    std::strcpy(c.default_font.data(), "ＭＳ ゴシック");
    std::strcpy(c.names[0].current.data(), "太郎");
    std::strcpy(c.names[25].current.data(), "Z");
}

TEST(SystemSaveCreate, AFreshFileHasTheExactSizeAndTheDefaults) {
    // The argument is the number of read-flag bytes per scenario, and the file's size depends on
    // it.
    FlowEngine t(32);
    set_game_defaults(t.eng->res.config);
    t.create_save();
    std::vector<uint8_t> f = read_all(t.folder.save_file());
    ASSERT_EQ(f.size(), 363999u);
    EXPECT_EQ(std::string(f.begin(), f.begin() + 3), "SAV");
    EXPECT_EQ(f[3], 0) << "window mode";
    EXPECT_EQ(get_u32be(&f[4]), 0u);
    EXPECT_EQ(get_u32be(&f[8]), 0u);
    // These are the ten single bytes at offsets 12 to 21. Text speed, 40, is at offset 16 and auto
    // speed, 60, at 17; later tests use both offsets directly.
    const uint8_t settings[] = {1, 0, 2, 1, 40, 60, 10, 20, 30, 75};
    EXPECT_EQ(std::memcmp(&f[12], settings, sizeof settings), 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(&f[22]), "ＭＳ ゴシック");
    EXPECT_EQ(get_u16be(&f[158]), 10000);
    EXPECT_EQ(get_u16be(&f[160]), 10000);
    EXPECT_EQ(get_u16be(&f[162]), 10000);
    EXPECT_EQ(f[164], 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(&f[165]), "太郎");
    // Each name has 128 bytes, so slot 25 starts at 165 + 3200 = 3365 and ends before 3493, where
    // the zero bytes checked below begin.
    EXPECT_STREQ(reinterpret_cast<const char*>(&f[165 + 25 * 128]), "Z");
    for (size_t i = 3493; i < f.size(); ++i) ASSERT_EQ(f[i], 0) << "offset " << i;
}

TEST(SystemSaveCreate, AGameWithoutItsSavFolderGetsOne) {
    FlowEngine t(32);
    // Opening a file for writing does not create its folder, so create_save has to make SAV
    // itself.
    std::filesystem::remove_all(t.folder.disc(0) / "SAV");
    t.create_save();
    EXPECT_EQ(read_all(t.folder.save_file()).size(), 363999u);
}

// Joins the lines recorded in the system save's reports, each ended by a newline, so that a test
// can search or compare them. The value passed back in not_kept is ignored.
std::string reports_of(const Engine& eng) {
    uint32_t not_kept = 0;
    std::string all;
    for (const std::string& line : reported_lines(eng.res.system_save.reports, not_kept)) all += line + "\n";
    return all;
}

// The fresh file takes the place of one of another size, which keeps its
// persistent variables and names under a free name, and the run says so.
TEST(SystemSaveCreate, AFileOfAnotherSizeIsKeptAsideAndAFreshOneMade) {
    FlowEngine t(32);
    // The file is one byte too long but starts with the right mark, so its size alone rules it
    // out.
    std::vector<uint8_t> wrong(364000, 0);
    std::memcpy(wrong.data(), "SAV", 3);
    put_u32be(&wrong[4008], 12);
    const auto aside = t.folder.save_file().string() + ".damaged";
    write_all(aside, {1, 2, 3});  // an earlier one: not replaced
    write_all(t.folder.save_file(), wrong);
    // Neither this 5 nor the 12 in the old file may survive: the variable must match the fresh
    // file's 0.
    t.var(10002) = 5;
    testing::internal::CaptureStderr();
    t.create_save();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(read_all(t.folder.save_file()).size(), 363999u);
    EXPECT_EQ(t.var(10002), 0);
    // The name ending in ".damaged" is taken, so the old file goes to the next one, ".damaged.2",
    // with its bytes unchanged.
    EXPECT_EQ(read_all(aside + ".2"), wrong);
    EXPECT_EQ(read_all(aside), (std::vector<uint8_t>{1, 2, 3}));
    const std::string said = "QUELON34.SAV: is 364000 bytes, not 363999; kept as " + aside + ".2 and a fresh one made";
    EXPECT_NE(err.find(said), std::string::npos) << err;
    EXPECT_NE(reports_of(*t.eng).find(said), std::string::npos) << reports_of(*t.eng);
}

// A system save that stops taking writes (here cut short after the load) is
// told once, however many writes follow.
TEST(SystemSaveCreate, AFailedWriteIsToldOnce) {
    FlowEngine t(4);
    t.create_save();
    // At 100 bytes the file ends well before the first variable's slot at 4000.
    std::filesystem::resize_file(t.folder.save_file(), 100);
    testing::internal::CaptureStderr();
    // Op 0x10 selects a variable by its 16-bit number and 0x12 assigns it a 32-bit value, so four
    // steps make two assignments. With the settings write after them, three writes fail and one
    // message is expected.
    t.start(Script().op(0x10).u16(10000).op(0x12).u32(3).op(0x10).u16(10001).op(0x12).u32(4));
    t.step(4);
    write_settings_block(t.eng->res, 0, 0, false);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(t.var(10001), 4) << "the variable keeps its value in memory";
    const std::string said = "QUELON34.SAV: is 100 bytes now, too short to be written; the settings, persistent "
                             "variables and read flags of this run are not kept";
    EXPECT_NE(err.find(said), std::string::npos) << err;
    EXPECT_EQ(err.find(said), err.rfind(said)) << "told once: " << err;
    // The report names the file by its full path, so substr(14) drops the 14 characters of
    // "QUELON34.SAV: " from the message.
    EXPECT_EQ(reports_of(*t.eng), t.folder.save_file().string() + ": " + said.substr(14) + "\n");
}

TEST(SystemSaveLoad, AnExistingFileGivesSettingsNamesAndPersistentVariables) {
    FlowEngine t(4);
    t.create_save();
    std::vector<uint8_t> f = read_all(t.folder.save_file());
    // Window positions are signed: -20 is stored as its two's complement bits and must come back
    // as -20.
    put_u32be(&f[4], uint32_t(-20));
    put_u32be(&f[8], 300);
    f[16] = 77;                               // text speed
    std::strcpy(reinterpret_cast<char*>(&f[165 + 128]), "花子");
    put_u32be(&f[4000 + 2 * 4], 12);          // variable 10002
    // Its slot is at 4000 + 9040 * 4 = 40160 and ends at 40163. The next slot covers 40164 to
    // 40167 and would run into the read flags at 40166.
    put_u32be(&f[4000 + 9040 * 4], 0x01020304);  // variable 19040, the last stored one
    write_all(t.folder.save_file(), f);

    for (bool defaults : {true, false}) {
        FlowEngine u(4);
        write_all(u.folder.save_file(), f);
        // Memory holds 5 and the file 77, so the value left after loading tells which one won.
        // With defaults true the file's settings and window position are taken; with false those
        // in memory stay.
        u.eng->res.system_save.settings.text_speed = 5;
        load_system_save(u.eng->res, defaults);
        // The script's variables are filled by this separate call from the loaded state, so it has
        // to follow load_system_save.
        persistent_bank_from_save(u.eng->script, u.eng->res.system_save);
        EXPECT_EQ(u.eng->res.system_save.settings.text_speed, defaults ? 77 : 5);
        EXPECT_EQ(u.eng->res.system_save.window_x, defaults ? -20 : 0);
        EXPECT_EQ(u.eng->res.system_save.window_y, defaults ? 300 : 0);
        EXPECT_STREQ(u.eng->res.config.names[1].current.data(), "花子") << "names are always taken";
        EXPECT_EQ(u.var(10002), 12);
        EXPECT_EQ(u.var(19040), 0x01020304);
        EXPECT_EQ(read_all(u.folder.save_file()), f) << "loading writes nothing";
    }
}

TEST(PersistentVariables, AddingFiveToTwelveWritesTheSumAtOffset4008) {
    FlowEngine t(4);
    t.create_save();
    t.var(10002) = 7;
    // Op 0x14 adds to the selected variable. The slot of 10002 is at 4000 + 2 * 4 = 4008.
    t.start(Script().op(0x10).u16(10002).op(0x14).u32(5));
    t.step(2);
    EXPECT_EQ(t.var(10002), 12);
    std::vector<uint8_t> f = read_all(t.folder.save_file());
    const uint8_t twelve[] = {0x00, 0x00, 0x00, 0x0C};
    EXPECT_EQ(std::memcmp(&f[4008], twelve, 4), 0);
}

TEST(PersistentVariables, OnlyBankOneReachesTheFile) {
    FlowEngine t(4);
    t.create_save();
    std::vector<uint8_t> before = read_all(t.folder.save_file());
    uint32_t writes = t.eng->res.system_save.writes;
    // 9999 and 20000 are the direct neighbours of bank one, which runs from 10000 to 19999. The
    // unchanged write counter shows that no write was made, which equal bytes alone would not
    // prove.
    t.start(Script().op(0x10).u16(9999).op(0x12).u32(3).op(0x10).u16(20000).op(0x12).u32(4));
    t.step(4);
    EXPECT_EQ(t.var(9999), 3);
    EXPECT_EQ(t.var(20000), 4);
    EXPECT_EQ(t.eng->res.system_save.writes, writes);
    EXPECT_EQ(read_all(t.folder.save_file()), before);
}

TEST(PersistentVariables, AMissingFileLeavesTheValueInMemory) {
    FlowEngine t(4);
    t.start(Script().op(0x10).u16(10000).op(0x12).u32(3));
    t.step(2);
    EXPECT_EQ(t.var(10000), 3);
    // The mirror follows the assignment even without a file; its first four bytes belong to
    // variable 10000.
    EXPECT_EQ(get_u32be(t.eng->res.system_save.mirror.data()), 3u);
    EXPECT_FALSE(std::filesystem::exists(t.folder.save_file())) << "never created by a write";
}

TEST(PersistentVariables, TheReadFlagTableKeepsTheBytesItShares) {
    FlowEngine t(4);
    t.create_save();
    // Scenario 0's read flags are the bytes 40166-40169, inside variable 19041's slot.
    t.start(Script().op(0x10).u16(19041).op(0x12).u32(0xFFFFFFFF).op(0x10).u16(19999).op(0x12).u32(0x7777).op(0x0C));
    // Message 3 sets bit 3 of byte 40166, giving 0x08. Writing -1 to the slot of 19041 would turn
    // that byte into 0xFF and mark messages 0 to 7 as read. The mark comes before the snapshot so
    // that the comparison covers it.
    mark_message_read(t.eng->script, t.eng->res, 3);
    std::vector<uint8_t> before = read_all(t.folder.save_file());
    ASSERT_EQ(before[40166], 0x08);
    t.step(4);
    EXPECT_EQ(t.var(19041), -1) << "kept in memory";
    EXPECT_EQ(t.var(19999), 0x7777);
    EXPECT_EQ(read_all(t.folder.save_file()), before) << "neither reaches the file";
    t.step();  // 0x0C clears all and writes the block
    std::vector<uint8_t> after = read_all(t.folder.save_file());
    EXPECT_EQ(after[40166], 0x08) << "the clear keeps the read flags";
    EXPECT_EQ(t.var(19041), 0);
}

TEST(PersistentVariables, VariablesSharingReadFlagBytesAreNotLoadedFromThem) {
    FlowEngine t(4);
    t.create_save();
    std::vector<uint8_t> f = read_all(t.folder.save_file());
    std::fill(f.begin() + 40166, f.end(), uint8_t(0xFF));  // every message read
    write_all(t.folder.save_file(), f);
    // The slot of 19500 is at 4000 + 9500 * 4 = 42000, inside the read-flag table. Loading it from
    // there would give -1 instead of leaving the 42.
    t.var(19500) = 42;
    load_system_save(t.eng->res, false);
    persistent_bank_from_save(t.eng->script, t.eng->res.system_save);
    EXPECT_EQ(t.var(19500), 42);
    EXPECT_EQ(t.var(19041), 0);
}

TEST(PersistentVariables, ClearingBankOneRewritesTheBlock) {
    FlowEngine t(4);
    t.create_save();
    t.start(Script().op(0x10).u16(10001).op(0x12).u32(9).op(0x0E));
    t.step(2);
    // The vector is a temporary, but it lives until the whole expression has been evaluated, so
    // the pointer into it is valid while the number is read.
    ASSERT_EQ(get_u32be(&read_all(t.folder.save_file())[4004]), 9u);
    // These variables of the other two banks are set just before the clear runs, to show that op
    // 0x0E leaves them alone.
    t.var(5) = 1;
    t.var(20001) = 1;
    t.step();
    EXPECT_EQ(t.var(10001), 0);
    EXPECT_EQ(t.var(5), 1);
    EXPECT_EQ(t.var(20001), 1);
    EXPECT_EQ(get_u32be(&read_all(t.folder.save_file())[4004]), 0u);
}

TEST(ReadFlags, AFirstReadCostsOneOneByteWriteAndARepeatNone) {
    FlowEngine t(4);
    t.create_save();
    t.start(Script(), 3);
    SystemSaveState& st = t.eng->res.system_save;
    uint32_t writes = st.writes;
    uint64_t bytes = st.bytes_written;
    // Scenario 3's flags start at 40166 + 4 * 3 = 40178. Message 13 is 8 * 1 + 5, so the byte
    // written is 40179, with mask 0x20.
    mark_message_read(t.eng->script, t.eng->res, 13);  // byte 1, bit 5
    EXPECT_EQ(st.writes, writes + 1);
    EXPECT_EQ(st.bytes_written, bytes + 1);
    EXPECT_FALSE(t.eng->script.flow.read_flags.already_read);
    EXPECT_EQ(read_all(t.folder.save_file())[40166 + 4 * 3 + 1], 0x20);
    // The bit is already set, so nothing is written. already_read tells whether the message had
    // been read before this call, hence false the first time and true now.
    mark_message_read(t.eng->script, t.eng->res, 13);
    EXPECT_EQ(st.writes, writes + 1);
    EXPECT_TRUE(t.eng->script.flow.read_flags.already_read);
    EXPECT_TRUE(message_read(t.eng->script, 13));
}

// The page's write goes to the file found at the load; a file renamed since
// (another spelling of its name) is looked for again and still written.
TEST(ReadFlags, TheWriteFindsAFileRenamedSinceTheLoad) {
    FlowEngine t(4);
    t.create_save();
    t.start(Script(), 3);
    mark_message_read(t.eng->script, t.eng->res, 13);
    const std::filesystem::path moved = t.folder.disc(0) / "SAV" / "quelon34.sav";
    std::filesystem::rename(t.folder.save_file(), moved);
    mark_message_read(t.eng->script, t.eng->res, 2);  // byte 0, bit 2
    std::vector<uint8_t> f = read_all(moved);
    EXPECT_EQ(f[40166 + 4 * 3 + 1], 0x20);
    EXPECT_EQ(f[40166 + 4 * 3], 0x04) << "written after the rename";
}

TEST(ReadFlags, MessagesOutsideTheTableAreNeitherStoredNorWritten) {
    FlowEngine t(4);
    t.create_save();
    t.start(Script(), 3);
    std::vector<uint8_t> before = read_all(t.folder.save_file());
    // Without the range check, message 32 would fall on byte 4, which is the first flag byte of
    // scenario 4, and mark that scenario's message 0.
    mark_message_read(t.eng->script, t.eng->res, 32);  // 4 bytes hold messages 0-31
    EXPECT_FALSE(message_read(t.eng->script, 32));
    t.start(Script(), 12000);  // the table holds scenarios 0-9999
    mark_message_read(t.eng->script, t.eng->res, 0);
    EXPECT_EQ(read_all(t.folder.save_file()), before);
}

TEST(SettingsWrite, FromDiscTwoItReachesDiscZerosFileToo) {
    FlowEngine t(4);
    t.create_save();
    t.use_disc(2);
    std::filesystem::create_directories(t.folder.disc(2) / "SAV");
    // create_save works on the disc in use, so this makes a second file beside disc 0's.
    t.create_save();
    t.eng->res.system_save.settings.text_speed = 88;
    write_engine_settings_block(*t.eng);
    EXPECT_EQ(read_all(t.folder.save_file(2))[16], 88);
    EXPECT_EQ(read_all(t.folder.save_file(0))[16], 88);
    // The size is unchanged, so the settings were written into disc 0's file without cutting it
    // short.
    EXPECT_EQ(read_all(t.folder.save_file(0)).size(), system_save_size(4));
}

TEST(SettingsWrite, AMissingFileIsNotCreated) {
    FlowEngine t(4);
    t.use_disc(1);
    // The folder is there, so only the missing file can be the reason that nothing is written.
    std::filesystem::create_directories(t.folder.disc(1) / "SAV");
    write_engine_settings_block(*t.eng);
    EXPECT_FALSE(std::filesystem::exists(t.folder.save_file(1)));
    EXPECT_FALSE(std::filesystem::exists(t.folder.save_file(0)));
}

TEST(SettingsWrite, OnlyTheSettingsBlockChanges) {
    FlowEngine t(4);
    t.create_save();
    // A variable and a read flag are stored first, so the comparison would notice a settings write
    // that disturbed either of them.
    t.start(Script().op(0x10).u16(10000).op(0x12).u32(5));
    t.step(2);
    mark_message_read(t.eng->script, t.eng->res, 0);
    std::vector<uint8_t> before = read_all(t.folder.save_file());
    t.eng->res.system_save.settings.auto_speed = 3;
    t.eng->shell.full_screen = true;
    write_engine_settings_block(*t.eng);
    std::vector<uint8_t> after = read_all(t.folder.save_file());
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        // Offset 3 is the window mode and 17 the auto speed, the two values changed above.
        if (i == 3 || i == 17) continue;
        ASSERT_EQ(after[i], before[i]) << "offset " << i;
    }
    EXPECT_EQ(after[3], 1);
    EXPECT_EQ(after[17], 3);
}

TEST(DiscSwitchLoad, AMissingFileCarriesTheCurrentSettingsAndEmptyVariables) {
    FlowEngine t(4);
    set_game_defaults(t.eng->res.config);
    t.eng->res.system_save.settings.text_speed = 12;
    t.var(10010) = 4;
    t.use_disc(3);
    std::filesystem::create_directories(t.folder.disc(3) / "SAV");
    // Disc 3 has no file yet, so loading creates one. It takes the settings in memory, text speed
    // 12, and zeros for the variables, which the next call copies over the 4 in 10010.
    load_system_save(t.eng->res, false);
    persistent_bank_from_save(t.eng->script, t.eng->res.system_save);
    std::vector<uint8_t> f = read_all(t.folder.save_file(3));
    ASSERT_EQ(f.size(), system_save_size(4));
    EXPECT_EQ(f[16], 12) << "not the default 40";
    EXPECT_EQ(t.var(10010), 0);
}

}  // namespace
}  // namespace q
