// Movies in the game window: a thread of its own decodes, scales and presents
// the frames in time with the sound, which it writes into a buffer of the
// engine's sound device; the buffer's play position is the movie's clock. The
// main thread only opens, starts, polls, sets the volume and stops.
#pragma once
#include <array>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/movie/movie_decoder.h"
#include "platform/movie/movie_sound.h"
#include "platform/movie_player.h"
#include "platform/window.h"

namespace q {

class SdlMoviePlayer final : public MoviePlayer {
public:
    explicit SdlMoviePlayer(Window& window);
    ~SdlMoviePlayer() override;

    Status open(const std::string& path) override;
    void play(AudioDevice* sound, int32_t attenuation) override;
    void set_volume(int32_t attenuation) override;
    bool ended() override;
    void rewind() override;
    void stop() override;
    int64_t frame_shown() override;

    // Frames shown and frames passed over because they were late, since play().
    uint64_t frames_dropped();

private:
    static constexpr size_t kQueued = 6;  // decoded frames waiting for their time
    struct Picture {
        std::vector<uint32_t> pixels;  // scaled into the frame, for a window that takes only frames
        MoviePlanes planes;            // or the decoder's planes, for one that shows them
        bool planar = false;
        int64_t ms = 0;
    };

    void run();
    void restart_locked();
    bool fill(int64_t now_ms);  // decodes ahead; false at the end of the movie
    int64_t clock_ms();
    void feed_sound(int64_t now_ms);  // the sound written up to a little past `now_ms`
    bool write_sound();  // the sound decoder's piece into the buffer; false when it is full
    bool sound_flows(int64_t now);

    Window& window_;
    MovieDecoder decoder_;
    std::array<Picture, kQueued> queue_;
    size_t head_ = 0, count_ = 0;
    bool input_done_ = false;
    int64_t last_ms_ = 0;

    std::string path_;
    MovieDecoder sound_decoder_;    // the same file, read for its sound ahead of the pictures
    MovieSound sound_;
    bool sound_ended_ = true;       // nothing more to write for this pass
    bool sound_placed_ = false;     // this pass's first piece of sound has its place
    bool pending_ = false;          // the decoder holds a piece of sound not all written
    uint32_t pending_done_ = 0;     // frames of it written
    uint64_t loop_frame_ = 0;       // sound frame where this pass of the movie starts
    uint64_t seen_played_ = 0;      // play position at the last look, and when it moved
    int64_t seen_moved_ms_ = 0;
    int64_t last_clock_ms_ = 0;
    int64_t wall_start_ms_ = 0;

    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool quit_ = false, rewind_ = false, ended_ = false, failed_ = false;
    int64_t shown_ = -1;
    uint64_t dropped_ = 0;
};

}  // namespace q
