// A channel streaming a WAV file written by the test, through the software
// mixer stepped 10 ms at a time, with every output frame kept.
#pragma once
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "common/temp_dir.h"
#include "engine/sound/channel_stream.h"
#include "engine/sound/sound_keys.h"
#include "platform/audio_mixer.h"

namespace q::test {

inline void put16(std::string& s, uint16_t v) { s += char(v & 0xFF); s += char(v >> 8); }
inline void put32(std::string& s, uint32_t v) { for (int i = 0; i < 4; ++i) s += char((v >> (8 * i)) & 0xFF); }

// A RIFF WAVE file; `data` is scrambled with `key` when given.
inline std::string wave_file(uint16_t channels, uint32_t rate, uint16_t bits, std::vector<uint8_t> data,
                             const std::array<uint8_t, 256>* key) {
    if (key) scramble_sound_data(data, *key);
    std::string s = "RIFF";
    put32(s, uint32_t(4 + 8 + 16 + 8 + data.size()));
    s += "WAVEfmt ";
    put32(s, 16);
    put16(s, 1);
    put16(s, channels);
    put32(s, rate);
    put32(s, rate * channels * bits / 8);
    put16(s, uint16_t(channels * bits / 8));
    put16(s, bits);
    s += "data";
    put32(s, uint32_t(data.size()));
    s.append(data.begin(), data.end());
    return s;
}

// 16-bit stereo frames whose left and right samples are given by f(i).
template <class F>
std::vector<uint8_t> stereo16(uint32_t frames, F f) {
    std::vector<uint8_t> d;
    for (uint32_t i = 0; i < frames; ++i) {
        int16_t v = int16_t(f(i));
        for (int c = 0; c < 2; ++c) {
            d.push_back(uint8_t(uint16_t(v) & 0xFF));
            d.push_back(uint8_t(uint16_t(v) >> 8));
        }
    }
    return d;
}

struct StreamRig {
    TempDir dir;
    AudioMixer mixer{44100};
    SoundState s;
    std::recursive_mutex lock;
    std::vector<int16_t> out;  // interleaved stereo, frame 0 at time 0
    uint32_t now = 0;

    StreamRig() {
        s.device = &mixer;
        s.keys = default_sound_keys();
    }
    SoundEnv env() { return SoundEnv{s, lock, GroupVolumes{}}; }

    Status start(int ch, const std::string& file_bytes, bool loop) {
        dir.write("s.wav", file_bytes);
        std::string path = dir / "s.wav";
        std::strncpy(s.channels[size_t(ch)].path.data(), path.c_str(), kSoundPathBytes - 1);
        return start_channel(env(), ch, loop, false);
    }
    // Runs until `ms`: 10 ms of mix, then the channels' steps due.
    void run_to(uint32_t ms) {
        std::vector<int16_t> chunk(441 * 2);
        while (now < ms) {
            mixer.mix(chunk.data(), 441);
            out.insert(out.end(), chunk.begin(), chunk.end());
            now += 10;
            step_sound_channels(env(), now);
        }
    }
    int16_t left(size_t frame) const { return out[2 * frame]; }
    bool stop_posted(int ch) const { return s.channels[size_t(ch)].request[size_t(SoundRequest::Stop)] != 0; }
};

}  // namespace q::test
