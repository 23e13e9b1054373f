/*
 * Plays generated wave files through the streaming code and the software mixer and compares the
 * output with the samples written. StreamRig's start writes the file and opens the channel; run_to
 * mixes 10 ms at a time, keeps the frames and then steps the channels, so the kept frame n is what
 * sounds n / 44100 seconds after time 0. Files at the device's own rate and at full volume come
 * out unchanged, which allows exact comparison. The header tests give bad files to the same start,
 * and the last tests drive an AudioMixer directly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/sound/wave_file.h"
#include "sound/stream_fixture.h"

namespace q::test {
namespace {

// Neighbouring frames differ by one, so a lost, repeated or shifted frame shows at once. It runs
// from -10000 to 9999 and starts again every 20000 frames.
int16_t ramp(uint32_t i) { return int16_t(int32_t(i % 20000) - 10000); }

TEST(Streaming, ShortSoundPlaysOnceThenPostsItsStopAboutThreeSecondsLater) {
    StreamRig rig;
    const uint32_t frames = 22050;  // half a second
    ASSERT_TRUE(rig.start(2, wave_file(2, 44100, 16, stereo16(frames, ramp), &rig.s.keys.effect), false));
    uint32_t stop_at = 0;
    while (rig.now < 4000 && !stop_at) {
        // Steps of 10 ms give the time of the stop to within one step.
        rig.run_to(rig.now + 10);
        if (rig.stop_posted(2)) stop_at = rig.now;
    }
    for (uint32_t i = 0; i < frames; i += 97) ASSERT_EQ(rig.left(i), ramp(i)) << "frame " << i;
    // After its last frame the sound must be followed by silence, not by old buffer contents,
    // until the stop is posted.
    for (size_t i = frames; i < rig.out.size() / 2; i += 101) ASSERT_EQ(rig.left(i), 0) << "frame " << i;
    EXPECT_GE(stop_at, 3000u);
    EXPECT_LE(stop_at, 3020u);
}

TEST(Streaming, LoopingEffectWrapsSeamlesslyWithTheKeyRestarting) {
    StreamRig rig;
    const uint32_t frames = 57331;  // 1.3 s: not a multiple of the block
    ASSERT_TRUE(rig.start(0, wave_file(2, 44100, 16, stereo16(frames, ramp), &rig.s.keys.effect), true));
    // 4.5 s are 198450 frames, so the 57331-frame sound wraps three times.
    rig.run_to(4500);
    size_t wrong = 0;
    // Mismatches are counted instead of checked one by one, so a slipped stream gives a single
    // failure and not thousands.
    for (size_t i = 0; i < rig.out.size() / 2; ++i) wrong += rig.left(i) != ramp(uint32_t(i % frames));
    EXPECT_EQ(wrong, 0u);
    EXPECT_FALSE(rig.stop_posted(0));
}

TEST(Streaming, BgmContinuesAfterItsLastByteAtItsLoopPoint) {
    StreamRig rig;
    const uint32_t frames = 50000, loop_start = 12345;
    rig.s.bgm[0].loop_start_samples = loop_start;
    ASSERT_TRUE(rig.start(18, wave_file(2, 44100, 16, stereo16(frames, ramp), &rig.s.keys.bgm), true));
    rig.run_to(3500);
    size_t wrong = 0;
    for (size_t i = 0; i < rig.out.size() / 2; ++i) {
        // The first pass plays the whole file; after that only the 50000 - 12345 = 37655 frames
        // from the loop point repeat. Output frame 50000 is file frame 12345, and so is output
        // frame 50000 + 37655 = 87655.
        uint32_t expected = i < frames ? uint32_t(i) : loop_start + uint32_t((i - frames) % (frames - loop_start));
        wrong += rig.left(i) != ramp(expected);
    }
    EXPECT_EQ(wrong, 0u);
}

TEST(Streaming, HeldBgmIsSilentUntilReleasedThenStartsFromTheBeginning) {
    StreamRig rig;
    const uint32_t frames = 88200;  // two seconds
    rig.s.bgm[1].hold = true;
    // The first sample is 1 - 10000 = -9999, so the search for the first non-zero frame below
    // cannot take the start of the sound for silence.
    ASSERT_TRUE(rig.start(19, wave_file(2, 44100, 16, stereo16(frames, [](uint32_t i) { return 1 + ramp(i); }),
                                        &rig.s.keys.bgm),
                          false));
    rig.run_to(1500);
    for (size_t i = 0; i < rig.out.size() / 2; ++i) ASSERT_EQ(rig.left(i), 0) << "held, frame " << i;
    rig.s.bgm[1].release_request = true;
    size_t released_at = rig.out.size() / 2;
    rig.run_to(2500);
    // The release is taken at the next 10 ms step; from there the sound starts at its first frame.
    size_t first = released_at;
    while (first < rig.out.size() / 2 && rig.left(first) == 0) ++first;
    // run_to mixes before it steps, so one more silent chunk of 441 frames comes out before the
    // release is taken. Two chunks, 20 ms, is the limit.
    ASSERT_LT(first - released_at, 441u * 2);
    // Frames are counted from where the sound was first heard: the 1.5 s of holding must not have
    // used up any of the file.
    for (size_t i = first; i < rig.out.size() / 2; i += 37) ASSERT_EQ(rig.left(i), 1 + ramp(uint32_t(i - first)));
}

// Looping is on, but going back to the start of empty data yields no bytes, so filling the buffer
// that way would never finish. The channel has to post its stop instead.
TEST(Streaming, EmptyDataEndsTheSoundWithoutSpinning) {
    StreamRig rig;
    ASSERT_TRUE(rig.start(1, wave_file(2, 44100, 16, {}, nullptr), true));
    rig.run_to(4000);
    EXPECT_TRUE(rig.stop_posted(1));
}

TEST(WaveHeader, MalformedFilesFailToStart) {
    // The header is 44 bytes: the fmt size is at offset 16, the block align at 32, the data tag at
    // 36 and the data size at 40. The cases below change single fields by these offsets.
    auto good = [] { return wave_file(2, 44100, 16, stereo16(100, ramp), nullptr); };
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"not RIFF", "RIFX" + good().substr(4)});
    cases.push_back({"not WAVE", good().replace(8, 4, "AVI ")});
    cases.push_back({"no data chunk", good().replace(36, 4, "junk")});
    std::string short_fmt = good();
    short_fmt[16] = 14;
    cases.push_back({"fmt shorter than 16", short_fmt});
    cases.push_back({"0 channels", wave_file(0, 44100, 16, stereo16(100, ramp), nullptr)});
    cases.push_back({"0 rate", wave_file(2, 0, 16, stereo16(100, ramp), nullptr)});
    std::string odd_align = good();
    odd_align[32] = 3;
    cases.push_back({"block align 3 for 16-bit stereo", odd_align});
    std::string beyond = good();
    // The data is 100 * 4 = 400 bytes; setting the two low size bytes to 0xFF makes the header
    // claim 65535.
    beyond[40] = char(0xFF);
    beyond[41] = char(0xFF);
    cases.push_back({"data chunk past the end of the file", beyond});
    cases.push_back({"truncated header", good().substr(0, 20)});
    for (const Case& c : cases) {
        StreamRig rig;
        Status st = rig.start(3, c.bytes, false);
        EXPECT_FALSE(st) << c.name;
        EXPECT_EQ(rig.s.channels[3].buffer, nullptr) << c.name;
        // A failed start must leave neither a buffer nor an open file behind, so the channel is as
        // empty as before.
        EXPECT_EQ(rig.s.channels[3].stream.file, nullptr) << c.name;
    }
}

// A small file's header decides the size of the channel's buffer (four seconds
// of its format), so a rate no device plays is refused before anything is sized.
TEST(WaveHeader, RatesNoDevicePlaysAreRefusedWithTheRate) {
    struct Case {
        uint16_t channels, bits;
        uint32_t rate;
        bool plays;
        const char* reason;
    };
    // Both limits belong to the range: 100 and 200000 play, while 99 and 200001 are refused.
    const Case cases[] = {
        {1, 8, 500000000, false, "sample rate 500000000 Hz is outside 100-200000 Hz"},
        {2, 16, 200001, false, "sample rate 200001 Hz"},
        {1, 8, 99, false, "sample rate 99 Hz"},
        {2, 16, 200000, true, ""},
        {1, 8, 100, true, ""},
    };
    for (const Case& c : cases) {
        const std::string file = wave_file(c.channels, c.rate, c.bits, std::vector<uint8_t>(64, 0x80), nullptr);
        Result<WaveHeader> h = parse_wave_header(reinterpret_cast<const uint8_t*>(file.data()), file.size(),
                                                 uint32_t(file.size()));
        EXPECT_EQ(bool(h), c.plays) << c.rate;
        if (!c.plays) {
            EXPECT_NE(h.message().find(c.reason), std::string::npos) << h.message();
        }
        // The same file goes through a whole channel start, which must agree with the parser and
        // add the file's name to the reason.
        StreamRig rig;
        Status st = rig.start(3, file, false);
        EXPECT_EQ(bool(st), c.plays) << c.rate;
        EXPECT_EQ(rig.s.channels[3].buffer != nullptr, c.plays) << c.rate;
        if (!c.plays) {
            EXPECT_NE(st.message().find("s.wav"), std::string::npos) << "the file is named: " << st.message();
        }
    }
}

TEST(Mixer, SumsClipAndAFullVolumeSoundComesOutSampleForSample) {
    AudioMixer m(44100);
    WaveFormat f;
    // 400 bytes are 100 frames of two 16-bit samples; even indexes are left and odd ones right.
    SoundBuffer* a = m.create_buffer(f, 4 * 100);
    SoundBuffer* b = m.create_buffer(f, 4 * 100);
    LockedRegion r;
    ASSERT_TRUE(a->lock(0, 400, r));
    for (int i = 0; i < 200; ++i) reinterpret_cast<int16_t*>(r.part1)[i] = int16_t(i % 2 ? -30000 : 30000);
    ASSERT_TRUE(b->lock(0, 400, r));
    for (int i = 0; i < 200; ++i) reinterpret_cast<int16_t*>(r.part1)[i] = int16_t(i % 2 ? -30000 : 123);
    a->play_looping();
    std::vector<int16_t> out(200);
    m.mix(out.data(), 100);
    EXPECT_EQ(out[0], 30000);
    EXPECT_EQ(out[1], -30000);
    EXPECT_EQ(a->play_cursor(), 0u);  // 100 frames: wrapped round to the start
    b->play_looping();
    m.mix(out.data(), 100);
    EXPECT_EQ(out[0], 30123);
    // The right channels add up to -60000, which is held at the lowest 16-bit value instead of
    // wrapping round to a positive one.
    EXPECT_EQ(out[1], -32768);
    a->set_volume(-602);  // about half
    // Both buffers have wrapped to their start, so this single frame is frame 0 again and the left
    // should be near 15000 + 123.
    m.mix(out.data(), 1);
    EXPECT_NEAR(out[0], 30000 / 2 + 123, 100);
    m.release_buffer(a);
    m.release_buffer(b);
}

// A 1 kHz tone at 22,050 Hz on a 44,100 Hz device: the tone comes through and
// its image at 21,050 Hz stays far below it.
TEST(Mixer, UpsamplingKeepsTheToneAndSuppressesItsImage) {
    AudioMixer m(44100);
    WaveFormat f{1, 1, 22050, 44100, 2, 16};
    // One second of sound holds exactly 1000 cycles of the tone, so the loop joins without a click
    // that would add other frequencies.
    const uint32_t n = 22050;
    SoundBuffer* b = m.create_buffer(f, n * 2);
    LockedRegion r;
    ASSERT_TRUE(b->lock(0, n * 2, r));
    for (uint32_t i = 0; i < n; ++i)
        reinterpret_cast<int16_t*>(r.part1)[i] = int16_t(std::lround(16000 * std::sin(2 * M_PI * 1000.0 * i / 22050)));
    b->play_looping();
    std::vector<int16_t> out(2 * 44100);
    m.mix(out.data(), 44100);
    // Measures the strength of one frequency by multiplying the left channel with a cosine and a
    // sine of it and taking the length of the two sums. The scaling by 2 / 43100 turns that into
    // an amplitude, so the tone reads about 16000. The first 1000 frames are left out to keep the
    // start of playback from disturbing the result.
    auto level = [&](double hz) {
        double re = 0, im = 0;
        for (uint32_t i = 1000; i < 44100; ++i) {
            re += out[2 * i] * std::cos(2 * M_PI * hz * i / 44100);
            im += out[2 * i] * std::sin(2 * M_PI * hz * i / 44100);
        }
        return std::sqrt(re * re + im * im) / (44100 - 1000) * 2;
    };
    EXPECT_NEAR(level(1000), 16000, 800);
    EXPECT_LT(level(21050), 16000 * 0.01);  // at least 40 dB down
    m.release_buffer(b);
}

}  // namespace
}  // namespace q::test
