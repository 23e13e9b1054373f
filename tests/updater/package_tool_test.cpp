// qtool package: manifests with PNG and BMP pictures, their errors, and the dump.
#include <gtest/gtest.h>

#include "common/byte_reader.h"
#include "common/png_io.h"
#include "common/sjis.h"
#include "tools/commands.h"
#include "tools/package_dump.h"
#include "tools/package_manifest.h"
#include "updater/package_picture.h"
#include "updater_fixture.h"

namespace q::test {
namespace {

// RGBA, rows top-down: pixel (x, y) = (x, y, 200, 255).
std::vector<uint8_t> gradient(int w, int h) {
    std::vector<uint8_t> rgba(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The casts wrap at 256, so in a picture 320 wide column 319 gets red 63.
            uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
            p[0] = uint8_t(x), p[1] = uint8_t(y), p[2] = 200, p[3] = 255;
        }
    return rgba;
}

// A BMP file: 24-bit bottom-up, or 32-bit top-down.
std::vector<uint8_t> bmp_file(int w, int h, int bits, const std::vector<uint8_t>& rgba) {
    // BMP rows are padded to a multiple of four bytes: 3 pixels at 24 bits are 72 bits, which
    // gives 12 bytes, not 9.
    const int stride = (w * bits + 31) / 32 * 4;
    std::vector<uint8_t> f;
    ByteWriter wr(f);
    wr.u8('B'), wr.u8('M');
    // The pixels start at 54, after the 14-byte file header and the 40-byte info header.
    wr.u32le(uint32_t(54 + stride * h));
    wr.u32le(0);
    wr.u32le(54);
    wr.u32le(40);
    wr.u32le(uint32_t(w));
    // A negative height marks the rows as stored top-down; the cast keeps its two's complement
    // bits.
    wr.u32le(uint32_t(bits == 32 ? -h : h));
    wr.u8(1), wr.u8(0), wr.u8(uint8_t(bits)), wr.u8(0);
    // The first of these six fields is the compression, at byte 30, where zero means uncompressed.
    // The manifest error test patches that byte.
    for (int i = 0; i < 6; ++i) wr.u32le(0);
    for (int stored = 0; stored < h; ++stored) {
        // Maps the row's place in the file to its place in the picture: with h = 240, the first
        // stored row of a 24-bit file is y = 239.
        int y = bits == 32 ? stored : h - 1 - stored;
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
            // BMP keeps the channels as blue, green, red, the reverse of the RGBA input.
            wr.u8(p[2]), wr.u8(p[1]), wr.u8(p[0]);
            if (bits == 32) wr.u8(255);
        }
        for (int pad = w * bits / 8; pad < stride; ++pad) wr.u8(0);
    }
    return f;
}

// Gives each test a temporary tree with the manifest, picture and engine file in m/ and the
// scenario in files/. The split lets tests reach a source beside the manifest, through a relative
// path, or through a separate source folder.
class PackageTool : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        auto rgba = gradient(320, 240);
        fs::create_directories(dir.path() / "m");
        Status written = write_png_rgba((dir.path() / "m" / "pic.png").string(), 320, 240, rgba.data());
        ASSERT_TRUE(written) << written.message();
        // The sizes of these two files are checked later: 14 bytes in the dump and 1000 in the
        // entry head.
        write_file(dir.path() / "files" / "SEEN0003.TXT", "scenario three");
        write_file(dir.path() / "m" / "engine.bin", std::string(1000, 'E'));
    }

    // Each call overwrites the same update.toml, so a manifest must be loaded before the next one
    // is written.
    std::string manifest(const std::string& body) {
        fs::path p = dir.path() / "m" / "update.toml";
        write_file(p, body);
        return p.string();
    }

    static constexpr const char* kHeader =
        "title = \"『デモ』修正プログラム\"\n"
        "version = \"1.01\"\n"
        "picture = \"pic.png\"\n"
        "vendor = \"Studio Quelon\"\n"
        "product = \"QUELONDEMO\"\n"
        "not_installed_text = \"『デモ』がインストールされていません。\"\n";

    TempDir dir;
};

// Builds in memory and reads the result back with the updater's own reader. One path is written
// with backslashes and the other with slashes; both must come out with backslashes.
TEST_F(PackageTool, BuildsAPackageFromAManifest) {
    std::string m = manifest(std::string(kHeader) +
                             "[[file]]\npath = '0\\QUELON34.EXE'\nsource = \"engine.bin\"\n"
                             "[[file]]\npath = \"2/TXT/SEEN0003.TXT\"\nsource = \"../files/SEEN0003.TXT\"\n");
    Result<tool::PackageContents> c = tool::load_package_manifest(m, "");
    ASSERT_TRUE(c) << c.message();
    Result<std::vector<uint8_t>> built = tool::build_package(*c);
    ASSERT_TRUE(built) << built.message();
    const std::vector<uint8_t>& bytes = *built;

    MemoryPackageSource source(bytes.data(), bytes.size(), "update.exe");
    PackageReader reader(source);
    Result<PackageHeader> read = reader.read_header();
    ASSERT_TRUE(read) << read.message();
    const PackageHeader& h = *read;
    EXPECT_EQ(cp932_to_utf8(package_window_title(h)), "『デモ』修正プログラム  Ver.1.01");
    // The manifest leaves this text out, which must give an empty string and not an error.
    EXPECT_EQ(h.installed_text, "");
    EXPECT_EQ(h.product_key, "QUELONDEMO");
    std::vector<uint32_t> area;
    ASSERT_TRUE(picture_area(h.picture, 0, area));
    // Pixels come out as 0xAARRGGBB, so (0, 0) with blue 200 is 0xFF0000C8.
    EXPECT_EQ(area[0], 0xFF0000C8u);
    // The last pixel is (319, 239): red wraps to 0x3F, green is 0xEF. A flipped picture or swapped
    // channels would fail here.
    EXPECT_EQ(area[239 * 320 + 319], 0xFF3FEFC8u);
    EntryHead e;
    ASSERT_TRUE(reader.next_entry(e) == EntryRead::Entry);
    EXPECT_EQ(e.relative_path, "0\\QUELON34.EXE");
    EXPECT_EQ(e.data_size, 1000u);
    // The reader moves forward through the package, so an entry's data is passed over before the
    // next head is read.
    ASSERT_TRUE(reader.skip_data(e));
    ASSERT_TRUE(reader.next_entry(e) == EntryRead::Entry);
    EXPECT_EQ(e.relative_path, "2\\TXT\\SEEN0003.TXT");
    ASSERT_TRUE(reader.skip_data(e));
    EXPECT_TRUE(reader.next_entry(e) == EntryRead::End);
}

TEST_F(PackageTool, BmpPicturesGiveTheSameBlockAsPng) {
    auto rgba = gradient(320, 240);
    Result<std::vector<uint8_t>> from_png = tool::load_package_picture((dir.path() / "m" / "pic.png").string());
    ASSERT_TRUE(from_png) << from_png.message();
    // bmp_file() stores 24-bit rows bottom-up and 32-bit rows top-down, so the two depths also
    // cover both row orders.
    for (int bits : {24, 32}) {
        fs::path bmp = dir.path() / ("pic" + std::to_string(bits) + ".bmp");
        write_bytes(bmp, bmp_file(320, 240, bits, rgba));
        Result<std::vector<uint8_t>> from_bmp = tool::load_package_picture(bmp.string());
        ASSERT_TRUE(from_bmp) << bits << ": " << from_bmp.message();
        EXPECT_EQ(*from_bmp, *from_png) << bits;
    }
}

TEST_F(PackageTool, ManifestErrorsNameTheProblem) {
    auto small = gradient(32, 24);
    ASSERT_TRUE(write_png_rgba((dir.path() / "m" / "small.png").string(), 32, 24, small.data()));
    write_bytes(dir.path() / "m" / "rle.bmp", [] {
        auto f = bmp_file(4, 4, 24, gradient(4, 4));
        f[30] = 1;  // compressed
        return f;
    }());
    const std::string header = kHeader;
    // The text to replace must occur in the header: otherwise find() gives npos and replace()
    // throws. Only the first occurrence changes.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = header;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    // Each row breaks one thing in an otherwise usable manifest, and expected is a fragment of the
    // message, not the whole of it.
    struct Case {
        std::string body;
        std::string expected;
    } cases[] = {
        {replaced("title = \"『デモ』修正プログラム\"\n", ""), "the key \"title\" is missing"},
        {header + "colour = \"blue\"\n", "update.toml:7: unknown key \"colour\""},
        {replaced("\"1.01\"", "101"), "\"version\" must be a string"},
        {replaced("pic.png", "small.png"), "small.png: the picture is 32 x 24; the updater shows 320 x 240"},
        {replaced("pic.png", "rle.bmp"), "only uncompressed 24- and 32-bit BMP"},
        {replaced("pic.png", "none.png"), "none.png"},
        {replaced("1.01", std::string(260, 'v')), "version \"vvvv"},
        {replaced("1.01", "\xF0\x9F\x98\x80"), "has characters without a Shift-JIS form"},
        {header + "[[file]]\npath = '..\\evil'\nsource = \"engine.bin\"\n", "'..'"},
        {header + "[[file]]\npath = '/etc/passwd'\nsource = \"engine.bin\"\n", "absolute"},
        {header + "[[file]]\npath = 'C:\\x'\nsource = \"engine.bin\"\n", "drive letter"},
        {header + "[[file]]\npath = '0\\A'\nsource = \"missing.bin\"\n", "missing.bin: cannot be read: is missing"},
        {header + "[[file]]\npath = '0\\A'\n", "the key \"source\" is missing"},
        {header + "title = [\n", "update.toml:"},
    };
    for (const Case& k : cases) {
        std::string m = manifest(k.body);
        Result<tool::PackageContents> c = tool::load_package_manifest(m, "");
        // A fault may surface while loading or only while building. Both outcomes are folded into
        // one status, so the table need not say which step refuses; if both succeed, it stays a
        // success and the row fails.
        Status built = c ? Status() : Status(c.error());
        if (c) {
            Result<std::vector<uint8_t>> bytes = tool::build_package(*c);
            if (!bytes) built = bytes.error();
        }
        EXPECT_FALSE(built) << k.expected;
        const std::string& error = built.message();
        EXPECT_NE(error.find(k.expected), std::string::npos) << "wanted '" << k.expected << "' in: " << error;
    }
}

TEST_F(PackageTool, CommandBuildsAndDumps) {
    // The source is a bare name that exists in files/ and not beside the manifest, so the build
    // depends on --source-dir.
    std::string m = manifest(std::string(kHeader) + "[[file]]\npath = '2\\TXT\\SEEN0003.TXT'\nsource = \"SEEN0003.TXT\"\n");
    std::string out = (dir.path() / "update.exe").string();
    std::string src = (dir.path() / "files").string();
    // The arguments start at the command's name, without the program's, and the count passed below
    // must match this array.
    const char* argv[] = {"package", "build", m.c_str(), "-o", out.c_str(), "--source-dir", src.c_str()};
    ASSERT_EQ(tool::cmd_package(7, const_cast<char**>(argv)), 0);

    std::string file = read_file(out);
    std::vector<uint8_t> bytes(file.begin(), file.end());
    std::string listing;
    Status listed = tool::dump_package(bytes, "update.exe", listing);
    ASSERT_TRUE(listed) << listed.message();
    EXPECT_NE(listing.find("window title: 『デモ』修正プログラム  Ver.1.01\n"), std::string::npos) << listing;
    // The pixels take 320 * 240 * 3 = 230400 bytes, and the block is 40 bytes larger.
    EXPECT_NE(listing.find("picture: 230440 bytes, 320 x 240, 24-bit"), std::string::npos) << listing;
    EXPECT_NE(listing.find("  2\\TXT\\SEEN0003.TXT  14 bytes"), std::string::npos) << listing;
    EXPECT_NE(listing.find("1 entry\n"), std::string::npos) << listing;

    // Losing a single byte must already be noticed, and the message counts entries from 1.
    bytes.resize(bytes.size() - 1);
    Status damaged = tool::dump_package(bytes, "update.exe", listing);
    EXPECT_FALSE(damaged);
    EXPECT_NE(damaged.message().find("entry 1 data size"), std::string::npos) << damaged.message();
    EXPECT_NE(listing.find("entries:\n"), std::string::npos);  // what was read before the damage

    const char* help[] = {"package", "build", "--help"};
    EXPECT_EQ(tool::cmd_package(3, const_cast<char**>(help)), 0);
    // Leaving out -o is a usage error, status 2.
    const char* bad[] = {"package", "build", m.c_str()};
    EXPECT_EQ(tool::cmd_package(3, const_cast<char**>(bad)), 2);
}

}  // namespace
}  // namespace q::test
