/*
 * Keeps a looping device buffer fed with movie sound by mapping an ever-growing frame count onto
 * the ring with a modulo. open() gets the buffer and start() lines the ring up with frame 0, after
 * which place_next() and write() move written_ forward while played() moves played_ after the
 * device cursor. write() calls played() itself, so the room it works out is current. Frames that
 * come too late are counted in skip_ and dropped from the next writes.
 */
#include "platform/movie/movie_sound.h"

#include <algorithm>
#include <cstring>

namespace q {
namespace {

constexpr uint32_t kFrameBytes = 4;
constexpr uint32_t kGuardFrames = 64;  // never write right up to the play position

WaveFormat movie_format() {
    WaveFormat f;
    f.format_tag = 1;
    f.channels = 2;
    f.samples_per_sec = 44100;
    f.bits_per_sample = 16;
    f.block_align = 4;
    f.bytes_per_sec = 44100 * 4;
    return f;
}

}  // namespace

bool MovieSound::open(AudioDevice* device, int32_t attenuation) {
    close();
    if (!device) return false;
    buffer_ = device->create_buffer(movie_format(), kRingFrames * kFrameBytes);
    if (!buffer_) return false;
    // Set only once a buffer exists, so close() has a device to release it to.
    device_ = device;
    set_volume(attenuation);
    return true;
}

void MovieSound::close() {
    if (buffer_) {
        buffer_->stop();
        device_->release_buffer(buffer_);
    }
    buffer_ = nullptr;
    device_ = nullptr;
    last_cursor_ = 0;
    played_ = written_ = skip_ = 0;
}

void MovieSound::set_volume(int32_t attenuation) {
    attenuation = std::clamp(attenuation, kSilentAttenuation, int32_t(0));
    volume_.store(attenuation, std::memory_order_relaxed);
    if (buffer_) buffer_->set_volume(attenuation);
}

void MovieSound::start() {
    if (!buffer_) return;
    buffer_->stop();
    zero(0, kRingFrames);
    buffer_->set_position(0);
    last_cursor_ = 0;
    played_ = written_ = skip_ = 0;
    buffer_->play_looping();
}

void MovieSound::zero(uint64_t from, uint64_t frames) {
    while (frames > 0) {
        // A run that crosses the ring's end is done in two turns: frame 88100 with 300 frames
        // clears 100 at the end, then 200 from position 0.
        uint32_t at = uint32_t(from % kRingFrames);
        uint32_t n = uint32_t(std::min<uint64_t>(frames, kRingFrames - at));
        LockedRegion r;
        if (buffer_->lock(at * kFrameBytes, n * kFrameBytes, r)) {
            std::memset(r.part1, 0, r.size1);
            if (r.part2) std::memset(r.part2, 0, r.size2);
            buffer_->unlock(r);
        }
        from += n;
        frames -= n;
    }
}

uint64_t MovieSound::played() {
    if (!buffer_) return played_;
    uint32_t cursor = buffer_->play_cursor();
    uint32_t size = kRingFrames * kFrameBytes;
    // Adding size before the modulo handles a cursor that wrapped: from byte 352400 to byte 400 is
    // 800 bytes, or 200 frames. A full lap between two calls would read as no movement.
    uint32_t taken = (cursor + size - last_cursor_) % size / kFrameBytes;
    if (taken > 0) {
        zero(played_, taken);
        played_ += taken;
        last_cursor_ = cursor;
    }
    return played_;
}

void MovieSound::place_next(int64_t frame) {
    skip_ = 0;
    if (frame >= int64_t(written_)) {
        // Silence is already there: the device made everything it took silent
        // and nothing was written beyond written_.
        written_ = uint64_t(frame);
    } else {
        // With written_ at 0 and a frame of -441, the first 441 frames are dropped.
        skip_ = uint64_t(int64_t(written_) - frame);
    }
}

uint32_t MovieSound::write(const int16_t* samples, uint32_t frames) {
    if (!buffer_) return frames;
    played();
    if (written_ < played_) {
        // Fell behind: the frames whose time has passed are not heard, so the
        // rest stays in time.
        skip_ += played_ - written_;
        written_ = played_;
    }
    uint32_t dropped = uint32_t(std::min<uint64_t>(skip_, frames));
    skip_ -= dropped;
    samples += size_t(dropped) * 2;
    frames -= dropped;
    uint64_t ahead = written_ - played_;
    // At 88000 frames ahead, 136 still fit: 88200 less the guard of 64 less 88000.
    uint64_t room = kRingFrames - kGuardFrames > ahead ? kRingFrames - kGuardFrames - ahead : 0;
    uint32_t n = uint32_t(std::min<uint64_t>(frames, room));
    uint32_t done = 0;
    while (done < n) {
        uint32_t at = uint32_t((written_ + done) % kRingFrames);
        uint32_t part = std::min(n - done, kRingFrames - at);
        LockedRegion r;
        // A refused lock ends the copy early; written_ and the result count just what went in, so
        // the caller can offer the rest again.
        if (!buffer_->lock(at * kFrameBytes, part * kFrameBytes, r)) break;
        std::memcpy(r.part1, samples + size_t(done) * 2, r.size1);
        buffer_->unlock(r);
        done += part;
    }
    written_ += done;
    // The device's mutex, taken after the bytes are in, hands them over to the
    // mixing thread.
    if (done > 0) buffer_->play_cursor();
    return dropped + done;
}

}  // namespace q
