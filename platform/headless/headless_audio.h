// The headless sound device: the same mixer, stepped on virtual time, with the
// mixed output optionally written as a 16-bit stereo WAV file.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "common/result.h"
#include "platform/audio.h"
#include "platform/audio_mixer.h"

namespace q {

class HeadlessAudio final : public AudioOutput {
public:
    ~HeadlessAudio() override;
    // Where the mix goes; empty for none. Call before open.
    void capture_to(std::string path) { capture_path_ = std::move(path); }
    // Answers open with a failure, as a machine without a sound device does.
    void fail_open(bool fail) { fail_open_ = fail; }

    Result<AudioDevice*> open(uint32_t rate) override;
    void close() override;
    bool real_time() const override { return false; }

    // Mixes every frame due up to virtual time `ms` (frame 0 at time 0).
    void advance_to(uint64_t ms);
    AudioMixer* mixer() { return mixer_.get(); }
    uint64_t frames_mixed() const { return frames_done_; }
    // Finishes the capture file; an error when it could not be written.
    Status finish();

private:
    std::string capture_path_;
    bool fail_open_ = false;
    std::unique_ptr<AudioMixer> mixer_;
    uint64_t frames_done_ = 0;
    FILE* file_ = nullptr;
    bool write_failed_ = false;
    std::vector<int16_t> scratch_;
};

// The 44-byte header of a 16-bit stereo PCM WAV file of `frames` frames.
void wav_header(uint8_t out[44], uint32_t rate, uint32_t frames);

}  // namespace q
