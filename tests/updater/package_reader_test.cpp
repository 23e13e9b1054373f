// Reading the package: header fields, entries in order, and every way a field can
// fail to fit in the file.
#include <gtest/gtest.h>

#include <cstring>

#include "common/sjis.h"
#include "updater/package_layout.h"
#include "updater/package_reader.h"
#include "updater_fixture.h"

namespace q::test {
namespace {

constexpr size_t kStart = 61440;

struct Read {
    bool header_ok = false;
    std::string error;
    PackageHeader header;
    std::vector<EntryHead> entries;
    std::vector<std::string> data;
};

Read read_all(const std::vector<uint8_t>& bytes) {
    Read r;
    MemoryPackageSource source(bytes.data(), bytes.size(), "update.exe");
    PackageReader reader(source);
    Result<PackageHeader> header = reader.read_header();
    r.header_ok = header.ok();
    if (!r.header_ok) {
        r.error = header.message();
        return r;
    }
    r.header = std::move(*header);
    for (;;) {
        EntryHead e;
        Result<EntryRead> status = reader.next_entry(e);
        if (!status) r.error = status.message();
        if (status != EntryRead::Entry) return r;
        std::string data(e.data_size, '\0');
        if (Status read = reader.read_data(e, reinterpret_cast<uint8_t*>(data.data())); !read) {
            r.error = read.message();
            return r;
        }
        r.entries.push_back(e);
        r.data.push_back(data);
    }
}

TEST(PackageReader, ReadsTheHeaderFieldsAndEntriesInOrder) {
    auto c = test_contents({file_entry("0\\QUELON34.EXE", "engine"), file_entry("2/TXT/SEEN0003.TXT", ""),
                            file_entry("2\\TXT\\SEEN0100.TXT", "scenario")});
    c.version = "1.02";
    Read r = read_all(build(c));
    ASSERT_TRUE(r.header_ok) << r.error;
    EXPECT_EQ(cp932_to_utf8(r.header.title), c.title);
    EXPECT_EQ(r.header.version, "1.02");
    EXPECT_EQ(r.header.picture, c.picture);
    EXPECT_EQ(r.header.vendor_key, "Studio Quelon");
    EXPECT_EQ(r.header.product_key, "TESTGAME");
    EXPECT_EQ(cp932_to_utf8(r.header.installed_text), c.installed_text);
    EXPECT_EQ(cp932_to_utf8(r.header.not_installed_text), c.not_installed_text);
    EXPECT_EQ(r.error, "");
    ASSERT_EQ(r.entries.size(), 3u);
    EXPECT_EQ(r.entries[0].relative_path, "0\\QUELON34.EXE");
    EXPECT_EQ(r.entries[1].relative_path, "2\\TXT\\SEEN0003.TXT");  // slashes stored as backslashes
    EXPECT_EQ(r.data, (std::vector<std::string>{"engine", "", "scenario"}));
    // The first entry starts right after the not-installed text.
    EXPECT_EQ(r.entries[0].offset, kStart + 1564 + c.picture.size());
}

TEST(PackageReader, WindowTitleAddsTheVersionAfterTwoBlanks) {
    struct Case {
        const char* title;
        const char* version;
        const char* window;
    } cases[] = {
        {"Patch", "", "Patch"},
        {"Patch", "1.01", "Patch  Ver.1.01"},
        {"", "2", "  Ver.2"},
    };
    for (const Case& k : cases) {
        PackageHeader h;
        h.title = k.title;
        h.version = k.version;
        EXPECT_EQ(package_window_title(h), k.window) << k.title << "/" << k.version;
    }
}

TEST(PackageReader, BytesAfterTheTerminatorOfATextFieldAreIgnored) {
    auto bytes = build(test_contents());
    const size_t version = kStart + 260;
    std::memset(&bytes[version + 1], 'x', 259);  // version "" followed by stray bytes
    bytes[kStart + 3] = 0;                        // title cut after three bytes
    std::memset(&bytes[kStart + 4], 0x81, 256);
    Read r = read_all(bytes);
    ASSERT_TRUE(r.header_ok) << r.error;
    EXPECT_EQ(r.header.version, "");
    EXPECT_EQ(r.header.title.size(), 3u);
}

TEST(PackageReader, FieldsThatDoNotFitNameTheFieldAndOffset) {
    auto good = build(test_contents({file_entry("0\\A.TXT", "0123456789")}));
    const size_t picture = test_picture_block().size();
    const size_t entry = kStart + 1564 + picture;
    struct Case {
        const char* what;
        size_t cut;                 // the file is cut to this size (0: not cut)
        size_t poke_at;             // a 32-bit value is written here (0: none)
        uint32_t poke;
        const char* expected;       // part of the error
    } cases[] = {
        {"no package at all", 1000, 0, 0, "holds no package"},
        {"title cut", kStart + 100, 0, 0, "title field at offset 61440 needs 260 bytes"},
        {"picture size cut", kStart + 522, 0, 0, "picture size at offset 61960"},
        {"picture larger than the file", 0, kStart + 520, 0x7FFFFFFF, "picture size at offset 61960 is 2147483647"},
        {"picture cut", kStart + 524 + 100, 0, 0, "picture size at offset 61960 is"},
        {"vendor key cut", kStart + 524 + picture + 10, 0, 0, "vendor key field"},
        {"not-installed text cut", entry - 1, 0, 0, "not-installed text field"},
        {"entry path cut", entry + 259, 0, 0, "entry 1 path field at offset"},
        {"entry size cut", entry + 262, 0, 0, "entry 1 data size"},
        {"entry data larger than the file", 0, entry + 260, 11, "entry 1 data size at offset"},
        {"entry data cut", entry + 264 + 5, 0, 0, "(0\\A.TXT) is 10 bytes but the file ends after 5"},
    };
    for (const Case& k : cases) {
        auto bytes = good;
        if (k.cut) bytes.resize(k.cut);
        if (k.poke_at) {
            for (int i = 0; i < 4; ++i) bytes[k.poke_at + i] = uint8_t(k.poke >> (8 * i));
        }
        Read r = read_all(bytes);
        EXPECT_NE(r.error.find(k.expected), std::string::npos) << k.what << ": " << r.error;
        EXPECT_EQ(r.error.rfind("update.exe: ", 0), 0u) << k.what << ": " << r.error;
        EXPECT_TRUE(r.entries.empty()) << k.what;
    }
}

TEST(PackageReader, TextFieldWithoutTerminatorIsAnError) {
    auto bytes = build(test_contents({file_entry("0\\A.TXT", "x")}));
    const size_t product = kStart + 524 + test_picture_block().size() + 260;
    std::memset(&bytes[product], 'P', 260);
    Read r = read_all(bytes);
    EXPECT_FALSE(r.header_ok);
    EXPECT_NE(r.error.find("product key field at offset " + std::to_string(product) + " has no terminating NUL"),
              std::string::npos)
        << r.error;
}

TEST(PackageReader, PackageWithoutEntriesEndsAtOnce) {
    Read r = read_all(build(test_contents()));
    ASSERT_TRUE(r.header_ok) << r.error;
    EXPECT_TRUE(r.entries.empty());
    EXPECT_EQ(r.error, "");
}

TEST(PackageReader, FileSourceReadsTheSameAsMemory) {
    TempDir dir;
    auto bytes = build(test_contents({file_entry("0\\A.TXT", "abc"), file_entry("0\\B.TXT", "de")}));
    write_bytes(dir.path() / "update.exe", bytes);
    FilePackageSource source;
    ASSERT_TRUE(source.open((dir.path() / "update.exe").string(), "update.exe"));
    PackageReader reader(source);
    Result<PackageHeader> h = reader.read_header();
    ASSERT_TRUE(h) << h.message();
    EntryHead e;
    ASSERT_TRUE(reader.next_entry(e) == EntryRead::Entry);
    ASSERT_TRUE(reader.skip_data(e));
    ASSERT_TRUE(reader.next_entry(e) == EntryRead::Entry);
    uint8_t data[2];
    ASSERT_TRUE(reader.read_data(e, data));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), 2), "de");
    EXPECT_TRUE(reader.next_entry(e) == EntryRead::End);
    // Back to the first entry for a second pass.
    ASSERT_TRUE(reader.rewind_to_entries());
    ASSERT_TRUE(reader.next_entry(e) == EntryRead::Entry);
    EXPECT_EQ(e.relative_path, "0\\A.TXT");
}

}  // namespace
}  // namespace q::test
