// The SDL sound device: an SDL audio device at the primary format whose
// callback runs the software mixer. While no buffer plays, the device is
// closed, so that a silent game has no audio thread waking; the first buffer
// that starts playing opens it again.
#pragma once
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/audio.h"
#include "platform/audio_mixer.h"

namespace q {

class SdlAudio final : public AudioOutput {
public:
    // `silence_ms`: how long the mix may stay silent before the device closes.
    explicit SdlAudio(uint32_t silence_ms = 2000) : silence_ms_(silence_ms) {}
    ~SdlAudio() override;
    Result<AudioDevice*> open(uint32_t rate) override;
    void close() override;
    bool real_time() const override { return true; }

    // Whether the SDL device is open now (tests).
    bool device_open();

private:
    Result<uint32_t> open_device();
    void keep_device();  // the keeper thread: closes the device in silence, opens it for a sound
    static void on_start(void* self);

    uint32_t silence_ms_;
    uint32_t rate_ = 44100;
    std::unique_ptr<AudioMixer> mixer_;
    bool subsystem_ = false;
    std::mutex mutex_;  // guards the fields below; never held across an SDL call
    std::condition_variable changed_;
    uint32_t device_ = 0;
    bool start_requested_ = false;
    bool quit_ = false;
    std::thread keeper_;
};

}  // namespace q
