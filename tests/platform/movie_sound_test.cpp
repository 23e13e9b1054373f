// A movie's sound buffer on the software mixer: what is written plays at its
// place on the timeline and at the volume set; a writer that falls behind
// leaves silence, never the ring's old sound; the ring is never overwritten
// ahead of the play position. And the windowed player with its sound on the
// mixer, in real time.
#include "platform/movie/movie_sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/audio_mixer.h"
#include "platform/headless/headless_window.h"
#include "platform/headless/virtual_clock.h"
#include "platform/sdl/sdl_movie_player.h"
#include "support/run_program.h"

namespace q {
namespace {

constexpr uint32_t kRate = 44100;

// `frames` stereo frames whose left sample counts up from `first` (mod 30000)
// and whose right sample is its negative: each frame tells where it came from.
std::vector<int16_t> numbered(uint32_t first, uint32_t frames) {
    std::vector<int16_t> s(size_t(frames) * 2);
    for (uint32_t i = 0; i < frames; ++i) {
        int16_t v = int16_t(1 + (first + i) % 30000);
        s[2 * i] = v;
        s[2 * i + 1] = int16_t(-v);
    }
    return s;
}

std::vector<int16_t> mix(AudioMixer& m, uint32_t frames) {
    std::vector<int16_t> out(size_t(frames) * 2);
    m.mix(out.data(), frames);
    return out;
}

TEST(MovieSound, PlaysWhatIsWrittenAtItsPlace) {
    AudioMixer mixer(kRate);
    MovieSound sound;
    ASSERT_TRUE(sound.open(&mixer, 0));
    sound.start();
    sound.place_next(100);  // 100 frames of silence first
    std::vector<int16_t> a = numbered(0, 1000);
    ASSERT_EQ(sound.write(a.data(), 1000), 1000u);
    std::vector<int16_t> out = mix(mixer, 1200);
    for (uint32_t i = 0; i < 1200; ++i) {
        int16_t want = i < 100 || i >= 1100 ? 0 : int16_t(1 + (i - 100));
        ASSERT_EQ(out[2 * i], want) << "frame " << i;
        ASSERT_EQ(out[2 * i + 1], int16_t(-want)) << "frame " << i;
    }
    EXPECT_EQ(sound.played(), 1200u);
    EXPECT_EQ(sound.written(), 1100u);
}

TEST(MovieSound, VolumeScalesTheSound) {
    struct Case {
        int32_t attenuation;
        double gain;
    };
    for (Case c : {Case{0, 1.0}, Case{-602, 0.5}, Case{-1204, 0.25}, Case{kSilentAttenuation, 0.0}}) {
        AudioMixer mixer(kRate);
        MovieSound sound;
        ASSERT_TRUE(sound.open(&mixer, 0));
        sound.start();
        sound.set_volume(c.attenuation);
        std::vector<int16_t> a(2000, 20000);
        sound.write(a.data(), 1000);
        std::vector<int16_t> out = mix(mixer, 500);
        EXPECT_NEAR(out[400], 20000 * c.gain, 20000 * 0.01) << c.attenuation;
    }
}

// The device plays on while nothing is written: after the written sound comes
// silence, also when the ring comes round to where old sound was.
TEST(MovieSound, AWriterThatFallsBehindLeavesSilence) {
    AudioMixer mixer(kRate);
    MovieSound sound;
    ASSERT_TRUE(sound.open(&mixer, 0));
    sound.start();
    std::vector<int16_t> a = numbered(0, 4000);
    ASSERT_EQ(sound.write(a.data(), 4000), 4000u);
    mix(mixer, 4000);
    sound.played();
    // Three rounds of the ring without a write, the positions read now and then.
    for (int i = 0; i < 6 * 10; ++i) {
        std::vector<int16_t> out = mix(mixer, MovieSound::kRingFrames / 20);
        for (int16_t v : out) ASSERT_EQ(v, 0) << "old sound played again in step " << i;
        sound.played();
    }
    // Late sound is dropped up to the play position: what follows stays in time.
    uint64_t at = sound.played();
    std::vector<int16_t> b = numbered(0, 1000);
    sound.place_next(int64_t(at) - 300);
    EXPECT_EQ(sound.write(b.data(), 1000), 1000u);
    std::vector<int16_t> out = mix(mixer, 10);
    EXPECT_EQ(out[0], 301);
}

TEST(MovieSound, NeverWritesOverSoundNotYetPlayed) {
    AudioMixer mixer(kRate);
    MovieSound sound;
    ASSERT_TRUE(sound.open(&mixer, 0));
    sound.start();
    std::vector<int16_t> a = numbered(0, 3 * kRate);
    uint32_t took = sound.write(a.data(), 3 * kRate);
    EXPECT_LT(took, MovieSound::kRingFrames);
    EXPECT_GT(took, MovieSound::kRingFrames - 1000);
    EXPECT_EQ(sound.write(a.data() + size_t(took) * 2, 1000), 0u);
    std::vector<int16_t> out = mix(mixer, took);
    for (uint32_t i = 0; i < took; i += 997) ASSERT_EQ(out[2 * i], int16_t(1 + i % 30000)) << "frame " << i;
    // Once played, the room is there again.
    EXPECT_EQ(sound.write(a.data() + size_t(took) * 2, 1000), 1000u);
}

TEST(MovieSound, WithoutADeviceNothingIsMade) {
    MovieSound sound;
    EXPECT_FALSE(sound.open(nullptr, 0));
    EXPECT_FALSE(sound.active());
    std::vector<int16_t> a(200);
    EXPECT_EQ(sound.write(a.data(), 100), 100u);  // taken and not heard
}

}  // namespace
}  // namespace q

namespace q {
namespace {

// The windowed player on its own thread, its sound on a mixer that a thread
// steps in real time as the SDL callback does: the movie plays to its end,
// every frame shown, and its tone comes out of the mixer whole, without gaps
// (counter.mpg's file stores its sound some 400 ms after the pictures of the
// same time, so a player that read both from one place would run dry).
// Everything here runs on the wall clock, so it belongs to the real-time soak
// stage of scripts/run-tests.sh (QUELON_REALTIME_SOAK=1), whose margins allow
// for a loaded machine; the suite's own run skips it.
TEST(WindowedMoviePlayer, PlaysThroughTheMixerToItsEndWithoutGaps) {
    if (!std::getenv("QUELON_REALTIME_SOAK")) GTEST_SKIP() << "real time: run by the real-time soak stage";
    VirtualTime unused;
    HeadlessWindow window(unused);
    AudioMixer mixer(kRate);
    std::atomic<bool> quit{false};
    std::vector<int16_t> heard;  // left channel, read after the device thread ends
    std::thread device([&] {
        std::vector<int16_t> out(1024 * 2);
        auto next = std::chrono::steady_clock::now();
        while (!quit) {
            mixer.mix(out.data(), 1024);
            for (size_t i = 0; i < out.size(); i += 2) heard.push_back(out[i]);
            next += std::chrono::microseconds(1024 * 1000000 / kRate);
            std::this_thread::sleep_until(next);
        }
    });
    SdlMoviePlayer player(window);
    Status opened = player.open(test::binary_dir() + "/tests/movies/counter.mpg");
    ASSERT_TRUE(opened.ok()) << opened.message();
    player.play(&mixer, 0);
    auto t0 = std::chrono::steady_clock::now();
    while (!player.ended() && std::chrono::steady_clock::now() - t0 < std::chrono::seconds(8))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_TRUE(player.ended());
    EXPECT_EQ(player.frame_shown(), 59);  // 60 frames at 30 a second
    EXPECT_GE(seconds, 1.9) << "the movie ran ahead of its sound";
    player.stop();
    quit = true;
    device.join();
    size_t first = heard.size(), last = 0, longest_quiet = 0, quiet = 0;
    for (size_t i = 0; i < heard.size(); ++i) {
        if (std::abs(heard[i]) < 600) {
            ++quiet;
            continue;
        }
        if (first == heard.size()) first = i;
        else longest_quiet = std::max(longest_quiet, quiet);
        last = i;
        quiet = 0;
    }
    ASSERT_LT(first, heard.size()) << "the tone did not come through the mixer";
    EXPECT_NEAR(double(last - first) / kRate, 2.0, 0.15);
    EXPECT_LT(longest_quiet, kRate / 50) << "a gap of " << longest_quiet * 1000 / kRate << " ms in the sound";
}

}  // namespace
}  // namespace q
