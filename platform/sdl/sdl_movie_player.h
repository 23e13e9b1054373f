// Movies in the game window: a thread of its own decodes, scales and presents
// the frames in time with the sound, which plays through an SDL audio stream.
// The main thread only opens, starts, polls and stops.
#pragma once
#include <array>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/movie/movie_decoder.h"
#include "platform/movie_player.h"
#include "platform/window.h"

namespace q {

class SdlMoviePlayer final : public MoviePlayer {
public:
    explicit SdlMoviePlayer(Window& window);
    ~SdlMoviePlayer() override;

    Status open(const std::string& path) override;
    void play() override;
    bool ended() override;
    void rewind() override;
    void stop() override;
    int64_t frame_shown() override;

    // Frames shown and frames passed over because they were late, since play().
    uint64_t frames_dropped();

private:
    static constexpr size_t kQueued = 6;  // decoded frames waiting for their time
    struct Picture {
        std::vector<uint32_t> pixels;
        int64_t ms = 0;
    };

    void run();
    void restart_locked();
    bool fill(int64_t now_ms);  // decodes ahead; false at the end of the movie
    int64_t clock_ms();
    void queue_sound();
    void open_audio();
    void close_audio();

    Window& window_;
    MovieDecoder decoder_;
    std::array<Picture, kQueued> queue_;
    size_t head_ = 0, count_ = 0;
    bool input_done_ = false;
    int64_t last_ms_ = 0;

    uint32_t audio_ = 0;          // SDL audio device, 0 without sound
    uint64_t audio_queued_ = 0;   // bytes queued since the start
    int64_t wall_start_ms_ = 0;

    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool quit_ = false, rewind_ = false, ended_ = false, failed_ = false;
    int64_t shown_ = -1;
    uint64_t dropped_ = 0;
};

}  // namespace q
