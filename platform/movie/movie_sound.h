// A movie's sound on the sound device: one secondary buffer (a ring of two
// seconds at 44.1 kHz, 16-bit stereo) that the player writes ahead of the
// device's play position. Positions count frames (one sample a channel) on the
// buffer's own timeline, which starts with start(); the player keeps its movie
// clock from played(). One thread writes and reads positions; the volume may be
// set from another.
#pragma once
#include <atomic>
#include <cstdint>

#include "platform/audio.h"

namespace q {

class MovieSound {
public:
    static constexpr uint32_t kRingFrames = 2 * 44100;

    MovieSound() = default;
    ~MovieSound() { close(); }
    MovieSound(const MovieSound&) = delete;
    MovieSound& operator=(const MovieSound&) = delete;

    // A stopped, silent buffer on `device` at `attenuation` (hundredths of a
    // decibel). False, and no sound, without a device or when it refuses.
    bool open(AudioDevice* device, int32_t attenuation);
    // Stops and releases the buffer.
    void close();
    bool active() const { return buffer_ != nullptr; }

    void set_volume(int32_t attenuation);
    int32_t volume() const { return volume_.load(std::memory_order_relaxed); }

    // Plays from frame 0 of the timeline.
    void start();
    // Frames the device has taken since start(). What it took becomes silence,
    // so a writer that falls behind leaves a gap, never old sound played again.
    // Call at least once a ring (two seconds).
    uint64_t played();
    // The end of what was written (frames).
    uint64_t written() const { return written_; }
    // The next frames written belong at `frame`: silence up to it, or the part
    // of them already past (or before the timeline's start) is dropped.
    void place_next(int64_t frame);
    // Writes interleaved stereo frames after what was written, as many as fit
    // ahead of the play position; returns how many were taken (dropped ones
    // count as taken). Frames whose place the device has already passed are
    // dropped, so the sound stays on its timeline.
    uint32_t write(const int16_t* samples, uint32_t frames);

private:
    void zero(uint64_t from, uint64_t frames);

    AudioDevice* device_ = nullptr;
    SoundBuffer* buffer_ = nullptr;
    std::atomic<int32_t> volume_{0};
    uint32_t last_cursor_ = 0;  // bytes
    uint64_t played_ = 0;
    uint64_t written_ = 0;
    uint64_t skip_ = 0;         // frames of the next writes that are already past
};

}  // namespace q
