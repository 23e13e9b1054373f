// The software mixer behind both audio backends: secondary buffers in any PCM
// format (8/16-bit, mono/stereo, any rate), mixed into 16-bit stereo at the
// device rate. The SDL backend calls mix() from its audio callback; the headless
// backend calls it as virtual time passes.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio.h"

namespace q {

class MixBuffer;

// Taps and phases of the windowed-sinc resampler used when a buffer's rate is
// not the device's.
constexpr int kResampleTaps = 16;
constexpr int kResamplePhases = 256;

class AudioMixer final : public AudioDevice {
public:
    explicit AudioMixer(uint32_t rate);
    ~AudioMixer() override;

    SoundBuffer* create_buffer(const WaveFormat& format, uint32_t bytes) override;
    void release_buffer(SoundBuffer* buffer) override;
    uint32_t rate() const override { return rate_; }

    // Writes `frames` stereo frames (interleaved int16) of the mix of every
    // playing buffer, advancing their play cursors. Allocates nothing.
    void mix(int16_t* out, uint32_t frames);

    std::mutex& mutex() { return mutex_; }

    // Whether any buffer is playing (the output carries more than silence).
    bool any_playing();
    // Called, without the mixer's lock held, whenever a stopped buffer starts
    // playing: an output that stopped during silence starts again.
    void set_start_listener(void (*listener)(void*), void* context);

private:
    friend class MixBuffer;
    void buffer_started();

    uint32_t rate_;
    void (*start_listener_)(void*) = nullptr;
    void* start_context_ = nullptr;
    std::mutex mutex_;
    std::vector<std::unique_ptr<MixBuffer>> buffers_;
    std::vector<int32_t> accumulator_;
};

}  // namespace q
