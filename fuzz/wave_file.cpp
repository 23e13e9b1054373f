// Sound file headers and the open path: any bytes either fail with a reason or
// give a data chunk inside the file, which then reads to its end, rewinds and
// reads again without reaching past what the file holds.
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/sound/sound_keys.h"
#include "engine/sound/wave_file.h"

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
    }
    std::remove(scratch_path().c_str());
    return 0;
}
