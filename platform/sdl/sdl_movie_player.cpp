#include "platform/sdl/sdl_movie_player.h"

#include <SDL.h>

#include <chrono>

namespace q {
namespace {

constexpr int64_t kSoundLeadMs = 250;     // sound queued ahead of the clock
constexpr int kBytesPerSecond = kMovieAudioRate * kMovieAudioChannels * 2;

int64_t steady_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

SdlMoviePlayer::SdlMoviePlayer(Window& window) : window_(window) {
    for (Picture& p : queue_) p.pixels.assign(size_t(kScreenWidth) * kScreenHeight, 0xFF000000u);
}

SdlMoviePlayer::~SdlMoviePlayer() { stop(); }

Status SdlMoviePlayer::open(const std::string& path) {
    stop();
    return decoder_.open(path);
}

void SdlMoviePlayer::open_audio() {
    if (!decoder_.has_audio()) return;
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    SDL_AudioSpec want{};
    want.freq = kMovieAudioRate;
    want.format = AUDIO_S16SYS;
    want.channels = kMovieAudioChannels;
    want.samples = 1024;
    audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
}

void SdlMoviePlayer::close_audio() {
    if (audio_) SDL_CloseAudioDevice(audio_);
    audio_ = 0;
}

void SdlMoviePlayer::play() {
    if (!decoder_.is_open() || thread_.joinable()) return;
    open_audio();
    SDL_ShowCursor(SDL_DISABLE);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = rewind_ = ended_ = failed_ = false;
        shown_ = -1;
        dropped_ = 0;
        restart_locked();
    }
    thread_ = std::thread([this] { run(); });
}

void SdlMoviePlayer::restart_locked() {
    head_ = count_ = 0;
    input_done_ = false;
    last_ms_ = 0;
    audio_queued_ = 0;
    if (audio_) {
        SDL_ClearQueuedAudio(audio_);
        SDL_PauseAudioDevice(audio_, 0);
    }
    wall_start_ms_ = steady_ms();
}

// The movie's time: the sound played so far while sound flows, else the wall
// clock carried on from where the sound left it.
int64_t SdlMoviePlayer::clock_ms() {
    int64_t now = steady_ms();
    if (audio_) {
        uint32_t waiting = SDL_GetQueuedAudioSize(audio_);
        if (waiting > 0) {
            int64_t played = int64_t((audio_queued_ - waiting) * 1000 / kBytesPerSecond);
            wall_start_ms_ = now - played;
            return played;
        }
    }
    return now - wall_start_ms_;
}

void SdlMoviePlayer::queue_sound() {
    if (!audio_) return;
    uint32_t bytes = uint32_t(decoder_.audio_frames()) * kMovieAudioChannels * 2;
    if (SDL_QueueAudio(audio_, decoder_.audio(), bytes) == 0) audio_queued_ += bytes;
}

bool SdlMoviePlayer::fill(int64_t now_ms) {
    while (!input_done_ && count_ < kQueued) {
        if (audio_ && count_ > 0) {
            int64_t sound_ahead = int64_t(audio_queued_ * 1000 / kBytesPerSecond) - now_ms;
            if (sound_ahead > kSoundLeadMs) break;
        }
        switch (decoder_.next()) {
            case MovieDecoder::Got::Video: {
                Picture& p = queue_[(head_ + count_) % kQueued];
                decoder_.scale_video(p.pixels.data());
                p.ms = decoder_.video_ms();
                last_ms_ = p.ms;
                ++count_;
                break;
            }
            case MovieDecoder::Got::Audio: queue_sound(); break;
            case MovieDecoder::Got::End: input_done_ = true; break;
        }
    }
    return !input_done_ || count_ > 0;
}

void SdlMoviePlayer::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        if (quit_) return;
        if (rewind_) {
            rewind_ = false;
            ended_ = false;
            shown_ = -1;
            if (!decoder_.rewind()) {
                ended_ = failed_ = true;
            } else {
                restart_locked();
            }
        }
        if (ended_) {
            wake_.wait(lock, [this] { return quit_ || rewind_; });
            continue;
        }
        lock.unlock();
        int64_t now = clock_ms();
        bool more = fill(now);
        // Show the latest frame whose time has come; earlier ones are passed over.
        const Picture* due = nullptr;
        uint64_t passed = 0;
        while (count_ > 0 && (queue_[head_].ms <= now || (shown_ < 0 && !due))) {
            if (due) ++passed;
            due = &queue_[head_];
            head_ = (head_ + 1) % kQueued;
            --count_;
            now = clock_ms();
        }
        if (due) window_.present(due->pixels.data(), 0, 0, kScreenWidth, kScreenHeight);
        bool finished = !more && count_ == 0 && now >= last_ms_ + decoder_.frame_ms() &&
                        (!audio_ || SDL_GetQueuedAudioSize(audio_) == 0);
        int64_t wait_ms = count_ > 0 ? queue_[head_].ms - now : 5;
        lock.lock();
        if (due) {
            ++shown_;
            dropped_ += passed;
            shown_ += int64_t(passed);
        }
        if (finished) {
            ended_ = true;
            continue;
        }
        if (wait_ms > 0) wake_.wait_for(lock, std::chrono::milliseconds(std::min<int64_t>(wait_ms, 10)));
    }
}

bool SdlMoviePlayer::ended() {
    std::lock_guard<std::mutex> lock(mutex_);
    return !thread_.joinable() || ended_;
}

void SdlMoviePlayer::rewind() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (failed_) return;
    rewind_ = true;
    ended_ = false;
    wake_.notify_all();
}

void SdlMoviePlayer::stop() {
    if (thread_.joinable()) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            quit_ = true;
            wake_.notify_all();
        }
        thread_.join();
        SDL_ShowCursor(SDL_ENABLE);
    }
    close_audio();
    decoder_.close();
}

int64_t SdlMoviePlayer::frame_shown() {
    std::lock_guard<std::mutex> lock(mutex_);
    return shown_;
}

uint64_t SdlMoviePlayer::frames_dropped() {
    std::lock_guard<std::mutex> lock(mutex_);
    return dropped_;
}

}  // namespace q
