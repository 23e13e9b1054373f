/*
 * Opens scrambled PCM wave files and streams their data chunk through a buffer held in the
 * WaveStream. open_wave reads the file's start, lets parse_wave_header locate and check the
 * chunks, then uses rewind_wave to seek to the data. data_read and silence_read share read_pos,
 * read_len and data_left, refilling the buffer when it is used up. data_left, set by rewind_wave,
 * bounds both reads; a failed read sets it to zero, so later reads return nothing until the next
 * rewind.
 */
#include "engine/sound/wave_file.h"

#include <algorithm>
#include <cstring>

#include "common/game_path.h"
#include "common/regular_file.h"

namespace q {

namespace {

uint32_t le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

constexpr size_t kReadBufferBytes = 8192;

// Fills the whole buffer and may take in bytes beyond the data chunk; the callers' limit from
// data_left keeps those from being handed out.
bool refill(WaveStream& w) {
    w.read_pos = 0;
    w.read_len = uint32_t(std::fread(w.read_buffer.data(), 1, w.read_buffer.size(), w.file));
    return w.read_len > 0;
}

}  // namespace

Result<WaveHeader> parse_wave_header(const uint8_t* b, size_t size, uint32_t file_size) {
    if (size < 12 || std::memcmp(b, "RIFF", 4) != 0) return Error{"not a RIFF file"};
    if (std::memcmp(b + 8, "WAVE", 4) != 0) return Error{"not a WAVE file"};
    WaveHeader h;
    // Offsets are summed in 64 bits so that a huge size field can't wrap. A RIFF size claiming
    // more than the file holds is cut to the file's length.
    uint64_t riff_end = std::min<uint64_t>(uint64_t(le32(b + 4)) + 8, file_size);
    h.riff_end = uint32_t(riff_end);
    bool have_fmt = false, have_data = false;
    uint64_t pos = 12;
    // Stops once both chunks are found, in either order, so whatever follows them goes unchecked.
    while (pos + 8 <= riff_end && !(have_fmt && have_data)) {
        if (pos + 8 > size) return Error{"its chunk headers lie beyond the first " + std::to_string(size) + " bytes"};
        const uint8_t* c = b + pos;
        uint32_t len = le32(c + 4);
        uint64_t body = pos + 8;
        if (body + len > riff_end) return Error{"a chunk runs past the end of the file"};
        if (std::memcmp(c, "fmt ", 4) == 0 && !have_fmt) {
            if (len < 16) return Error{"its fmt chunk is shorter than 16 bytes"};
            if (body + 16 > size) return Error{"its fmt chunk lies beyond the header"};
            const uint8_t* f = b + body;
            h.format.format_tag = le16(f);
            h.format.channels = le16(f + 2);
            h.format.samples_per_sec = le32(f + 4);
            h.format.bytes_per_sec = le32(f + 8);
            h.format.block_align = le16(f + 12);
            h.format.bits_per_sample = le16(f + 14);
            if (h.format.format_tag != 1) {
                if (len < 18) return Error{"its fmt chunk has no extra size"};
                uint16_t extra = le16(f + 16);
                if (18u + extra > len) return Error{"its fmt chunk's extra bytes run past the chunk"};
            }
            have_fmt = true;
        } else if (std::memcmp(c, "data", 4) == 0 && !have_data) {
            h.data_offset = uint32_t(body);
            h.data_size = len;
            have_data = true;
        }
        // Chunks start on even offsets: a chunk of 5 bytes is followed by one pad byte, so pos
        // moves on by 6.
        pos = body + len + (len & 1);
    }
    if (!have_fmt) return Error{"it has no fmt chunk"};
    if (!have_data) return Error{"it has no data chunk"};
    const WaveFormat& f = h.format;
    if (f.format_tag != 1) return Error{"its samples are not PCM"};
    if (f.channels == 0 || f.channels > 2) return Error{"it has " + std::to_string(f.channels) + " channels"};
    if (f.samples_per_sec < kMinSampleRate || f.samples_per_sec > kMaxSampleRate)
        return Error{"its sample rate " + std::to_string(f.samples_per_sec) + " Hz is outside " +
                     std::to_string(kMinSampleRate) + "-" + std::to_string(kMaxSampleRate) + " Hz"};
    if (f.bits_per_sample != 8 && f.bits_per_sample != 16)
        return Error{"it has " + std::to_string(f.bits_per_sample) + " bits per sample"};
    if (f.block_align != f.channels * f.bits_per_sample / 8)
        return Error{"its block align " + std::to_string(f.block_align) + " does not match its samples"};
    return h;
}

Status open_wave(WaveStream& w, const std::string& native_path, WaveFormat& format) {
    close_wave(w);
    FILE* f = open_game_file(native_path);
    if (!f) {
        const std::string why = unreadable_reason(native_path);
        return error_at(native_path, "cannot be read: " + (why.empty() ? std::string("it cannot be opened") : why));
    }
    uint8_t head[kWaveHeaderScan];
    size_t got = std::fread(head, 1, sizeof head, f);
    uint32_t file_size = 0;
    if (std::fseek(f, 0, SEEK_END) == 0) {
        long end = std::ftell(f);
        // A length that can't be found or held leaves 0; riff_end is then 0, the chunk loop never
        // runs and the parse fails.
        file_size = end > 0 && uint64_t(end) < 0xFFFFFFFFull ? uint32_t(end) : 0;
    }
    Result<WaveHeader> h = parse_wave_header(head, got, file_size);
    if (!h) {
        std::fclose(f);
        return error_at(native_path, h.message());
    }
    // The stream takes the handle only after a successful parse; up to here a failure has to close
    // f itself.
    w.file = f;
    w.file_size = file_size;
    w.riff_end = h->riff_end;
    w.data_offset = h->data_offset;
    w.data_size = h->data_size;
    if (w.read_buffer.size() != kReadBufferBytes) w.read_buffer.assign(kReadBufferBytes, 0);
    format = h->format;
    if (!rewind_wave(w, 0)) {
        close_wave(w);
        return error_at(native_path, "cannot be read");
    }
    return {};
}

void close_wave(WaveStream& w) {
    if (w.file) std::fclose(w.file);
    w.file = nullptr;
    w.read_pos = w.read_len = 0;
    w.data_left = 0;
}

bool rewind_wave(WaveStream& w, uint32_t skip) {
    if (!w.file) return false;
    skip = std::min(skip, w.data_size);
    if (std::fseek(w.file, long(w.data_offset) + long(skip), SEEK_SET) != 0) return false;
    w.data_left = w.data_size - skip;
    // Buffered bytes belong to the old position; dropping them forces the next read to refill.
    w.read_pos = w.read_len = 0;
    return true;
}

// Works in runs, each ending at the request's end or the buffer's end. The uint8_t key position
// wraps by itself through the 256 entries: starting at 250, a 10-byte run uses 250 to 255, then 0
// to 3, and leaves 4.
uint32_t data_read(WaveStream& w, uint8_t* out, uint32_t count, const uint8_t* key, uint8_t& key_index) {
    uint32_t n = std::min(count, w.data_left);
    w.data_left -= n;
    uint8_t k = key_index;
    for (uint32_t i = 0; i < n;) {
        if (w.read_pos == w.read_len && !refill(w)) {  // a read error: the data ends here
            key_index = k;
            w.data_left = 0;
            return i;
        }
        uint32_t run = std::min(n - i, w.read_len - w.read_pos);
        const uint8_t* src = w.read_buffer.data() + w.read_pos;
        for (uint32_t j = 0; j < run; ++j) out[i + j] = src[j] ^ key[uint8_t(k + j)];
        k = uint8_t(k + run);
        w.read_pos += run;
        i += run;
    }
    key_index = k;
    return n;
}

// Still steps through the file's bytes, refilling as needed, so a later data_read carries on after
// the silenced stretch and not at its start.
uint32_t silence_read(WaveStream& w, uint8_t* out, uint32_t count, uint8_t silence) {
    uint32_t n = std::min(count, w.data_left);
    w.data_left -= n;
    for (uint32_t i = 0; i < n;) {
        if (w.read_pos == w.read_len && !refill(w)) {
            w.data_left = 0;
            return i;
        }
        uint32_t run = std::min(n - i, w.read_len - w.read_pos);
        std::memset(out + i, silence, run);
        w.read_pos += run;
        i += run;
    }
    return n;
}

}  // namespace q
