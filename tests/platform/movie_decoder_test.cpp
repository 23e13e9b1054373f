// The FFmpeg movie reader on small movies made at build time, whose frames
// carry their own number in their colour (scripts/make_test_movies.sh).
#include "platform/movie/movie_decoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/run_program.h"

namespace q {
namespace {

constexpr int W = 640, H = 480;

std::string movie(const char* name) { return test::binary_dir() + "/tests/movies/" + name; }

// The number a frame's colour carries; -1 when the pixel is not one of them.
int frame_number(uint32_t pixel) {
    int r = int(pixel >> 16 & 255), g = int(pixel >> 8 & 255), b = int(pixel & 255);
    if (std::abs(b - 128) > 24) return -1;
    int low = int(std::lround((r - 16) / 32.0)), high = int(std::lround((g - 16) / 32.0));
    if (std::abs(r - (low * 32 + 16)) > 12 || std::abs(g - (high * 32 + 16)) > 12) return -1;
    return low + 8 * high;
}

// Screen pixel (x, y) of a bottom-up picture.
uint32_t at(const std::vector<uint32_t>& p, int x, int y) { return p[size_t(H - 1 - y) * W + size_t(x)]; }

struct Decoded {
    std::vector<int> numbers;   // the number each video frame shows
    std::vector<int64_t> times;
    int64_t sound_frames = 0;
};

Decoded decode_all(MovieDecoder& d) {
    Decoded out;
    std::vector<uint32_t> picture(size_t(W) * H);
    for (;;) {
        MovieDecoder::Got got = d.next();
        if (got == MovieDecoder::Got::End) break;
        if (got == MovieDecoder::Got::Audio) {
            out.sound_frames += d.audio_frames();
            continue;
        }
        d.scale_video(picture.data());
        out.numbers.push_back(frame_number(at(picture, W / 2, H / 2)));
        out.times.push_back(d.video_ms());
    }
    return out;
}

struct FormatCase {
    const char* file;
    int frames;
    double seconds;
};

class MovieFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(MovieFormats, EveryFrameInOrderOnTimeWithItsSound) {
    const FormatCase& c = GetParam();
    MovieDecoder d;
    Status s = d.open(movie(c.file));
    ASSERT_TRUE(s.ok()) << s.message();
    EXPECT_TRUE(d.has_audio());
    EXPECT_EQ(d.frame_ms(), 33);
    Decoded got = decode_all(d);
    ASSERT_EQ(int(got.numbers.size()), c.frames);
    for (int i = 0; i < c.frames; ++i) {
        EXPECT_EQ(got.numbers[size_t(i)], i % 64) << c.file << " frame " << i;
        EXPECT_NEAR(double(got.times[size_t(i)]), i * 1000.0 / 30, 1.0) << c.file << " frame " << i;
    }
    // The sound comes out at 44.1 kHz whatever its rate in the file.
    EXPECT_NEAR(double(got.sound_frames), c.seconds * kMovieAudioRate, 0.05 * kMovieAudioRate);
}

INSTANTIATE_TEST_SUITE_P(Files, MovieFormats,
                         ::testing::Values(FormatCase{"counter.mpg", 60, 2.0},
                                           FormatCase{"avi_msvideo1.avi", 30, 1.0},
                                           FormatCase{"avi_cinepak.avi", 30, 1.0}),
                         [](const auto& info) {
                             std::string n = info.param.file;
                             return n.substr(0, n.find('.'));
                         });

// Playlists, concat scripts and URL files named like movies, text and missing
// files: refused with the file's name in the message.
TEST(MovieDecoder, RefusesWhatIsNotAMovieFile) {
    for (const char* name : {"playlist.mpg", "playlist_local.mpg", "concat.mpg", "url.mpg", "text.mpg", "missing.mpg"}) {
        MovieDecoder d;
        Status s = d.open(movie(name));
        ASSERT_FALSE(s.ok()) << name;
        EXPECT_NE(s.message().find(movie(name)), std::string::npos) << s.message();
        EXPECT_FALSE(d.is_open());
        EXPECT_EQ(d.next(), MovieDecoder::Got::End);
    }
}

TEST(MovieDecoder, WideMovieIsLetterboxedInBlack) {
    MovieDecoder d;
    ASSERT_TRUE(d.open(movie("wide.mpg")).ok());
    EXPECT_FALSE(d.has_audio());
    ASSERT_EQ(d.next(), MovieDecoder::Got::Video);
    std::vector<uint32_t> picture(size_t(W) * H, 0x12345678u);
    d.scale_video(picture.data());
    // 320x80 fills 640x160 in the middle: rows 160-319.
    for (int y : {0, 159, 320, 479}) EXPECT_EQ(at(picture, W / 2, y), 0xFF000000u) << "row " << y;
    for (int y : {162, 240, 317}) {
        EXPECT_EQ(frame_number(at(picture, 2, y)), 0) << "row " << y;
        EXPECT_EQ(frame_number(at(picture, W - 3, y)), 0) << "row " << y;
    }
}

TEST(MovieDecoder, RewindStartsAgainAtTheFirstFrame) {
    MovieDecoder d;
    ASSERT_TRUE(d.open(movie("short.mpg")).ok());
    Decoded first = decode_all(d);
    ASSERT_TRUE(d.rewind());
    Decoded again = decode_all(d);
    EXPECT_EQ(first.numbers.size(), 15u);
    EXPECT_EQ(again.numbers, first.numbers);
    EXPECT_EQ(again.times, first.times);
}

}  // namespace
}  // namespace q
