// The twenty channels under load, the way the engine runs them with a real
// device: a game thread starts, fades and stops channels of every group at
// random inside the engine lock and runs the fades and ducking once a frame; the
// main thread latches and carries out the requests; every playing channel has
// its own thread; an audio thread mixes 10 ms at a time as a device callback
// does. Run under ThreadSanitizer this must end without a report.
// QUELON_SOUND_SOAK_SECONDS sets how long (default 2 s).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "common/temp_dir.h"
#include "engine/sound/channel_stream.h"
#include "engine/sound/sound_fades.h"
#include "engine/sound/sound_keys.h"
#include "engine/sound/sound_requests.h"
#include "engine/sound/sound_service.h"
#include "platform/audio_mixer.h"

namespace q {
namespace {

double soak_seconds() {
    const char* s = std::getenv("QUELON_SOUND_SOAK_SECONDS");
    return s ? std::atof(s) : 2.0;
}

void put(std::string& s, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s += char((v >> (8 * i)) & 0xFF);
}

// A short scrambled file: `ms` of a rising ramp in the given format.
std::string sound_file(uint16_t channels, uint32_t rate, uint16_t bits, uint32_t ms,
                       const std::array<uint8_t, 256>& key) {
    std::vector<uint8_t> data;
    const uint32_t frames = rate * ms / 1000;
    for (uint32_t i = 0; i < frames; ++i)
        for (uint16_t c = 0; c < channels; ++c) {
            if (bits == 8) data.push_back(uint8_t(i * 3));
            else data.push_back(uint8_t(i)), data.push_back(uint8_t(i >> 4));
        }
    scramble_sound_data(data, key);
    std::string s = "RIFF";
    put(s, uint32_t(36 + data.size()), 4);
    s += "WAVEfmt ";
    put(s, 16, 4);
    put(s, 1, 2);
    put(s, channels, 2);
    put(s, rate, 4);
    put(s, rate * channels * bits / 8, 4);
    put(s, uint32_t(channels * bits / 8), 2);
    put(s, bits, 2);
    s += "data";
    put(s, uint32_t(data.size()), 4);
    s.append(data.begin(), data.end());
    return s;
}

TEST(SoundSoak, TwentyChannelsStartFadeAndStopWhileTheDeviceMixes) {
    test::TempDir dir;
    const SoundKeys keys = default_sound_keys();
    const std::string effect = dir.path() + "E.MSE", voice = dir.path() + "V.KOE", bgm = dir.path() + "B.BGM";
    std::ofstream(effect, std::ios::binary) << sound_file(1, 22050, 8, 700, keys.effect);
    std::ofstream(voice, std::ios::binary) << sound_file(1, 22050, 16, 1300, keys.voice);
    std::ofstream(bgm, std::ios::binary) << sound_file(2, 44100, 16, 2500, keys.bgm);

    AudioMixer mixer(44100);
    SoundState s;
    s.device = &mixer;
    s.threaded = true;  // every playing channel has its own thread
    std::recursive_mutex lock;
    const GroupVolumes volumes;
    std::atomic<bool> done{false};
    std::atomic<uint32_t> tick{0};
    std::atomic<uint64_t> posts{0}, mixed{0};

    std::thread device([&] {
        std::vector<int16_t> out(441 * 2);
        while (!done.load()) {
            mixer.mix(out.data(), 441);
            mixed.fetch_add(441);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    std::thread game([&] {
        std::mt19937 rng(2020);
        const auto start = std::chrono::steady_clock::now();
        while (!done.load()) {
            {
                std::lock_guard<std::recursive_mutex> g(lock);
                const uint32_t now = uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                  std::chrono::steady_clock::now() - start).count());
                tick.store(now);
                for (int n = 0; n < 3; ++n) {
                    const int ch = int(rng() % kSoundChannels);
                    const std::string& path = ch < kFirstVoiceChannel ? effect : ch < kFirstBgmChannel ? voice : bgm;
                    switch (rng() % 6) {
                        case 0: post_play(s, ch, path, SoundRequest::PlayLoop); break;
                        case 1: post_play(s, ch, path, SoundRequest::PlayOnce); break;
                        case 2: post_fade_in(s, ch, path, SoundRequest::FadeInLoop, rng() % 400); break;
                        case 3: post_fade_out(s, ch, rng() % 300); break;
                        case 4: post_stop(s, ch); break;
                        default:
                            if (ch >= kFirstVoiceChannel && ch < kFirstBgmChannel)
                                post_voice(s, ch - kFirstVoiceChannel, voice, SoundRequest::PlayOnce, true);
                            else if (ch >= kFirstBgmChannel) release_bgm(s, ch - kFirstBgmChannel);
                            else post_fade_out_range(s, 0, kEffectChannels - 1, 100);
                    }
                    posts.fetch_add(1);
                }
                update_ducking(s, volumes);
                update_sound_fades(s, volumes, now);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
    });
    StartFailureHooks hooks;  // no start should fail: the files are good
    uint32_t failures_seen = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(soak_seconds());
    while (std::chrono::steady_clock::now() < deadline) {
        {
            std::lock_guard<std::recursive_mutex> g(lock);
            latch_sound_requests(s);
            failures_seen = s.failures_shown;
        }
        dispatch_sound_requests(SoundEnv{s, lock, volumes}, tick.load(), hooks);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    done.store(true);
    game.join();
    close_all_channels(SoundEnv{s, lock, volumes});
    device.join();
    for (const SoundChannel& c : s.channels) EXPECT_EQ(c.buffer, nullptr);
    EXPECT_EQ(failures_seen, 0u);
    EXPECT_GT(posts.load(), 50u);
    EXPECT_GT(mixed.load(), 44100u * uint64_t(soak_seconds()) / 4);
    std::printf("sound soak: %.1f s, %llu requests posted, %llu frames mixed\n", soak_seconds(),
                (unsigned long long)posts.load(), (unsigned long long)mixed.load());
}

}  // namespace
}  // namespace q
