/*
 * Checks PNG reading and writing through real files in a temporary folder. One test writes an RGBA
 * image and reads it back byte for byte; another builds 16-bit files directly with libpng, so the
 * reader meets input in a format the 8-bit writer is not asked for here. The remaining tests cover
 * failures, where the message has to name the path. Each result is stored in a Status inside the
 * assertion, so its message can be printed when the check fails.
 */
#include "common/png_io.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>

#include "common/temp_dir.h"

namespace q {
namespace {

using test::TempDir;

TEST(PngIo, RoundTripKeepsEveryPixelAndRowOrder) {
    TempDir dir;
    const int w = 3, h = 2;
    std::vector<uint8_t> pixels;
    for (int i = 0; i < w * h; ++i) {
        // The six pixels all differ, so swapped rows or channels show up. Pixel 4, for example, is
        // 160,95,4,255. Pixel 5 is 200,55,5 with alpha 0: its colour must survive although it is
        // fully transparent.
        uint8_t v = uint8_t(i * 40);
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

// A 16-bit file as image tools write it after stripping its metadata: no
// gamma or colour-space chunk, each sample's high byte first.
bool write_16bit_png(const std::string& path, int channels, const uint16_t* samples, int w, int h) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, uint32_t(w), uint32_t(h), 16, channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<uint8_t> row(size_t(w) * size_t(channels) * 2);
    for (int y = 0; y < h; ++y) {
        for (size_t i = 0; i < size_t(w) * size_t(channels); ++i) {
            const uint16_t v = samples[size_t(y) * size_t(w) * size_t(channels) + i];
            // PNG stores 16-bit samples with the high byte first, whatever the machine's order:
            // 0x1234 goes out as 0x12, 0x34. A row of 2 RGB pixels therefore takes 2 * 3 * 2 = 12
            // bytes.
            row[2 * i] = uint8_t(v >> 8), row[2 * i + 1] = uint8_t(v);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0;
}

// Such files hold sRGB values like 8-bit ones; read as linear light they came
// out several times brighter (a dark blue 16,32,64 became 75,91,131).
TEST(PngIo, SixteenBitFilesWithoutGammaKeepTheirValues) {
    TempDir dir;
    struct Case {
        const char* name;
        int channels;
    };
    for (const Case& c : {Case{"rgb16.png", 3}, Case{"rgba16.png", 4}}) {
        std::vector<uint16_t> samples;
        for (int i = 0; i < 4; ++i) {
            // Both bytes of a sample are equal, so dropping the low byte and scaling by 1/257 give
            // the same result: 0x1010 is 4112, and 4112 / 257 = 16.
            samples.insert(samples.end(), {0x1010, 0x2020, 0x4040});
            if (c.channels == 4) samples.push_back(0xFFFF);
        }
        ASSERT_TRUE(write_16bit_png(dir / c.name, c.channels, samples.data(), 2, 2)) << c.name;
        int w = 0, h = 0;
        std::vector<uint8_t> rgba;
        Status status;
        ASSERT_TRUE((status = read_png_rgba(dir / c.name, w, h, rgba))) << status.message();
        ASSERT_EQ(rgba.size(), 16u) << c.name;
        for (int p = 0; p < 4; ++p) {
            EXPECT_EQ(rgba[size_t(p) * 4], 16) << c.name << " pixel " << p;
            EXPECT_EQ(rgba[size_t(p) * 4 + 1], 32) << c.name << " pixel " << p;
            EXPECT_EQ(rgba[size_t(p) * 4 + 2], 64) << c.name << " pixel " << p;
            EXPECT_EQ(rgba[size_t(p) * 4 + 3], 255) << c.name << " pixel " << p;
        }
    }
}

TEST(PngIo, BadFilesAreErrorsNamingThePath) {
    TempDir dir;
    std::vector<uint8_t> png;
    const uint8_t pixel[4] = {1, 2, 3, 255};
    ASSERT_TRUE(encode_png_rgba(1, 1, pixel, png));
    // Half of a valid file still begins with the PNG signature, so this case fails later in the
    // reading than the text file does.
    dir.write("truncated.png", std::string(png.begin(), png.begin() + long(png.size() / 2)));
    dir.write("text.png", "not a png at all");
    for (const char* name : {"missing.png", "text.png", "truncated.png"}) {
        // Starting from -1 lets the check for 0 below prove that a failed read resets the width.
        int w = -1, h = -1;
        std::vector<uint8_t> rgba;
        Status status;
        EXPECT_FALSE((status = read_png_rgba(dir / name, w, h, rgba))) << name;
        // rfind with position 0 matches only at the start, so the message must begin with the
        // path.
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
