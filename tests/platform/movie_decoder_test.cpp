// The FFmpeg movie reader on small movies made at build time, whose frames
// carry their own number in their colour (scripts/make_test_movies.sh).
#include "platform/movie/movie_decoder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <future>
#include <vector>

#include "common/temp_dir.h"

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

// A named pipe in the movie folder: refused at once (FFmpeg's file reader
// would wait for a writer, holding the window black until killed).
TEST(MovieDecoder, APipeNamedLikeAMovieIsRefusedWithoutWaiting) {
    test::TempDir dir;
    const std::string fifo = dir / "OP.mpg";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::future<Status> opened = std::async(std::launch::async, [&] {
        MovieDecoder d;
        return d.open(fifo);
    });
    if (opened.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);  // sets the open free
        if (fd >= 0) ::close(fd);
        opened.wait();
        FAIL() << "the open waited on the pipe";
    }
    Status s = opened.get();
    EXPECT_FALSE(s);
    EXPECT_NE(s.message().find("OP.mpg: is not a regular file"), std::string::npos) << s.message();
}

// Files claiming pictures or sound beyond what a movie may have: refused at
// open, with the file and the problem in the message, before FFmpeg allocates
// what they claim (the 16000x16000 header alone would cost 768 MB a picture,
// the 134 MHz sound half a gigabyte in the resampler, the 2 GHz one 2.6 GB).
struct BoundCase {
    const char* file;
    const char* problem;
};

class MovieBounds : public ::testing::TestWithParam<BoundCase> {};

TEST_P(MovieBounds, RefusedAtOpenNamingFileAndProblem) {
    const BoundCase& c = GetParam();
    for (MovieDecoder::Streams streams : {MovieDecoder::Streams::Both, MovieDecoder::Streams::SoundOnly}) {
        MovieDecoder d;
        Status s = d.open(movie(c.file), streams);
        ASSERT_FALSE(s.ok()) << c.file;
        EXPECT_NE(s.message().find(movie(c.file)), std::string::npos) << s.message();
        EXPECT_NE(s.message().find(c.problem), std::string::npos) << s.message();
        EXPECT_FALSE(d.is_open());
        EXPECT_EQ(d.next(), MovieDecoder::Got::End);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, MovieBounds,
    ::testing::Values(BoundCase{"huge_picture.avi", "its pictures are 16000x16000, more than the 4096x4096"},
                      BoundCase{"too_wide.avi", "its pictures are 4100x16"},
                      BoundCase{"many_pixels.avi", "its pictures are 4096x2164"},
                      BoundCase{"sound_rate_high.avi", "its sound's rate of 134228753 Hz is outside 4000-384000 Hz"},
                      BoundCase{"sound_rate_huge.avi", "its sound's rate of 2000000000 Hz"},
                      BoundCase{"sound_rate_low.avi", "its sound's rate of 1 Hz"},
                      BoundCase{"sound_channels.avi", "its sound has 64 channels, more than the 8"},
                      BoundCase{"many_streams.mkv", "it has 66 streams, more than the 64"}),
    [](const auto& info) {
        std::string n = info.param.file;
        return n.substr(0, n.find('.'));
    });

// The widest picture a movie may have plays, letterboxed to one row band.
TEST(MovieDecoder, WidestPictureWithinTheBoundsPlays) {
    MovieDecoder d;
    Status s = d.open(movie("widest.avi"));
    ASSERT_TRUE(s.ok()) << s.message();
    ASSERT_EQ(d.next(), MovieDecoder::Got::Video);
    std::vector<uint32_t> picture(size_t(W) * H, 0x12345678u);
    d.scale_video(picture.data());
    EXPECT_EQ(at(picture, W / 2, H / 2), 0xFF000000u);
}

// Two seconds of sound in one packet come out in bounded pieces, whole and in
// order: each piece's time follows the one before it.
TEST(MovieDecoder, LongPacketOfSoundComesOutInBoundedPieces) {
    MovieDecoder d;
    Status s = d.open(movie("long_sound_packet.mkv"), MovieDecoder::Streams::SoundOnly);
    ASSERT_TRUE(s.ok()) << s.message();
    int64_t frames = 0;
    int pieces = 0;
    for (MovieDecoder::Got got = d.next(); got != MovieDecoder::Got::End; got = d.next()) {
        ASSERT_EQ(got, MovieDecoder::Got::Audio);
        ASSERT_LE(d.audio_frames(), kMoviePieceFrames);
        EXPECT_NEAR(double(d.audio_ms()), frames * 1000.0 / kMovieAudioRate, 1.0) << "piece " << pieces;
        frames += d.audio_frames();
        ++pieces;
    }
    EXPECT_GE(pieces, 6);
    EXPECT_NEAR(double(frames), 2.0 * kMovieAudioRate, 0.01 * kMovieAudioRate);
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
