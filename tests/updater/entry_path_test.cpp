// Entry paths from the package: which are refused, how the rest map to native
// relative paths, and how backup names are formed.
#include <gtest/gtest.h>

#include "updater/entry_path.h"

namespace q::test {
namespace {

TEST(EntryPath, MapsOrRefusesPaths) {
    struct Case {
        std::string sjis;
        PathRefusal refusal;
        std::string native;
    } cases[] = {
        {"0\\QUELON34.EXE", PathRefusal::None, "0/QUELON34.EXE"},
        {"2/TXT\\SEEN0003.TXT", PathRefusal::None, "2/TXT/SEEN0003.TXT"},
        {"0\\\\TXT\\\\A.TXT\\", PathRefusal::None, "0/TXT/A.TXT"},
        {".\\0\\.\\A", PathRefusal::None, "0/A"},
        {"...\\A", PathRefusal::None, ".../A"},
        // 表 is 0x95 0x5C: its second byte is not a separator.
        {"0\\\x95\x5C.TXT", PathRefusal::None, "0/表.TXT"},
        {"", PathRefusal::Empty, ""},
        {".\\.", PathRefusal::Empty, ""},
        {"\\Windows\\win.ini", PathRefusal::Absolute, ""},
        {"/etc/passwd", PathRefusal::Absolute, ""},
        {"\\\\server\\share\\x", PathRefusal::Absolute, ""},
        {"C:\\AUTOEXEC.BAT", PathRefusal::DriveLetter, ""},
        {"C:AUTOEXEC.BAT", PathRefusal::DriveLetter, ""},
        {"0\\A.EXE:stream", PathRefusal::DriveLetter, ""},
        {"..\\outside.txt", PathRefusal::ParentComponent, ""},
        {"0\\..\\..\\outside.txt", PathRefusal::ParentComponent, ""},
        {"0/../1/A", PathRefusal::ParentComponent, ""},
        {"0\\..", PathRefusal::ParentComponent, ""},
    };
    for (const Case& k : cases) {
        std::string native = "junk";
        EXPECT_EQ(parse_entry_path(k.sjis, native), k.refusal) << k.sjis;
        if (k.refusal == PathRefusal::None) {
            EXPECT_EQ(native, k.native) << k.sjis;
        }
    }
}

TEST(EntryPath, BackupReplacesTheLastThreeCharactersOfTheFullPath) {
    struct Case {
        const char* target;
        const char* backup;
    } cases[] = {
        {"/g/0/QUELON34.EXE", "/g/0/QUELON34.BAK"},
        {"/g/2/TXT/SEEN0003.TXT", "/g/2/TXT/SEEN0003.BAK"},
        {"/g/0/README", "/g/0/REABAK"},
        {"/g/0/ab", "/g/0BAK"},            // fewer than three characters after the separator
        {"/g/0/表.あい", "/g/0/表BAK"},     // characters, not bytes
        {"/g/0/OLD.BAK", "/g/0/OLD.BAK.BAK"},  // never its own backup
        {"ab", "BAK"},
    };
    for (const Case& k : cases) EXPECT_EQ(backup_name(k.target), k.backup) << k.target;
}

}  // namespace
}  // namespace q::test
