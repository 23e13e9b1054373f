// A sound buffer that only records the volume set on it.
#pragma once
#include "platform/audio.h"

namespace q {

class VolumeOnlyBuffer final : public SoundBuffer {
public:
    // `initial` is what volume() answers before anything was set.
    explicit VolumeOnlyBuffer(int32_t initial = 1) : volume_(initial) {}
    bool lock(uint32_t, uint32_t, LockedRegion&) override { return false; }
    void unlock(const LockedRegion&) override {}
    void play_looping() override {}
    void stop() override {}
    bool playing() const override { return true; }
    uint32_t play_cursor() const override { return 0; }
    void set_position(uint32_t) override {}
    void set_volume(int32_t v) override { volume_ = v; }
    int32_t volume() const override { return volume_; }
    uint32_t size() const override { return 0; }

private:
    int32_t volume_;
};

}  // namespace q
