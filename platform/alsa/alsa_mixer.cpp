/*
 * Reads and sets the playback volume of one named control, scaling between the card's own range
 * and 0 to kMixerFullScale. AlsaMixer keeps no state: each call builds an OpenMixer on the stack,
 * whose constructor looks up the control and its channels and whose destructor closes the handle.
 * A failure at any step comes back as false.
 */
#include "platform/alsa/alsa_mixer.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cstdio>

namespace q {
namespace {

const char* control_name(MixerLine line) { return line == MixerLine::Master ? "Master" : "PCM"; }

// ALSA prints its own errors to stderr; a missing card is not an error here.
void quiet_errors(const char*, int, const char*, int, const char*, ...) {}

// The default card's mixer, open for one operation.
class OpenMixer {
public:
    explicit OpenMixer(MixerLine line) {
        snd_lib_error_set_handler(quiet_errors);
        if (snd_mixer_open(&mixer_, 0) < 0) {
            mixer_ = nullptr;
            return;
        }
        // From here an early return leaves mixer_ set, so the destructor still closes it, and
        // elem_ null, which makes read and write refuse.
        if (snd_mixer_attach(mixer_, "default") < 0 || snd_mixer_selem_register(mixer_, nullptr, nullptr) < 0 ||
            snd_mixer_load(mixer_) < 0)
            return;
        snd_mixer_selem_id_t* id;
        snd_mixer_selem_id_alloca(&id);
        snd_mixer_selem_id_set_index(id, 0);
        snd_mixer_selem_id_set_name(id, control_name(line));
        snd_mixer_elem_t* e = snd_mixer_find_selem(mixer_, id);
        if (!e || !snd_mixer_selem_has_playback_volume(e)) return;
        // An empty range is refused because read divides by high_ - low_.
        if (snd_mixer_selem_get_playback_volume_range(e, &low_, &high_) < 0 || high_ <= low_) return;
        // Packs the channels that exist, so values[i] in read and write means the i-th channel
        // found, not ALSA channel number i.
        for (int c = 0; c <= SND_MIXER_SCHN_LAST && count_ < kMixerMaxChannels; ++c)
            if (snd_mixer_selem_has_playback_channel(e, snd_mixer_selem_channel_id_t(c)))
                ids_[count_++] = snd_mixer_selem_channel_id_t(c);
        // Set last: a non-null elem_ means the range is valid and there is at least one channel.
        if (count_) elem_ = e;
    }
    ~OpenMixer() {
        if (mixer_) snd_mixer_close(mixer_);
    }
    OpenMixer(const OpenMixer&) = delete;
    OpenMixer& operator=(const OpenMixer&) = delete;

    bool found() const { return elem_ != nullptr; }
    uint32_t channels() const { return count_; }

    bool read(uint32_t* values, uint32_t n) {
        if (!elem_ || n > count_) return false;
        for (uint32_t i = 0; i < n; ++i) {
            long raw;
            if (snd_mixer_selem_get_playback_volume(elem_, ids_[i], &raw) < 0) return false;
            // Rounds down, so low_ gives 0 and high_ gives kMixerFullScale. The clamp keeps a raw
            // value outside the range from turning negative in the cast.
            values[i] = uint32_t((std::clamp(raw, low_, high_) - low_) * long(kMixerFullScale) / (high_ - low_));
        }
        return true;
    }

    bool write(const uint32_t* values, uint32_t n) {
        if (!elem_ || n > count_) return false;
        for (uint32_t i = 0; i < n; ++i) {
            const long v = long(std::min(values[i], kMixerFullScale));
            // Adding half the divisor rounds to the nearest step, which undoes the rounding down
            // in read when the card has far fewer steps than kMixerFullScale.
            const long raw = low_ + (v * (high_ - low_) + long(kMixerFullScale) / 2) / long(kMixerFullScale);
            // A failure here leaves the channels before i already changed.
            if (snd_mixer_selem_set_playback_volume(elem_, ids_[i], raw) < 0) return false;
        }
        return true;
    }

private:
    snd_mixer_t* mixer_ = nullptr;
    snd_mixer_elem_t* elem_ = nullptr;
    long low_ = 0, high_ = 0;
    snd_mixer_selem_channel_id_t ids_[kMixerMaxChannels]{};
    uint32_t count_ = 0;
};

class AlsaMixer final : public SystemMixer {
public:
    bool find(MixerLine line, MixerLineInfo& info) override {
        OpenMixer m(line);
        if (!m.found()) return false;
        info.channels = m.channels();
        info.minimum = 0;
        info.maximum = kMixerFullScale;
        return true;
    }
    bool read(MixerLine line, uint32_t* values, uint32_t channels) override {
        OpenMixer m(line);
        return m.read(values, channels);
    }
    bool write(MixerLine line, const uint32_t* values, uint32_t channels) override {
        OpenMixer m(line);
        return m.write(values, channels);
    }
};

}  // namespace

std::unique_ptr<SystemMixer> make_alsa_mixer() { return std::make_unique<AlsaMixer>(); }

}  // namespace q
