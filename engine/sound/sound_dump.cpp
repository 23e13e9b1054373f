/*
 * Writes the sound state into a JSON object as channels, ducking, failures and mixer values,
 * leaving other keys in it alone. It takes no lock itself and asks each open buffer for its
 * volume, so no channel may be closed meanwhile.
 */
#include "engine/sound/sound_dump.h"

#include <nlohmann/json.hpp>

#include <string>

namespace q {

void dump_sound_state(const SoundState& s, nlohmann::json& j) {
    nlohmann::json list = nlohmann::json::array();
    for (int ch = 0; ch < kSoundChannels; ++ch) {
        const SoundChannel& c = s.channels[size_t(ch)];
        std::string path = c.path.data();
        size_t slash = path.rfind('/');
        list.push_back({{"index", ch},
                        {"playing", c.buffer != nullptr},
                        {"file", c.buffer ? path.substr(slash == std::string::npos ? 0 : slash + 1) : std::string()},
                        {"loop", c.loop != 0},
                        {"wait", c.wait != 0},
                        {"volume", c.buffer ? c.buffer->volume() : kSilentAttenuation},
                        {"fading_in", c.fading_in != 0},
                        {"fading_out", c.fading_out != 0}});
    }
    j["channels"] = list;
    j["ducking"] = {{"ducked", s.ducking.ducked != 0},
                    {"effect", s.ducking.ducked_effect},
                    {"bgm", s.ducking.ducked_bgm}};
    j["sound_failures"] = s.failures_shown;
    j["voice_requested"] = s.voice_requested != 0;
    // The pairs hold references, so neither control is copied.
    for (const auto& [name, m] : {std::pair<const char*, const MixerControl&>{"master", s.master}, {"wave", s.wave}})
        j["mixer"][name] = {{"available", m.available != 0}, {"value", m.current_value}, {"startup", m.startup_value}};
}

}  // namespace q
