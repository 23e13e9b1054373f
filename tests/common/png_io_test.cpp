/*
 * Writes small RGBA images to a TempDir and reads them back, then checks that damaged, missing or
 * empty input fails with a message that names the path.
 */
#include "common/png_io.h"

#include <gtest/gtest.h>

#include "common/temp_dir.h"

namespace q {
namespace {

using test::TempDir;

TEST(PngIo, RoundTripKeepsEveryPixelAndRowOrder) {
    TempDir dir;
    const int w = 3, h = 2;
    std::vector<uint8_t> pixels;
    for (int i = 0; i < w * h; ++i) {
        uint8_t v = uint8_t(i * 40);
        // Each pixel differs, so swapped rows or channels would show. Pixel 5 is 200, 55, 5 with
        // alpha 0, which also proves that colour under full transparency is kept.
        pixels.insert(pixels.end(), {v, uint8_t(255 - v), uint8_t(i), uint8_t(i == 5 ? 0 : 255)});
    }
    Status status;
    ASSERT_TRUE((status = write_png_rgba(dir / "a.png", w, h, pixels.data()))) << status.message();
    int rw = 0, rh = 0;
    std::vector<uint8_t> back;
    ASSERT_TRUE((status = read_png_rgba(dir / "a.png", rw, rh, back))) << status.message();
    EXPECT_EQ(rw, w);
    EXPECT_EQ(rh, h);
    EXPECT_EQ(back, pixels);
}

TEST(PngIo, BadFilesAreErrorsNamingThePath) {
    TempDir dir;
    std::vector<uint8_t> png;
    const uint8_t pixel[4] = {1, 2, 3, 255};
    ASSERT_TRUE(encode_png_rgba(1, 1, pixel, png));
    // Half of a valid file still has the PNG signature, so this failure comes later than the one
    // for text.png.
    dir.write("truncated.png", std::string(png.begin(), png.begin() + long(png.size() / 2)));
    dir.write("text.png", "not a png at all");
    for (const char* name : {"missing.png", "text.png", "truncated.png"}) {
        // Starts at -1 so that the check for 0 proves the reader resets the size on failure.
        int w = -1, h = -1;
        std::vector<uint8_t> rgba;
        Status status;
        EXPECT_FALSE((status = read_png_rgba(dir / name, w, h, rgba))) << name;
        EXPECT_EQ(status.message().rfind(dir / name, 0), 0u) << status.message();
        EXPECT_EQ(w, 0);
    }
}

TEST(PngIo, WritingRejectsAnEmptyImage) {
    TempDir dir;
    Status status;
    const uint8_t pixel[4] = {};
    EXPECT_FALSE((status = write_png_rgba(dir / "e.png", 0, 1, pixel)));
    EXPECT_NE(status.message().find("e.png"), std::string::npos);
    EXPECT_FALSE((status = write_png_rgba(dir / "no/such/folder/e.png", 1, 1, pixel)));
}

}  // namespace
}  // namespace q
