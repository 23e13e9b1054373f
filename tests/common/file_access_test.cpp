/*
 * Checks ranged reads and writes, file sizes and whole-file writes on real files in a temporary
 * folder, down to the exact error messages. The range cases share one file and run in order, so
 * each write that fits changes what the later ones find. The content at the end therefore depends
 * on all of them.
 */
#include "common/file_access.h"

#include <gtest/gtest.h>

#include <string>

#include "common/temp_dir.h"
#include "support/run_program.h"

namespace q {
namespace {

using test::TempDir;

// Ranged reads and writes stay inside the file: a save file is never grown or
// read past its end, and the case of the name may differ as on a Windows disc.
TEST(FileAccess, RangesStayInsideTheFile) {
    TempDir dir;
    dir.write("SAV/QUELON34.SAV", "0123456789");
    const std::string path = dir / "sav/quelon34.sav";
    // The last offset is there for the overflow: ~0 + 2 wraps round to 1, which a plain test of
    // offset + size against 10 would accept.
    struct Case {
        uint64_t offset;
        size_t size;
        bool fits;
    } cases[] = {{0, 10, true}, {6, 4, true}, {10, 0, true}, {7, 4, false}, {11, 0, false}, {~0ull, 2, false}};
    for (const Case& c : cases) {
        uint8_t buf[16] = {};
        EXPECT_EQ(bool(read_game_file_at(path, c.offset, buf, c.size)), c.fits) << c.offset << "+" << c.size;
        EXPECT_EQ(write_game_file_at(path, c.offset, reinterpret_cast<const uint8_t*>("abcdefghij"), c.size), c.fits)
            << c.offset << "+" << c.size;
    }
    // The first write leaves "abcdefghij", the second puts "abcd" at byte 6; the refused ones must
    // not have changed a byte.
    EXPECT_EQ(test::read_text(dir / "SAV/QUELON34.SAV"), "abcdefabcd");
    EXPECT_EQ(game_file_size(path), 10u);
    uint8_t b[2];
    EXPECT_EQ(read_game_file_at(dir / "SAV/none.sav", 0, b, 0).message(),
              dir / "SAV/none.sav" + ": cannot be read: is missing");
    EXPECT_EQ(read_game_file_at(path, 7, b, 4).message(), path + ": cannot be read: it holds 10 bytes, too few for 4 at byte 7");
    EXPECT_FALSE(write_game_file_at(dir / "SAV", 0, b, 0)) << "a folder is no file";
    EXPECT_FALSE(game_file_size(dir / "SAV").has_value());
}

TEST(FileAccess, WholeFileWritesReplaceAndNameThePathOnFailure) {
    TempDir dir;
    // Longer than the new text, so that a write without truncation would leave a tail to see.
    dir.write("d.json", "old and longer");
    ASSERT_TRUE(write_whole_file(dir / "d.json", "new"));
    EXPECT_EQ(test::read_text(dir / "d.json"), "new");
    Status s = write_whole_file(dir / "missing/d.json", "x");
    EXPECT_EQ(s.message(), dir / "missing/d.json" + ": cannot write");
}

}  // namespace
}  // namespace q
