// An update cut short at any point is finished or undone by the next run from
// the journal it left in the install folder: every target ends all new or all
// old, and no staged file, backup or temporary file stays.
#include "updater/update_journal.h"

#include <gtest/gtest.h>

#include "updater_fixture.h"

namespace q::test {
namespace {

class Journal : public ::testing::Test {
protected:
    void SetUp() override {
        install = fs::canonical(dir.path()).string() + "/GAME";
        for (int i = 0; i < 3; ++i) write_file(path(i), "old " + std::to_string(i));
    }
    std::string path(int i) const { return install + "/0/F" + std::to_string(i) + ".TXT"; }
    // The journal of an update of the three files, each staged beside its target.
    UpdateJournal staged_update(JournalState state) {
        UpdateJournal j;
        j.state = state;
        for (int i = 0; i < 3; ++i) {
            j.entries.push_back({path(i), path(i) + ".new", install + "/0/F" + std::to_string(i) + ".BAK"});
            write_file(path(i) + ".new", "new " + std::to_string(i));
        }
        EXPECT_TRUE(write_journal(install, j));
        return j;
    }
    std::vector<std::string> contents() {
        std::vector<std::string> out;
        for (int i = 0; i < 3; ++i) out.push_back(read_file(path(i)));
        return out;
    }
    TempDir dir;
    std::string install;
};

// Cut short after the first file was replaced: the others are finished from
// their staged files.
TEST_F(Journal, ACommittedUpdateIsFinished) {
    UpdateJournal j = staged_update(JournalState::Committed);
    fs::create_hard_link(path(0), j.entries[0].backup);
    fs::rename(j.entries[0].staged, path(0));
    std::string done;
    ASSERT_TRUE(recover_update(install, done));
    EXPECT_EQ(done, "an update cut short was finished (3 files)");
    EXPECT_EQ(contents(), (std::vector<std::string>{"new 0", "new 1", "new 2"}));
    EXPECT_EQ(snapshot(install).size(), 4u) << "0/ and its three files only";
}

// Cut short while staging (a staged file half written): nothing was replaced,
// and the staged files and the writer's temporary file go.
TEST_F(Journal, AnUpdateCutShortWhileStagingIsUndone) {
    staged_update(JournalState::Staging);
    fs::remove(path(2) + ".new");
    write_file(path(2) + ".new.tmpAb12Cd", "half");
    std::string done;
    ASSERT_TRUE(recover_update(install, done));
    EXPECT_EQ(done, "an update cut short was undone (3 files as they were)");
    EXPECT_EQ(contents(), (std::vector<std::string>{"old 0", "old 1", "old 2"}));
    EXPECT_EQ(snapshot(install).size(), 4u);
}

// Cut short while a failed update put the old files back: the rest go back too.
TEST_F(Journal, AnUpdateCutShortWhileRollingBackIsUndone) {
    UpdateJournal j = staged_update(JournalState::RollingBack);
    for (int i = 0; i < 2; ++i) {  // two were replaced, their backups kept
        fs::create_hard_link(path(i), j.entries[size_t(i)].backup);
        fs::rename(j.entries[size_t(i)].staged, path(i));
    }
    fs::rename(j.entries[0].backup, path(0));  // the first was put back already
    std::string done;
    ASSERT_TRUE(recover_update(install, done));
    EXPECT_EQ(contents(), (std::vector<std::string>{"old 0", "old 1", "old 2"}));
    EXPECT_EQ(snapshot(install).size(), 4u);
}

// The journal lies in the install folder: a name outside it is refused and
// nothing is touched.
TEST_F(Journal, ANameOutsideTheInstallFolderIsRefused) {
    const std::string outside = fs::canonical(dir.path()).string() + "/precious.txt";
    write_file(outside, "precious");
    UpdateJournal j;
    j.state = JournalState::Committed;
    j.entries.push_back({outside, path(0), path(1)});
    ASSERT_TRUE(write_journal(install, j));
    std::string done;
    Status st = recover_update(install, done);
    EXPECT_FALSE(st);
    EXPECT_NE(st.message().find("is outside the install folder"), std::string::npos) << st.message();
    EXPECT_EQ(read_file(outside), "precious");
    EXPECT_EQ(contents(), (std::vector<std::string>{"old 0", "old 1", "old 2"}));
}

}  // namespace
}  // namespace q::test
