// The sound device's work as a player meets it. BM_MixTwentyChannels: one 10 ms
// audio callback (441 frames at 44,100 Hz) mixing all twenty channels playing at
// once in mixed formats and rates (effects 8-bit mono at 22,050 and 11,025 Hz,
// voices 16-bit mono at 22,050 Hz, music 16-bit stereo at 44,100 and 48,000 Hz),
// against copying the callback's output; `period_percent` is the callback's cost
// as a share of the 10 ms it covers (one core). BM_FillOneBlock: a channel's
// refill of one one-second block from its file (read, unscramble, write into the
// buffer) against a memcpy of one block.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "bench/support/ratio_loop.h"
#include "engine/sound/channel_stream.h"
#include "engine/sound/sound_keys.h"
#include "platform/audio_mixer.h"

namespace {

using namespace q;

constexpr uint32_t kCallbackFrames = 441;  // 10 ms at 44,100 Hz

WaveFormat format_of(uint16_t channels, uint32_t rate, uint16_t bits) {
    WaveFormat f;
    f.channels = channels;
    f.samples_per_sec = rate;
    f.bits_per_sample = bits;
    f.block_align = uint16_t(channels * bits / 8);
    f.bytes_per_sec = rate * f.block_align;
    return f;
}

void BM_MixTwentyChannels(benchmark::State& state) {
    AudioMixer mixer(44100);
    std::vector<SoundBuffer*> buffers;
    for (int ch = 0; ch < 20; ++ch) {
        const WaveFormat f = ch < 5    ? format_of(1, 22050, 8)
                           : ch < 10   ? format_of(1, 11025, 8)
                           : ch < 18   ? format_of(1, 22050, 16)
                           : ch == 18  ? format_of(2, 44100, 16)
                                       : format_of(2, 48000, 16);
        SoundBuffer* b = mixer.create_buffer(f, f.bytes_per_sec * 4);
        LockedRegion r;
        if (b->lock(0, b->size(), r)) {
            for (uint32_t i = 0; i < r.size1; ++i) r.part1[i] = uint8_t(i * 7 + ch);
            b->unlock(r);
        }
        b->set_volume(-100 * (ch % 7));
        b->play_looping();
        buffers.push_back(b);
    }
    std::vector<int16_t> out(kCallbackFrames * 2), copy(kCallbackFrames * 2);
    bench::ratio_loop_batched(
        state, 8,
        [&] {
            mixer.mix(out.data(), kCallbackFrames);
            benchmark::DoNotOptimize(out.data());
        },
        64,
        [&] {
            std::memcpy(copy.data(), out.data(), out.size() * sizeof(int16_t));
            benchmark::DoNotOptimize(copy.data());
            benchmark::ClobberMemory();
        });
    state.counters["period_percent"] = state.counters["subject_ms"] / 10.0 * 100.0;
    for (SoundBuffer* b : buffers) mixer.release_buffer(b);
}
BENCHMARK(BM_MixTwentyChannels)->UseManualTime();

// A looping 16-bit stereo BGM file of three seconds in the temp folder.
std::string write_bgm(const SoundKeys& keys) {
    const uint32_t bytes = 44100 * 4 * 3;
    std::vector<uint8_t> data(bytes);
    for (uint32_t i = 0; i < bytes; ++i) data[i] = uint8_t(i * 13);
    scramble_sound_data(data, keys.bgm);
    std::string s = "RIFF";
    auto put = [&](uint32_t v, int n) {
        for (int i = 0; i < n; ++i) s += char((v >> (8 * i)) & 0xFF);
    };
    put(36 + bytes, 4);
    s += "WAVEfmt ";
    put(16, 4), put(1, 2), put(2, 2), put(44100, 4), put(44100 * 4, 4), put(4, 2), put(16, 2);
    s += "data";
    put(bytes, 4);
    s.append(data.begin(), data.end());
    const std::string path = "/tmp/quelon-bench-fill.bgm";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f) {
        std::fwrite(s.data(), 1, s.size(), f);
        std::fclose(f);
    }
    return path;
}

void BM_FillOneBlock(benchmark::State& state) {
    AudioMixer mixer(44100);
    SoundState s;
    s.device = &mixer;
    s.threaded = false;
    s.keys = default_sound_keys();
    std::recursive_mutex lock;
    const SoundEnv env{s, lock, GroupVolumes{}};
    const std::string path = write_bgm(s.keys);
    const int ch = 18;
    std::snprintf(s.channels[ch].path.data(), s.channels[ch].path.size(), "%s", path.c_str());
    if (!start_channel(env, ch, true, false)) {
        state.SkipWithError("the channel did not start");
        return;
    }
    const uint32_t block = s.channels[ch].block_size;
    std::vector<uint8_t> a(block, 0x5A), b(block);
    int next = 1;
    bench::ratio_loop(
        state,
        [&] {
            fill_block(env, ch, next);
            next = next % 3 + 1;  // blocks 1-3, behind the play cursor in block 0
        },
        [&] {
            std::memcpy(b.data(), a.data(), block);
            benchmark::DoNotOptimize(b.data());
            benchmark::ClobberMemory();
        });
    close_channel(env, ch);
    std::remove(path.c_str());
}
BENCHMARK(BM_FillOneBlock)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
