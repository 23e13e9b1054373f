// The update run on a temporary install tree: replacement with backups and
// verification, the messages, and packages that must change nothing on disk.
#include <gtest/gtest.h>

#include "updater/update_messages.h"
#include "updater_fixture.h"

namespace q::test {
namespace {

namespace text = update_text;

// An installed game: two disc folders with an engine and two scenario files.
class UpdateRun : public ::testing::Test {
protected:
    // The tests count on this exact tree: snapshot() lists six entries for it, the folders 0, 2
    // and 2/TXT and the three files. A file added here changes the expected sizes 6 and 7 below.
    void SetUp() override {
        install = dir.path() / "GAME";
        write_file(install / "0" / "QUELON34.EXE", "old engine");
        write_file(install / "2" / "TXT" / "SEEN0003.TXT", "old 3");
        write_file(install / "2" / "TXT" / "SEEN0100.TXT", "old 100");
    }
    std::string file(const std::string& rel) { return read_file(install / rel); }
    // symlink_status looks at the name itself and does not follow a link, so a link whose target
    // is gone still counts as existing. A leftover under a backup name is therefore seen whatever
    // kind it is.
    bool exists(const std::string& rel) { return fs::exists(fs::symlink_status(install / rel)); }
    // Drops the icons, so that one comparison checks the number, the order and the wording of the
    // messages.
    std::vector<std::string> texts(const RunResult& r) {
        std::vector<std::string> out;
        for (const Shown& s : r.messages) out.push_back(s.text);
        return out;
    }

    TempDir dir;
    fs::path install;
};

// The three sizes differ on purpose: the engine grows from 10 to 30 bytes and SEEN0100.TXT shrinks
// from 7 to 1, so old bytes left at the end of a file would show.
TEST_F(UpdateRun, ReplacesExistingFilesDeletesTheBackupsAndReportsCompletion) {
    auto package = build(test_contents({file_entry("0\\QUELON34.EXE", "new engine, longer than before"),
                                        file_entry("2\\TXT\\SEEN0003.TXT", "new 3"),
                                        file_entry("2\\TXT\\SEEN0100.TXT", "n")}));
    RunResult r = run_package(package, install.string());
    EXPECT_EQ(r.outcome, UpdateOutcome::Completed);
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.messages[0].text, text::kCompleted);
    EXPECT_EQ(r.messages[0].icon, MessageIcon::Information);
    EXPECT_EQ(file("0/QUELON34.EXE"), "new engine, longer than before");
    EXPECT_EQ(file("2/TXT/SEEN0003.TXT"), "new 3");
    EXPECT_EQ(file("2/TXT/SEEN0100.TXT"), "n");
    EXPECT_FALSE(exists("0/QUELON34.BAK"));
    EXPECT_FALSE(exists("2/TXT/SEEN0003.BAK"));
    // Nothing else is left behind (no temporary files, no backups).
    EXPECT_EQ(snapshot(install).size(), 6u);
}

// Two ways to have no target: the folder 1 is missing, and NEW.DLL is missing from a folder that
// exists. Neither may be created. The installed file comes last, so its new contents show that the
// run stepped over the data of both skipped entries correctly.
TEST_F(UpdateRun, EntryWithoutATargetIsSkippedSilently) {
    auto package = build(test_contents({file_entry("1\\TXT\\SEEN0001.TXT", "not installed"),
                                        file_entry("0\\NEW.DLL", "new file"),
                                        file_entry("2\\TXT\\SEEN0003.TXT", "new 3")}));
    RunResult r = run_package(package, install.string());
    EXPECT_EQ(r.outcome, UpdateOutcome::Completed);
    EXPECT_EQ(texts(r), std::vector<std::string>{std::string(text::kCompleted)});
    EXPECT_FALSE(exists("1"));
    EXPECT_FALSE(exists("0/NEW.DLL"));
    EXPECT_EQ(file("2/TXT/SEEN0003.TXT"), "new 3");  // the entry after the skipped ones
}

TEST_F(UpdateRun, EmptyEntryRewritesTheFileAsEmpty) {
    RunResult r = run_package(build(test_contents({file_entry("2\\TXT\\SEEN0003.TXT", "")})), install.string());
    EXPECT_EQ(r.outcome, UpdateOutcome::Completed);
    // Needed beside the next check, because read_file gives "" for a missing file as well; without
    // it a deleted file would pass as an empty one.
    EXPECT_TRUE(exists("2/TXT/SEEN0003.TXT"));
    EXPECT_EQ(file("2/TXT/SEEN0003.TXT"), "");
    EXPECT_FALSE(exists("2/TXT/SEEN0003.BAK"));
}

// An empty entry list is a successful run with the usual completion message, not a read failure.
TEST_F(UpdateRun, PackageWithoutEntriesCompletesAtOnce) {
    auto before = snapshot(install);
    RunResult r = run_package(build(test_contents()), install.string());
    EXPECT_EQ(r.outcome, UpdateOutcome::Completed);
    EXPECT_EQ(texts(r), std::vector<std::string>{std::string(text::kCompleted)});
    EXPECT_EQ(snapshot(install), before);
}

TEST_F(UpdateRun, TargetsAreMatchedCaseInsensitively) {
    RunResult r = run_package(build(test_contents({file_entry("0\\quelon34.exe", "new"),
                                                   file_entry("2\\txt\\Seen0100.txt", "new 100")})),
                              install.string());
    EXPECT_EQ(r.outcome, UpdateOutcome::Completed);
    EXPECT_EQ(file("0/QUELON34.EXE"), "new");
    EXPECT_EQ(file("2/TXT/SEEN0100.TXT"), "new 100");
    // On a case-sensitive file system, writing to the name as the package spells it would leave a
    // second file or folder beside the installed one. These two checks show that the installed
    // spelling was used.
    EXPECT_FALSE(exists("0/quelon34.exe"));
    EXPECT_FALSE(exists("2/txt"));
}

// The new file is written beside the target and checked there while the target
// still holds the old contents; a file already under the backup name is not the
// update's and stays.
TEST_F(UpdateRun, TheNewFileIsCheckedBesideTheOldOneAndAnUnrelatedBackupNameStays) {
    std::string seen_new, seen_target;
    ReplaceHooks hooks;
    // The hook gets the path of the file just written, before the size check and the swap. Reading
    // both files here is the way to see the state in between, which is gone once run_package
    // returns.
    hooks.after_write = [&](const std::string& written) {
        seen_new = read_file(written);
        seen_target = file("0/QUELON34.EXE");
    };
    // QUELON34.BAK is the backup name the engine would normally get, so the run has to choose
    // another one and must not delete this file while clearing up.
    write_file(install / "0" / "QUELON34.BAK", "someone's own file");
    RunResult r = run_package(build(test_contents({file_entry("0\\QUELON34.EXE", "new engine")})), install.string(),
                              hooks);
    EXPECT_EQ(r.outcome, UpdateOutcome::Completed);
    EXPECT_EQ(seen_new, "new engine");
    EXPECT_EQ(seen_target, "old engine");
    EXPECT_EQ(file("0/QUELON34.EXE"), "new engine");
    EXPECT_EQ(file("0/QUELON34.BAK"), "someone's own file");
    // Seven is the six entries of SetUp plus the QUELON34.BAK written above.
    EXPECT_EQ(snapshot(install).size(), 7u) << "no staged file, backup or journal is left";
}

TEST_F(UpdateRun, SizeMismatchPutsTheOldFileBackAndStops) {
    ReplaceHooks hooks;
    // Cuts the 10 bytes of "new engine" to 3 after they were written, which stands in for a write
    // that went wrong. The file still opens, so it is the size comparison that fails.
    hooks.after_write = [](const std::string& target) { fs::resize_file(target, 3); };
    auto package = build(test_contents({file_entry("0\\QUELON34.EXE", "new engine"),
                                        file_entry("2\\TXT\\SEEN0003.TXT", "new 3")}));
    RunResult r = run_package(package, install.string(), hooks);
    EXPECT_EQ(r.outcome, UpdateOutcome::Failed);
    ASSERT_EQ(r.messages.size(), 1u);
    // Written out in full instead of calling verify_error, so this also pins the wording, and the
    // name is shown as the package has it, with a backslash.
    EXPECT_EQ(r.messages[0].text, "『0\\QUELON34.EXE』　ベリファイエラー、アップデートに失敗しました。");
    EXPECT_EQ(r.messages[0].icon, MessageIcon::Warning);
    EXPECT_EQ(file("0/QUELON34.EXE"), "old engine");
    EXPECT_FALSE(exists("0/QUELON34.BAK"));
    EXPECT_EQ(file("2/TXT/SEEN0003.TXT"), "old 3");  // the run stopped
}

// An update is all or nothing: a failure at the second entry leaves the first
// as it was too.
TEST_F(UpdateRun, AFailureLeavesEveryFileAsItWas) {
    ReplaceHooks hooks;
    hooks.after_write = [](const std::string& target) {
        // The file written beside the target has the target's name in its path, which lets the
        // hook pick out the second entry. The first passes its check untouched, and the third
        // shows that the run does not go on.
        if (target.find("SEEN0100") != std::string::npos) fs::resize_file(target, 0);
    };
    auto package = build(test_contents({file_entry("2\\TXT\\SEEN0003.TXT", "new 3"),
                                        file_entry("2\\TXT\\SEEN0100.TXT", "new 100"),
                                        file_entry("0\\QUELON34.EXE", "new engine")}));
    RunResult r = run_package(package, install.string(), hooks);
    EXPECT_EQ(r.outcome, UpdateOutcome::Failed);
    EXPECT_EQ(texts(r), std::vector<std::string>{text::verify_error("2\\TXT\\SEEN0100.TXT")});
    EXPECT_EQ(file("2/TXT/SEEN0003.TXT"), "old 3");
    EXPECT_EQ(file("2/TXT/SEEN0100.TXT"), "old 100");
    EXPECT_EQ(file("0/QUELON34.EXE"), "old engine");
    // The checks above cover contents; the count shows that undoing the first entry also removed
    // its working files.
    EXPECT_EQ(snapshot(install).size(), 6u) << "no staged file, backup or journal is left";
}

TEST_F(UpdateRun, NewFileThatCannotBeOpenedAgainPutsTheOldFileBack) {
    ReplaceHooks hooks;
    // With the file gone, opening it for the check fails before a size can be compared. That is a
    // different message from the size mismatch, but the old file must survive in the same way.
    hooks.after_write = [](const std::string& target) { fs::remove(target); };
    RunResult r = run_package(build(test_contents({file_entry("0\\QUELON34.EXE", "new engine")})), install.string(),
                              hooks);
    EXPECT_EQ(r.outcome, UpdateOutcome::Failed);
    EXPECT_EQ(texts(r), std::vector<std::string>{
                            "『0\\QUELON34.EXE』　アップデートしたファイルが開けません、アップデートに失敗しました。"});
    EXPECT_EQ(file("0/QUELON34.EXE"), "old engine");
    EXPECT_FALSE(exists("0/QUELON34.BAK"));
}

// Backup names already taken (a folder, a file) are passed over for a free one.
TEST_F(UpdateRun, ATakenBackupNameIsPassedOverForAFreeOne) {
    // The folder has something in it, so it could not be replaced or removed by a plain rename or
    // delete. With QUELON34.BAK and QUELON34.BAK.2 both taken, the next name tried is
    // QUELON34.BAK.3.
    fs::create_directories(install / "0" / "QUELON34.BAK" / "inside");
    write_file(install / "0" / "QUELON34.BAK.2", "kept");
    std::vector<std::string> journalled;
    ReplaceHooks hooks;
    // The backup is gone after a successful run, so its name has to be read from the journal while
    // the run is under way. By the time a new file has been written, the journal is already on
    // disk with that name.
    hooks.after_write = [&](const std::string&) { journalled.push_back(read_file(install / "QUELON_UPDATE.JNL")); };
    RunResult r = run_package(build(test_contents({file_entry("0\\QUELON34.EXE", "new engine")})), install.string(),
                              hooks);
    EXPECT_EQ(r.outcome, UpdateOutcome::Completed);
    EXPECT_EQ(file("0/QUELON34.EXE"), "new engine");
    EXPECT_TRUE(fs::is_directory(install / "0" / "QUELON34.BAK" / "inside"));
    EXPECT_EQ(file("0/QUELON34.BAK.2"), "kept");
    ASSERT_EQ(journalled.size(), 1u);
    // The line end is part of the search, so a longer name such as QUELON34.BAK.30 would not
    // match.
    EXPECT_NE(journalled[0].find("QUELON34.BAK.3\n"), std::string::npos) << journalled[0];
    EXPECT_FALSE(exists("QUELON_UPDATE.JNL"));
}

// The backup name comes from replacing the last three characters of the path with BAK:
// 0/QUELON34.EXE gives 0/QUELON34.BAK. In 0/ab those three characters are "/ab", so the result is
// 0BAK in the install folder itself.
TEST_F(UpdateRun, ShortNamesGetTheirBackupBesideTheirFolder) {
    write_file(install / "0" / "ab", "old ab");
    ReplaceHooks hooks;
    std::string journal;
    hooks.after_write = [&](const std::string&) { journal = read_file(install / "QUELON_UPDATE.JNL"); };
    RunResult r = run_package(build(test_contents({file_entry("0\\ab", "new ab")})), install.string(), hooks);
    EXPECT_EQ(r.outcome, UpdateOutcome::Completed);
    // The tab in front and the line end behind make this match a whole journal field, the full
    // path of the backup, and not a part of a longer one.
    EXPECT_NE(journal.find("\t" + (install / "0BAK").string() + "\n"), std::string::npos) << journal;
    EXPECT_EQ(file("0/ab"), "new ab");
    EXPECT_FALSE(exists("0BAK"));
}

TEST_F(UpdateRun, ExecutableModeIsKept) {
    // The new contents arrive in a newly written file, which would get default permissions; the
    // mode has to be carried over from the old file or the engine could no longer be started.
    fs::permissions(install / "0" / "QUELON34.EXE", fs::perms(0755));
    run_package(build(test_contents({file_entry("0\\QUELON34.EXE", "new")})), install.string());
    // The mask leaves the read, write and execute bits of owner, group and others, and drops the
    // special bits.
    EXPECT_EQ(fs::status(install / "0" / "QUELON34.EXE").permissions() & fs::perms(0777), fs::perms(0755));
}

TEST_F(UpdateRun, MissingInstallDirectoryIsReported) {
    // An empty path and a path to a folder that does not exist must give the same message. The
    // empty one matters because joining names to it would give paths relative to the current
    // directory.
    for (const std::string& where : {std::string(), (dir.path() / "NOWHERE").string()}) {
        RunResult r = run_package(build(test_contents({file_entry("0\\QUELON34.EXE", "x")})), where);
        EXPECT_EQ(r.outcome, UpdateOutcome::Failed);
        ASSERT_EQ(r.messages.size(), 1u);
        EXPECT_NE(r.messages[0].text.find("が見つかりません"), std::string::npos) << r.messages[0].text;
    }
    EXPECT_EQ(file("0/QUELON34.EXE"), "old engine");
}

// Packages that must leave the disk exactly as it was. Each hostile entry comes
// after a harmless one, which shows that nothing is written before the check.
TEST_F(UpdateRun, HostilePackagesChangeNothingOnDisk) {
    fs::path outside = dir.path() / "OUTSIDE";
    write_file(outside / "victim.txt", "precious");
    write_file(outside / "0" / "QUELON34.EXE", "another game");
    // A link inside the install tree that leads out of it: the names 2\LINKDIR\... look harmless
    // as text, so it takes resolving the path on disk to refuse them. The spelling linkdir in one
    // case shows that matching without regard to case does not get round this.
    fs::create_directory_symlink(outside, install / "2" / "LINKDIR");
    fs::create_symlink(outside / "victim.txt", install / "0" / "LINK.TXT");

    // An entry that would succeed alone, since SEEN0003.TXT is installed. If entries were checked
    // one at a time while writing, this file would already have changed when the second entry is
    // refused.
    const auto first = file_entry("2\\TXT\\SEEN0003.TXT", "harmless change");
    struct Case {
        const char* what;
        // The missing file behind the link is a case of its own: a missing target is normally
        // skipped in silence, but one whose folder leads outside has to be reported.
        tool::PackageFile hostile;
        const char* in_message;
    } cases[] = {
        {"parent", file_entry("..\\OUTSIDE\\victim.txt", "owned"), "'..'"},
        {"deep parent", file_entry("0\\..\\..\\OUTSIDE\\victim.txt", "owned"), "'..'"},
        {"absolute", file_entry((outside / "victim.txt").string(), "owned"), "absolute"},
        {"backslash absolute", file_entry("\\etc\\passwd", "owned"), "absolute"},
        {"drive letter", file_entry("C:\\OUTSIDE\\victim.txt", "owned"), "drive letter"},
        {"directory link", file_entry("2\\LINKDIR\\victim.txt", "owned"), "outside the install directory"},
        {"directory link, missing file", file_entry("2\\linkdir\\new.txt", "owned"), "outside the install directory"},
        {"file link", file_entry("0\\LINK.TXT", "owned"), "outside the install directory"},
        {"a directory", file_entry("2\\TXT", "owned"), "directory"},
    };
    for (const Case& k : cases) {
        auto before_inside = snapshot(install);
        // snapshot() does not follow links, so a write through LINKDIR or LINK.TXT would not show
        // in the snapshot of the install folder; the outside tree needs its own.
        auto before_outside = snapshot(outside);
        RunResult r = run_package(build(test_contents({first, k.hostile})), install.string());
        EXPECT_EQ(r.outcome, UpdateOutcome::Failed) << k.what;
        ASSERT_EQ(r.messages.size(), 1u) << k.what;
        const std::string& m = r.messages[0].text;
        // The message shows the path with backslashes, so the absolute case, given with forward
        // slashes, is converted before comparing.
        std::string stored = k.hostile.path;
        for (char& c : stored)
            if (c == '/') c = '\\';
        // rfind with position 0 can match at the very start and nowhere else, so this means
        // "begins with".
        EXPECT_EQ(m.rfind("『" + stored + "』", 0), 0u) << k.what << ": " << m;
        EXPECT_NE(m.find("不正なファイル名です"), std::string::npos) << k.what << ": " << m;
        EXPECT_NE(m.find(k.in_message), std::string::npos) << k.what << ": " << m;
        EXPECT_EQ(snapshot(install), before_inside) << k.what;
        EXPECT_EQ(snapshot(outside), before_outside) << k.what;
    }
}

TEST_F(UpdateRun, DamagedEntryListChangesNothingOnDisk) {
    auto good = build(test_contents({file_entry("2\\TXT\\SEEN0003.TXT", "harmless change"),
                                     file_entry("0\\QUELON34.EXE", "0123456789")}));
    // An entry is a 260-byte path field, a 4-byte data size and then the data. Taking the 10 data
    // bytes and the 264 bytes before them from the end gives the offset where the second entry
    // starts.
    const size_t last_entry = good.size() - 10 - 264;
    struct Case {
        const char* what;
        // The number of bytes kept. last_entry + 262 leaves two of the four size bytes, last_entry
        // + 100 ends inside the path field, and one byte less than the whole leaves 9 of the 10
        // data bytes.
        size_t cut;
        const char* in_message;
    } cases[] = {
        {"data cut short", good.size() - 1, "entry 2 data size"},
        {"size field cut", last_entry + 262, "entry 2 data size"},
        {"path field cut", last_entry + 100, "entry 2 path field"},
    };
    for (const Case& k : cases) {
        auto bytes = good;
        bytes.resize(k.cut);
        auto before = snapshot(install);
        RunResult r = run_package(bytes, install.string());
        EXPECT_EQ(r.outcome, UpdateOutcome::Failed) << k.what;
        ASSERT_EQ(r.messages.size(), 1u) << k.what;
        // The name update.exe is the one run_package gives its memory source. A damaged header
        // would give a text starting with "header: " instead, so this also shows that the header
        // was read and the entry list failed.
        EXPECT_EQ(r.messages[0].text.rfind(std::string(text::kReadFailed) + "\nupdate.exe: ", 0), 0u) << k.what;
        EXPECT_NE(r.messages[0].text.find(k.in_message), std::string::npos) << k.what << ": " << r.messages[0].text;
        EXPECT_EQ(snapshot(install), before) << k.what;
    }
    // A data size beyond the end of the file.
    auto bytes = good;
    // Offset 260 + 3 is the last of the four size bytes. Setting it makes the stored size larger
    // than the 10 bytes that follow, while the file itself keeps its full length.
    bytes[last_entry + 260 + 3] = 0x40;
    auto before = snapshot(install);
    RunResult r = run_package(bytes, install.string());
    EXPECT_EQ(r.outcome, UpdateOutcome::Failed);
    EXPECT_EQ(snapshot(install), before);
}

}  // namespace
}  // namespace q::test
