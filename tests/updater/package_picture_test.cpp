// The picture area the window shows: bottom-up rows turned top-down, the top-left
// 320 x 240 of larger or smaller bitmaps, and damaged blocks that must not be read
// past their end.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/byte_reader.h"
#include "tools/package_picture.h"
#include "updater/package_picture.h"
#include "updater_fixture.h"

namespace q::test {
namespace {

constexpr uint32_t kBack = 0xFF102030;

uint32_t px(int x, int y) {
    return 0xFF000000u | ((uint32_t(x) & 0xFF) << 16) | ((uint32_t(y) & 0xFF) << 8) | (uint32_t(x ^ y) & 0xFF);
}

// A bitmap block written by hand: `bits` 24 or 32, the given height sign, pixel
// (x, y from the top) = px(x, y).
std::vector<uint8_t> hand_block(int w, int h, int bits, bool top_down) {
    std::vector<uint8_t> b;
    ByteWriter wr(b);
    wr.u32le(40);
    wr.u32le(uint32_t(w));
    wr.u32le(uint32_t(top_down ? -h : h));
    wr.u8(1), wr.u8(0), wr.u8(uint8_t(bits)), wr.u8(0);
    for (int i = 0; i < 6; ++i) wr.u32le(0);
    const int stride = (w * bits + 31) / 32 * 4;
    for (int stored = 0; stored < h; ++stored) {
        int y = top_down ? stored : h - 1 - stored;
        for (int x = 0; x < w; ++x) {
            uint32_t v = px(x, y);
            wr.u8(uint8_t(v)), wr.u8(uint8_t(v >> 8)), wr.u8(uint8_t(v >> 16));
            if (bits == 32) wr.u8(0);
        }
        for (int pad = w * bits / 8; pad < stride; ++pad) wr.u8(0xEE);
    }
    return b;
}

TEST(PackagePicture, BuilderStoresRowsBottomUpAndTheWindowShowsThemTopDown) {
    std::vector<uint8_t> block = test_picture_block();
    ASSERT_EQ(block.size(), 40u + 320 * 3 * 240);
    // The first stored row is the picture's bottom row (y = 239).
    EXPECT_EQ(block[40 + 0], uint8_t(0 ^ 239));  // blue
    EXPECT_EQ(block[40 + 1], 239);              // green
    EXPECT_EQ(block[40 + 2], 0);                // red
    std::vector<uint32_t> area;
    Status shown = picture_area(block, kBack, area);
    ASSERT_TRUE(shown) << shown.message();
    for (int y : {0, 1, 120, 239})
        for (int x : {0, 1, 255, 256, 319}) EXPECT_EQ(area[size_t(y) * 320 + x], px(x, y)) << x << "," << y;
}

TEST(PackagePicture, ShowsTheTopLeftOfOtherSizesAndLayouts) {
    struct Case {
        int w, h, bits;
        bool top_down;
    } cases[] = {{5, 3, 24, false}, {5, 3, 24, true}, {7, 2, 32, false}, {400, 300, 24, false}};
    for (const Case& k : cases) {
        std::vector<uint32_t> area;
            Status shown = picture_area(hand_block(k.w, k.h, k.bits, k.top_down), kBack, area);
        ASSERT_TRUE(shown) << shown.message();
        for (int y = 0; y < 240; y += 1)
            for (int x = 0; x < 320; x += (x < 8 ? 1 : 53)) {
                uint32_t want = (x < k.w && y < k.h) ? px(x, y) : kBack;
                ASSERT_EQ(area[size_t(y) * 320 + x], want) << k.w << "x" << k.h << "/" << k.bits << " at " << x << "," << y;
            }
    }
}

TEST(PackagePicture, TruncatedRowsStopAtTheEndOfTheBlock) {
    auto block = hand_block(320, 240, 24, false);
    block.resize(40 + 960 * 10 + 5);  // ten whole stored rows (the bottom ten) and one pixel and a bit
    std::vector<uint32_t> area;
    ASSERT_TRUE(picture_area(block, kBack, area));
    EXPECT_EQ(area[0], kBack);                         // top row: not in the block
    EXPECT_EQ(area[size_t(239) * 320 + 319], px(319, 239));  // bottom row: present
    EXPECT_EQ(area[size_t(229) * 320 + 0], px(0, 229));      // eleventh stored row: first pixel only
    EXPECT_EQ(area[size_t(229) * 320 + 1], kBack);
}

TEST(PackagePicture, BlocksWithoutAUsableBitmapShowTheBackground) {
    auto with = [](size_t at, uint32_t v) {
        auto b = hand_block(4, 4, 24, false);
        for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
        return b;
    };
    auto eight_bit = hand_block(4, 4, 24, false);
    eight_bit[14] = 8;
    struct Case {
        const char* what;
        std::vector<uint8_t> block;
        const char* problem;
    } cases[] = {
        {"empty", {}, "empty"},
        {"short header", std::vector<uint8_t>(12, 0), "too short"},
        {"8-bit", eight_bit, "8-bit"},
        {"compressed", with(16, 1), "compressed"},
        {"zero width", with(4, 0), "not usable"},
        {"huge height", with(8, 0x40000000), "not usable"},
        {"pixel start past the block", with(0, 0xFFFFFFF0), ""},
    };
    for (const Case& k : cases) {
        std::vector<uint32_t> area;
        Status shown = picture_area(k.block, kBack, area);
        const bool ok = shown.ok();
        const std::string& problem = shown.message();
        ASSERT_EQ(area.size(), 320u * 240) << k.what;
        for (uint32_t v : area) ASSERT_EQ(v, kBack) << k.what;
        if (*k.problem) {
            EXPECT_FALSE(ok) << k.what;
            EXPECT_NE(problem.find(k.problem), std::string::npos) << k.what << ": " << problem;
        }
    }
}

}  // namespace
}  // namespace q::test

namespace q::test {
namespace {

// A 54-byte BMP claiming 16384 x 16384: refused from its size before a
// picture of a gigabyte is made. The reader runs in a child process held to
// 256 MB of address space (not under the sanitizers, which reserve more).
TEST(PackagePictureFile, ABmpClaimingMoreThanItHoldsIsRefusedBeforeAnything) {
    TempDir dir;
    std::vector<uint8_t> bmp(54, 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bmp[at + size_t(i)] = uint8_t(v >> (8 * i));
    };
    bmp[0] = 'B', bmp[1] = 'M';
    put32(2, 54), put32(10, 54), put32(14, 40), put32(18, 16384), put32(22, 16384);
    bmp[26] = 1, bmp[28] = 24;
    const std::string path = (dir.path() / "huge.bmp").string();
    write_bytes(path, bmp);
    Result<tool::RgbaPicture> read = tool::read_bmp_rgba(path);
    ASSERT_FALSE(read);
    EXPECT_NE(read.message().find("huge.bmp: the pixel rows run past the end of the file (16384 x 16384 claimed in 54"),
              std::string::npos)
        << read.message();
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        rlimit limit{256u << 20, 256u << 20};
        setrlimit(RLIMIT_AS, &limit);
        _exit(tool::read_bmp_rgba(path) ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the reader ran out of memory first";
#endif
}

}  // namespace
}  // namespace q::test
