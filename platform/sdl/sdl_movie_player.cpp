#include "platform/sdl/sdl_movie_player.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdint>

namespace q {
namespace {

constexpr int64_t kSoundLeadMs = 250;   // sound written ahead of the clock
constexpr int64_t kCursorStepMs = 30;   // the device takes sound in pieces of about this
constexpr int64_t kStallMs = 250;       // a play position that stays this long: the device is not playing

int64_t steady_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int64_t ms_of_frames(int64_t frames) { return frames * 1000 / kMovieAudioRate; }

}  // namespace

SdlMoviePlayer::SdlMoviePlayer(Window& window) : window_(window) {
    if (window_.shows_movie_planes()) return;  // the window takes the decoder's planes
    for (Picture& p : queue_) p.pixels.assign(size_t(kScreenWidth) * kScreenHeight, 0xFF000000u);
}

SdlMoviePlayer::~SdlMoviePlayer() { stop(); }

Status SdlMoviePlayer::open(const std::string& path) {
    stop();
    path_ = path;
    return decoder_.open(path, MovieDecoder::Streams::PicturesOnly);
}

void SdlMoviePlayer::play(AudioDevice* sound, int32_t attenuation) {
    if (!decoder_.is_open() || thread_.joinable()) return;
    // Sound is optional: if a step fails, the movie runs silent on the wall clock. This comes
    // before restart_locked(), which reads the sound's positions.
    if (decoder_.has_audio() && sound_.open(sound, attenuation)) {
        if (sound_decoder_.open(path_, MovieDecoder::Streams::SoundOnly).ok()) sound_.start();
        else sound_.close();
    }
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

void SdlMoviePlayer::set_volume(int32_t attenuation) {
    if (sound_.volume() != attenuation) sound_.set_volume(attenuation);
}

// A new pass of the movie: its sound follows what is still to be heard of the
// last pass, and its clock starts from 0.
void SdlMoviePlayer::restart_locked() {
    head_ = count_ = 0;
    input_done_ = false;
    last_ms_ = 0;
    pending_ = false;
    pending_done_ = 0;
    sound_placed_ = false;
    sound_ended_ = !sound_.active();
    // The larger of the two, in case the play position is past the last frame written. With 48000
    // frames written and 47000 played, the pass starts at 48000 and its clock is negative until
    // the other 1000 are heard.
    loop_frame_ = std::max(sound_.written(), sound_.played());
    int64_t now = steady_ms();
    seen_played_ = sound_.played();
    seen_moved_ms_ = now;
    // Low enough that clock_ms() does not raise the negative time of a new pass.
    last_clock_ms_ = INT64_MIN / 2;
    wall_start_ms_ = now;
}

// The sound's play position moves and has something to play.
bool SdlMoviePlayer::sound_flows(int64_t now) {
    if (!sound_.active()) return false;
    uint64_t played = sound_.played();
    if (played != seen_played_) {
        seen_played_ = played;
        seen_moved_ms_ = now;
    }
    return played < sound_.written() && now - seen_moved_ms_ < kStallMs;
}

// The movie's time: the sound played so far while sound flows (between two
// moves of the play position the wall clock fills in), else the wall clock
// carried on from where the sound left it.
int64_t SdlMoviePlayer::clock_ms() {
    int64_t now = steady_ms();
    if (sound_flows(now)) {
        int64_t ms = ms_of_frames(int64_t(seen_played_) - int64_t(loop_frame_)) +
                     std::min(now - seen_moved_ms_, kCursorStepMs);
        // Keeps time from running backwards: if 500 plus the 30 ms cap gave 530 and the next
        // position reads 520, the clock holds at 530.
        ms = std::max(ms, last_clock_ms_);
        last_clock_ms_ = ms;
        // With now at 10000 and ms at 4000 this is 6000, so a call 5 ms later without sound reads
        // 4005, with no jump.
        wall_start_ms_ = now - ms;
        return ms;
    }
    last_clock_ms_ = now - wall_start_ms_;
    return last_clock_ms_;
}

bool SdlMoviePlayer::write_sound() {
    if (!sound_placed_) {
        // This pass's sound starts where its file puts it against the first picture.
        sound_.place_next(int64_t(loop_frame_) + sound_decoder_.audio_ms() * kMovieAudioRate / 1000);
        sound_placed_ = true;
    }
    // If the buffer takes 600 of 1024 frames, pending_done_ becomes 600 and the next call offers
    // the remaining 424.
    uint32_t left = uint32_t(sound_decoder_.audio_frames()) - pending_done_;
    uint32_t took = sound_.write(sound_decoder_.audio() + size_t(pending_done_) * kMovieAudioChannels, left);
    pending_done_ += took;
    if (pending_done_ >= uint32_t(sound_decoder_.audio_frames())) pending_ = false;
    return took == left;
}

void SdlMoviePlayer::feed_sound(int64_t now_ms) {
    while (!sound_ended_) {
        if (!pending_) {
            // Sound written up to 1240 ms at clock 1000 is 240 ahead, so one more piece is
            // decoded; the lead may pass the limit by that piece.
            int64_t ahead = ms_of_frames(int64_t(sound_.written()) - int64_t(loop_frame_)) - now_ms;
            if (ahead > kSoundLeadMs) return;
            MovieDecoder::Got got = sound_decoder_.next();
            if (got == MovieDecoder::Got::End) {
                sound_ended_ = true;
                return;
            }
            if (got != MovieDecoder::Got::Audio) continue;
            pending_ = true;
            pending_done_ = 0;
        }
        if (!write_sound()) return;  // the buffer is full
    }
}

bool SdlMoviePlayer::fill(int64_t now_ms) {
    feed_sound(now_ms);
    // The window copies the planes it is handed, so that only one picture is
    // decoded ahead, in the decoder itself; scaled frames queue a few.
    const size_t ahead = window_.shows_movie_planes() ? 1 : kQueued;
    while (!input_done_ && count_ < ahead) {
        switch (decoder_.next()) {
            case MovieDecoder::Got::Video: {
                Picture& p = queue_[(head_ + count_) % kQueued];
                MoviePlanes planes;
                p.planar = window_.shows_movie_planes() && decoder_.video_planes(planes);
                if (p.planar) {
                    p.planes = planes;  // the decoder's own: it decodes no further until this is shown
                } else {
                    if (p.pixels.empty()) p.pixels.assign(size_t(kScreenWidth) * kScreenHeight, 0xFF000000u);
                    decoder_.scale_video(p.pixels.data());
                }
                p.ms = decoder_.video_ms();
                last_ms_ = p.ms;
                ++count_;
                break;
            }
            case MovieDecoder::Got::Audio: break;  // the sound decoder reads the sound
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
                if (sound_.active() && !sound_decoder_.rewind()) sound_ended_ = true;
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
        if (due && due->planar) window_.present_movie(due->planes);
        else if (due) window_.present(due->pixels.data(), 0, 0, kScreenWidth, kScreenHeight);
        bool finished = !more && count_ == 0 && now >= last_ms_ + decoder_.frame_ms() && !sound_flows(steady_ms());
        // Asleep until the next picture is due; at the end, until the last
        // picture's time is over or the sound may have stopped.
        int64_t wait_ms = count_ > 0 ? queue_[head_].ms - now : std::max<int64_t>(decoder_.frame_ms(), 5);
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
        if (wait_ms > 0) wake_.wait_for(lock, std::chrono::milliseconds(std::min<int64_t>(wait_ms, kSoundLeadMs / 2)));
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
    // Cleared here so that ended() is false at once, before the thread has acted.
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
        window_.end_movie();
        SDL_ShowCursor(SDL_ENABLE);
    }
    sound_.close();
    sound_decoder_.close();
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
