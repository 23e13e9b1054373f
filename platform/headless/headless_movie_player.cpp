#include "platform/headless/headless_movie_player.h"

namespace q {

HeadlessMoviePlayer::HeadlessMoviePlayer(const VirtualTime& time, Window& window)
    : time_(time), window_(window), picture_(size_t(kScreenWidth) * kScreenHeight, 0xFF000000u) {}

Status HeadlessMoviePlayer::open(const std::string& path) {
    stop();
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

void HeadlessMoviePlayer::play() {
    if (!decoder_.is_open()) return;
    playing_ = true;
    start_at(time_.now_ms());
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
}

bool HeadlessMoviePlayer::ended() {
    if (!playing_) return true;
    uint32_t now = time_.now_ms();
    catch_up(now);
    if (has_next_) return false;
    // The last frame stays up for its own duration.
    return shown_ < 0 || int64_t(uint32_t(now - start_ms_)) >= shown_ms_ + decoder_.frame_ms();
}

void HeadlessMoviePlayer::rewind() {
    if (!playing_) return;
    // The movie starts again where its last frame ended, so that a loop has no gap.
    uint32_t now = time_.now_ms();
    uint32_t end = start_ms_ + uint32_t(shown_ms_ + decoder_.frame_ms());
    if (!decoder_.rewind()) {
        stop();
        return;
    }
    start_at(int32_t(now - end) >= 0 ? end : now);
    catch_up(now);
}

void HeadlessMoviePlayer::stop() {
    playing_ = false;
    has_next_ = false;
    shown_ = -1;
    decoder_.close();
}

int64_t HeadlessMoviePlayer::frame_shown() { return shown_; }

}  // namespace q
