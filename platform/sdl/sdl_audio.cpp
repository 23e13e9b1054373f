/*
 * Runs the mixer from an SDL audio callback while a keeper thread closes and reopens the device.
 * open() makes the first device itself, so that a failure reaches the caller; from then on
 * keep_device() does the opening. A starting buffer reports through on_start(), which only sets a
 * flag and notifies the keeper. close() can be called repeatedly, as each step checks whether
 * there is something to release.
 */
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>

#include <chrono>

#include "common/log.h"

namespace q {

namespace {

void mix_callback(void* user, Uint8* stream, int len) {
    // A stereo frame of 16-bit samples takes 4 bytes, so a 4096-byte stream asks for 1024 frames.
    static_cast<AudioMixer*>(user)->mix(reinterpret_cast<int16_t*>(stream), uint32_t(len / 4));
}

// While the device is closed and a sound asks for it, a failed open is tried again this often.
constexpr auto kReopenRetry = std::chrono::seconds(1);

}  // namespace

SdlAudio::~SdlAudio() { close(); }

Result<uint32_t> SdlAudio::open_device() {
    SDL_AudioSpec want{}, have{};
    want.freq = int(rate_);
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    // Both sizes give about 23 ms: 1024 frames at 44100 Hz, 512 at 22050 Hz.
    want.samples = rate_ >= 44100 ? 1024 : 512;
    want.callback = mix_callback;
    want.userdata = mixer_.get();
    uint32_t device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) return Error{std::string("cannot open the sound device: ") + SDL_GetError()};
    // SDL opens a device paused; without this call the callback would not run.
    SDL_PauseAudioDevice(device, 0);
    return device;
}

Result<AudioDevice*> SdlAudio::open(uint32_t rate) {
    if (!subsystem_) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return Error{std::string("cannot start the sound system: ") + SDL_GetError()};
        subsystem_ = true;
    }
    rate_ = rate;
    mixer_ = std::make_unique<AudioMixer>(rate);
    Result<uint32_t> device = open_device();  // at start-up the device must be there
    if (!device) {
        mixer_.reset();
        return device.error();
    }
    {
        std::lock_guard<std::mutex> g(mutex_);
        device_ = *device;
        quit_ = false;
        start_requested_ = false;
    }
    mixer_->set_start_listener(&SdlAudio::on_start, this);
    keeper_ = std::thread([this] { keep_device(); });
    return static_cast<AudioDevice*>(mixer_.get());
}

void SdlAudio::on_start(void* self) {
    SdlAudio& a = *static_cast<SdlAudio*>(self);
    {
        std::lock_guard<std::mutex> g(a.mutex_);
        a.start_requested_ = true;
    }
    a.changed_.notify_all();
}

void SdlAudio::keep_device() {
    std::unique_lock<std::mutex> lock(mutex_);
    uint32_t silent_ms = 0;
    // Two looks per silence period: 2000 gives steps of 1000 ms, and the second silent look in a
    // row closes the device. The floor of 1 keeps a tiny silence_ms_ from making the wait zero.
    const uint32_t step_ms = silence_ms_ / 2 ? silence_ms_ / 2 : 1;
    bool retry = false;  // the last open failed
    while (!quit_) {
        if (device_) {
            // Open: look at the mix now and then; close after silence_ms of silence.
            changed_.wait_for(lock, std::chrono::milliseconds(step_ms), [this] { return quit_; });
            if (quit_) break;
            start_requested_ = false;
            if (mixer_->any_playing()) {
                silent_ms = 0;
                continue;
            }
            silent_ms += step_ms;
            if (silent_ms < silence_ms_) continue;
            uint32_t device = device_;
            device_ = 0;
            // on_start() needs this mutex. A buffer that starts during the close can thus still
            // leave its request, which the closed branch finds without sleeping.
            lock.unlock();
            SDL_CloseAudioDevice(device);
            lock.lock();
            continue;
        }
        // Closed: sleep until a buffer starts playing (or retry a failed open).
        if (retry) changed_.wait_for(lock, kReopenRetry, [this] { return quit_ || start_requested_; });
        else changed_.wait(lock, [this] { return quit_ || start_requested_; });
        if (quit_) break;
        start_requested_ = false;
        // The sound may have ended before the retry; the keeper then goes back to sleeping without
        // a timeout.
        if (!mixer_->any_playing()) {
            retry = false;
            continue;
        }
        lock.unlock();
        Result<uint32_t> device = open_device();
        lock.lock();
        if (!device) {
            if (!retry) log_line("the sound device did not open again: " + device.message());
            retry = true;
            continue;
        }
        retry = false;
        silent_ms = 0;
        device_ = *device;
    }
}

bool SdlAudio::device_open() {
    std::lock_guard<std::mutex> g(mutex_);
    return device_ != 0;
}

void SdlAudio::close() {
    uint32_t device = 0;
    {
        std::lock_guard<std::mutex> g(mutex_);
        quit_ = true;
    }
    changed_.notify_all();
    // Joined without holding the mutex, which the keeper needs in order to see quit_ and leave.
    // After the join it can open no further device.
    if (keeper_.joinable()) keeper_.join();
    {
        std::lock_guard<std::mutex> g(mutex_);
        device = device_;
        device_ = 0;
    }
    // The device goes before the mixer, because its callback holds a raw pointer to the mixer.
    if (device) SDL_CloseAudioDevice(device);
    if (mixer_) mixer_->set_start_listener(nullptr, nullptr);
    mixer_.reset();
    if (subsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_ = false;
    }
}

}  // namespace q
