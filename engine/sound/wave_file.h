// Sound files: RIFF WAVE with a `fmt ` and a `data` chunk whose bytes are
// scrambled with the group's 256-byte key table. Read through a buffered reader
// one byte at a time, unscrambling in place.
#pragma once
#include <cstdint>
#include <string>

#include "common/result.h"
#include "engine/sound/sound_state.h"

namespace q {

// Parses a wave header held in memory: checks RIFF/WAVE, finds `fmt ` and
// `data` inside the RIFF contents and the file, and checks the format.
// `data_offset` and `data_size` give the data chunk's contents.
struct WaveHeader {
    WaveFormat format;
    uint32_t riff_end = 0;
    uint32_t data_offset = 0;
    uint32_t data_size = 0;
};
Result<WaveHeader> parse_wave_header(const uint8_t* bytes, size_t size, uint32_t file_size);

// The sample rates a sound device plays; a file claiming another is refused
// before any buffer is sized from it (a channel's buffer is four seconds).
constexpr uint32_t kMinSampleRate = 100;
constexpr uint32_t kMaxSampleRate = 200000;

// The bytes of a file's start that hold every chunk header the parse needs.
constexpr size_t kWaveHeaderScan = 4096;

// Opens the file and parses its header; the stream is positioned at the start of
// the data. On failure nothing is left open.
Status open_wave(WaveStream& w, const std::string& native_path, WaveFormat& format);
void close_wave(WaveStream& w);

// Back to the start of the data (the data count restored), then forward `skip`
// bytes inside it. False when the seek fails.
bool rewind_wave(WaveStream& w, uint32_t skip);

// Reads up to `count` data bytes into `out`, unscrambled with `key` from
// `key_index` (which moves on). Returns the bytes taken; fewer than asked means
// the data ended (or a read error, taken as the end).
uint32_t data_read(WaveStream& w, uint8_t* out, uint32_t count, const uint8_t* key, uint8_t& key_index);

// As data_read, writing `silence` and leaving the key index alone.
uint32_t silence_read(WaveStream& w, uint8_t* out, uint32_t count, uint8_t silence);

}  // namespace q
