#include "platform/headless/headless_movie_player.h"

#include <algorithm>

namespace q {
namespace {

// Sound written ahead of the virtual clock: more than the longest step the
// driver takes between two polls of the player (a game tick sleeps 420 ms while
// a movie plays), and well inside the buffer's two seconds.
constexpr uint32_t kSoundLeadMs = 800;

uint64_t frames_of_ms(uint64_t ms) { return ms * kMovieAudioRate / 1000; }

}  // namespace

HeadlessMoviePlayer::HeadlessMoviePlayer(const VirtualTime& time, Window& window)
    : time_(time), window_(window), picture_(size_t(kScreenWidth) * kScreenHeight, 0xFF000000u) {}

Status HeadlessMoviePlayer::open(const std::string& path) {
    stop();
    path_ = path;
    return decoder_.open(path);
}

bool HeadlessMoviePlayer::decode_next_video() {
    for (;;) {
        switch (decoder_.next()) {
            case MovieDecoder::Got::Video: return true;
            case MovieDecoder::Got::Audio: continue;
            case MovieDecoder::Got::End: return false;
        }
    }
}

void HeadlessMoviePlayer::start_at(uint32_t ms) {
    start_ms_ = ms;
    shown_ = -1;
    shown_ms_ = 0;
    has_next_ = decode_next_video();
    catch_up(ms);
}

void HeadlessMoviePlayer::play(AudioDevice* sound, int32_t attenuation) {
    if (!decoder_.is_open()) return;
    playing_ = true;
    uint32_t now = time_.now_ms();
    sound_ended_ = true;
    if (decoder_.has_audio() && sound_.open(sound, attenuation)) {
        if (sound_decoder_.open(path_, MovieDecoder::Streams::SoundOnly).ok()) {
            sound_.start();
            sound_zero_ms_ = now;
            restart_sound();
        } else {
            sound_.close();
        }
    }
    start_at(now);
}

void HeadlessMoviePlayer::set_volume(int32_t attenuation) {
    if (sound_.volume() != attenuation) sound_.set_volume(attenuation);
}

void HeadlessMoviePlayer::restart_sound() {
    sound_ended_ = !sound_.active();
    sound_placed_ = false;
    pending_ = false;
    pending_done_ = 0;
}

void HeadlessMoviePlayer::feed_sound(uint32_t ms) {
    if (!sound_.active()) return;
    sound_.played();
    uint64_t due = frames_of_ms(uint64_t(uint32_t(ms - sound_zero_ms_)) + kSoundLeadMs);
    while (!sound_ended_ && sound_.written() < due) {
        if (!pending_) {
            MovieDecoder::Got got = sound_decoder_.next();
            if (got == MovieDecoder::Got::End) {
                sound_ended_ = true;
                break;
            }
            if (got != MovieDecoder::Got::Audio) continue;
            pending_ = true;
            pending_done_ = 0;
            if (!sound_placed_) {
                // This pass's sound starts where its file puts it against the first picture.
                int64_t pass = int64_t(frames_of_ms(uint32_t(start_ms_ - sound_zero_ms_)));
                sound_.place_next(pass + sound_decoder_.audio_ms() * kMovieAudioRate / 1000);
                sound_placed_ = true;
            }
        }
        uint32_t left = uint32_t(sound_decoder_.audio_frames()) - pending_done_;
        uint32_t took = sound_.write(sound_decoder_.audio() + size_t(pending_done_) * kMovieAudioChannels, left);
        pending_done_ += took;
        if (pending_done_ >= uint32_t(sound_decoder_.audio_frames())) pending_ = false;
        if (took < left) break;  // the ring is full
    }
}

void HeadlessMoviePlayer::catch_up(uint32_t ms) {
    if (!playing_) return;
    int64_t t = int64_t(uint32_t(ms - start_ms_));
    bool changed = false;
    // The first frame shows at once, whatever its time stamp.
    while (has_next_ && (shown_ < 0 || decoder_.video_ms() <= t)) {
        decoder_.scale_video(picture_.data());
        shown_ms_ = decoder_.video_ms();
        ++shown_;
        changed = true;
        has_next_ = decode_next_video();
    }
    if (changed) window_.present(picture_.data(), 0, 0, kScreenWidth, kScreenHeight);
    feed_sound(ms);
}

int64_t HeadlessMoviePlayer::loop_end_ms() {
    int64_t end = shown_ms_ + decoder_.frame_ms();
    if (sound_.active()) {
        // The last sample written, on the virtual clock, from this pass's start.
        int64_t sound_end = int64_t((sound_.written() * 1000 + kMovieAudioRate - 1) / kMovieAudioRate) +
                            int64_t(sound_zero_ms_) - int64_t(start_ms_);
        end = std::max(end, sound_end);
    }
    return end;
}

bool HeadlessMoviePlayer::ended() {
    if (!playing_) return true;
    uint32_t now = time_.now_ms();
    catch_up(now);
    if (has_next_ || !sound_ended_) return false;
    // The last frame stays up for its own duration, and the sound plays out.
    return shown_ < 0 || int64_t(uint32_t(now - start_ms_)) >= loop_end_ms();
}

void HeadlessMoviePlayer::rewind() {
    if (!playing_) return;
    // The movie starts again now, when its end was noticed, picture and sound
    // together (as a player that polls for the end does; here the main thread
    // looks every 420 ms while a movie plays).
    uint32_t now = time_.now_ms();
    if (!decoder_.rewind()) {
        stop();
        return;
    }
    if (sound_.active()) {
        if (sound_decoder_.rewind()) {
            restart_sound();
        } else {
            sound_ended_ = true;
        }
    }
    start_at(now);
}

void HeadlessMoviePlayer::stop() {
    playing_ = false;
    has_next_ = false;
    shown_ = -1;
    sound_.close();
    sound_decoder_.close();
    sound_ended_ = true;
    decoder_.close();
}

int64_t HeadlessMoviePlayer::frame_shown() { return shown_; }

}  // namespace q
