// The sound device and its secondary buffers (stand-in for DirectSound).
// A buffer is a ring of bytes in its own wave format; the device mixes every
// playing buffer into its output at the device format (16-bit stereo).
#pragma once
#include <cstdint>
#include <string>

#include "common/result.h"

namespace q {

// The PCM wave format of a buffer, as a WAV file's `fmt ` chunk gives it.
struct WaveFormat {
    uint16_t format_tag = 1;
    uint16_t channels = 2;
    uint32_t samples_per_sec = 44100;
    uint32_t bytes_per_sec = 44100 * 4;
    uint16_t block_align = 4;
    uint16_t bits_per_sample = 16;
};

// A region of a buffer handed out by lock: one part, or two when it wraps.
struct LockedRegion {
    uint8_t* part1 = nullptr;
    uint32_t size1 = 0;
    uint8_t* part2 = nullptr;
    uint32_t size2 = 0;
};

constexpr int32_t kSilentAttenuation = -10000;  // hundredths of a decibel

class SoundBuffer {
public:
    virtual ~SoundBuffer() = default;
    // Hands out `length` bytes from `offset` (wrapping at the end). False when the
    // region does not fit the buffer.
    virtual bool lock(uint32_t offset, uint32_t length, LockedRegion& out) = 0;
    virtual void unlock(const LockedRegion& region) = 0;
    virtual void play_looping() = 0;
    virtual void stop() = 0;
    virtual bool playing() const = 0;
    // Byte offset of the next byte the device will take.
    virtual uint32_t play_cursor() const = 0;
    virtual void set_position(uint32_t offset) = 0;
    // Hundredths of a decibel, -10000 (silence) to 0; gain = 10^(v / 2000).
    virtual void set_volume(int32_t attenuation) = 0;
    virtual int32_t volume() const = 0;
    virtual uint32_t size() const = 0;
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // A new stopped buffer of `bytes` bytes (silence) in `format`; nullptr when
    // the format cannot be played or the size is 0.
    virtual SoundBuffer* create_buffer(const WaveFormat& format, uint32_t bytes) = 0;
    virtual void release_buffer(SoundBuffer* buffer) = 0;
    // The output rate in frames per second (44100 or 22050).
    virtual uint32_t rate() const = 0;
};

}  // namespace q

namespace q {

// Opens the sound device at start-up, at the game's primary rate.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // The device (never null), or why there is no usable sound device.
    virtual Result<AudioDevice*> open(uint32_t rate) = 0;
    // Stops the device; every buffer must have been released.
    virtual void close() = 0;
    // True when the device plays in real time by itself (channels then need
    // threads of their own); false when a driver steps it on virtual time.
    virtual bool real_time() const = 0;
};

}  // namespace q
