#include "platform/sdl/sdl_audio.h"

#include <SDL.h>

namespace q {

namespace {

void mix_callback(void* user, Uint8* stream, int len) {
    static_cast<AudioMixer*>(user)->mix(reinterpret_cast<int16_t*>(stream), uint32_t(len / 4));
}

}  // namespace

SdlAudio::~SdlAudio() { close(); }

AudioDevice* SdlAudio::open(uint32_t rate, std::string& error) {
    if (!subsystem_) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = std::string("cannot start the sound system: ") + SDL_GetError();
            return nullptr;
        }
        subsystem_ = true;
    }
    mixer_ = std::make_unique<AudioMixer>(rate);
    SDL_AudioSpec want{}, have{};
    want.freq = int(rate);
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = rate >= 44100 ? 1024 : 512;
    want.callback = mix_callback;
    want.userdata = mixer_.get();
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        error = std::string("cannot open the sound device: ") + SDL_GetError();
        mixer_.reset();
        return nullptr;
    }
    SDL_PauseAudioDevice(device_, 0);
    return mixer_.get();
}

void SdlAudio::close() {
    if (device_) {
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
    mixer_.reset();
    if (subsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_ = false;
    }
}

}  // namespace q
