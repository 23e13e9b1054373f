/*
 * Runs the mixer on virtual time instead of a sound device and can write the result to a WAV file.
 * Opening creates the mixer and a provisional file header, each advance mixes and appends the
 * frames that have come due, and finishing rewrites the header with the final length. A write
 * failure is remembered and reported at the finish.
 */
#include "platform/headless/headless_audio.h"

#include <cstring>

namespace q {

namespace {

void put_u32le(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
void put_u16le(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

constexpr uint32_t kAdvanceChunk = 4096;

}  // namespace

void wav_header(uint8_t out[44], uint32_t rate, uint32_t frames) {
    // A frame is two 16-bit samples, 4 bytes. 100 frames give 400 data bytes and a RIFF size of
    // 436, which leaves out the first 8 bytes of the file.
    uint32_t data = frames * 4;
    std::memcpy(out, "RIFF", 4);
    put_u32le(out + 4, 36 + data);
    std::memcpy(out + 8, "WAVEfmt ", 8);
    put_u32le(out + 16, 16);
    put_u16le(out + 20, 1);
    put_u16le(out + 22, 2);
    put_u32le(out + 24, rate);
    put_u32le(out + 28, rate * 4);
    put_u16le(out + 32, 4);
    put_u16le(out + 34, 16);
    std::memcpy(out + 36, "data", 4);
    put_u32le(out + 40, data);
}

HeadlessAudio::~HeadlessAudio() { (void)finish(); }

Result<AudioDevice*> HeadlessAudio::open(uint32_t rate) {
    if (fail_open_) return Error{"no sound device"};
    mixer_ = std::make_unique<AudioMixer>(rate);
    frames_done_ = 0;
    scratch_.assign(size_t(kAdvanceChunk) * 2, 0);
    if (!capture_path_.empty()) {
        file_ = std::fopen(capture_path_.c_str(), "wb");
        uint8_t header[44];
        // The length is not known yet; this header holds the 44 bytes so that samples start after
        // it.
        wav_header(header, rate, 0);
        if (!file_ || std::fwrite(header, 1, 44, file_) != 44) write_failed_ = true;
    }
    return static_cast<AudioDevice*>(mixer_.get());
}

void HeadlessAudio::close() {}

void HeadlessAudio::advance_to(uint64_t ms) {
    if (!mixer_) return;
    // Counted from time 0, not from the last call, so rounding does not add up: at 44100 Hz, 1 ms
    // is 44 frames and 10 ms is 441. An earlier time mixes nothing.
    uint64_t due = ms * mixer_->rate() / 1000;
    while (frames_done_ < due) {
        uint32_t n = uint32_t(std::min<uint64_t>(due - frames_done_, kAdvanceChunk));
        mixer_->mix(scratch_.data(), n);
        if (file_ && !write_failed_) {
            uint8_t bytes[kAdvanceChunk * 4];
            for (uint32_t i = 0; i < n * 2; ++i) put_u16le(bytes + 2 * i, uint16_t(scratch_[i]));
            if (std::fwrite(bytes, 1, n * 4, file_) != n * 4) write_failed_ = true;
        }
        frames_done_ += n;
    }
}

Status HeadlessAudio::finish() {
    if (!file_) {
        // A repeated call, such as the destructor's, gives the earlier result again.
        if (write_failed_) return error_at(capture_path_, "cannot be written");
        return {};
    }
    uint8_t header[44];
    wav_header(header, mixer_ ? mixer_->rate() : 44100, uint32_t(frames_done_));
    if (std::fseek(file_, 0, SEEK_SET) != 0 || std::fwrite(header, 1, 44, file_) != 44) write_failed_ = true;
    if (std::fclose(file_) != 0) write_failed_ = true;
    file_ = nullptr;
    if (write_failed_) return error_at(capture_path_, "cannot be written");
    return {};
}

}  // namespace q
