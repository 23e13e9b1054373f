// Sound file headers and the open path: any bytes either fail with a reason or
// give a data chunk inside the file, which then reads to its end, rewinds and
// reads again without reaching past what the file holds. A file that opens then
// plays on an effect channel (looping) and a BGM channel (with a loop point)
// through the software mixer for a second, to its end and past its rewinds.
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <cstring>
#include <mutex>

#include "engine/sound/channel_stream.h"
#include "engine/sound/sound_keys.h"
#include "engine/sound/wave_file.h"
#include "platform/audio_mixer.h"

namespace {

const std::string& scratch_path() {
    static const std::string path = "/tmp/quelon-fuzz-wave-" + std::to_string(getpid()) + ".wav";
    return path;
}

uint32_t read_all(q::WaveStream& w, const uint8_t* key) {
    std::array<uint8_t, 4096> out;
    uint8_t index = 0;
    uint32_t total = 0;
    for (;;) {
        uint32_t n = q::data_read(w, out.data(), uint32_t(out.size()), key, index);
        total += n;
        if (n < out.size()) return total;
    }
}

// The two channels play the file for a second of mixing in 10 ms steps.
void play_through_the_mixer(const uint8_t* data, size_t size) {
    q::AudioMixer mixer{22050};
    q::SoundState s;
    s.device = &mixer;
    s.keys = q::default_sound_keys();
    s.bgm[0].loop_start_samples = size > 0 ? data[size - 1] * 17u : 0;
    std::recursive_mutex lock;
    q::SoundEnv env{s, lock, q::GroupVolumes{}};
    const int channels[] = {2, 18};
    for (int ch : channels) {
        std::strncpy(s.channels[size_t(ch)].path.data(), scratch_path().c_str(), q::kSoundPathBytes - 1);
        if (!q::start_channel(env, ch, ch == 2, false)) return;
    }
    std::array<int16_t, 221 * 2> out;
    for (uint32_t now = 10; now <= 1000; now += 10) {
        mixer.mix(out.data(), 221);
        q::step_sound_channels(env, now);
    }
    q::close_all_channels(env);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    q::Result<q::WaveHeader> h = q::parse_wave_header(data, size, uint32_t(size));
    if (!h) {
        if (h.message().empty()) std::abort();
    } else if (uint64_t(h->data_offset) + h->data_size > size || h->format.channels == 0 ||
               h->format.samples_per_sec == 0 || h->format.block_align == 0) {
        std::abort();
    }
    FILE* f = std::fopen(scratch_path().c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    q::WaveStream w;
    q::WaveFormat format;
    q::Status opened = q::open_wave(w, scratch_path(), format);
    if (opened.ok() != bool(h) && size <= q::kWaveHeaderScan) std::abort();  // the same bytes, the same answer
    if (opened) {
        const q::SoundKeys keys = q::default_sound_keys();
        if (read_all(w, keys.effect.data()) != w.data_size) std::abort();
        const uint32_t skip = w.data_size / 2;
        if (!q::rewind_wave(w, skip) || read_all(w, keys.bgm.data()) != w.data_size - skip) std::abort();
        std::array<uint8_t, 64> out;
        if (q::rewind_wave(w, 0) && q::silence_read(w, out.data(), uint32_t(out.size()), 0x80) > out.size()) std::abort();
        q::close_wave(w);
        play_through_the_mixer(data, size);
    }
    std::remove(scratch_path().c_str());
    return 0;
}
