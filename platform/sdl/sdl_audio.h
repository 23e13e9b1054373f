// The SDL sound device: an SDL audio device at the primary format whose
// callback runs the software mixer.
#pragma once
#include <memory>
#include <string>

#include "platform/audio.h"
#include "platform/audio_mixer.h"

namespace q {

class SdlAudio final : public AudioOutput {
public:
    ~SdlAudio() override;
    AudioDevice* open(uint32_t rate, std::string& error) override;
    void close() override;
    bool real_time() const override { return true; }

private:
    std::unique_ptr<AudioMixer> mixer_;
    uint32_t device_ = 0;
    bool subsystem_ = false;
};

}  // namespace q
