// Movies on the virtual clock: the frame shown at a virtual time is the last
// frame whose time has come, decoded in order, so a run shows the same frames
// every time. The sound is decoded and not played.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/headless/virtual_clock.h"
#include "platform/movie/movie_decoder.h"
#include "platform/movie_player.h"
#include "platform/window.h"

namespace q {

class HeadlessMoviePlayer final : public MoviePlayer {
public:
    HeadlessMoviePlayer(const VirtualTime& time, Window& window);

    Status open(const std::string& path) override;
    void play() override;
    bool ended() override;
    void rewind() override;
    void stop() override;
    int64_t frame_shown() override;

    // Shows the frame of virtual time `ms` (not earlier than the last call); the
    // driver calls it before a screenshot of that time.
    void catch_up(uint32_t ms);

private:
    void start_at(uint32_t ms);
    bool decode_next_video();  // the next video frame into the decoder; false at the end

    const VirtualTime& time_;
    Window& window_;
    MovieDecoder decoder_;
    std::vector<uint32_t> picture_;
    bool playing_ = false;
    bool has_next_ = false;    // the decoder holds a frame not shown yet
    uint32_t start_ms_ = 0;
    int64_t shown_ = -1;
    int64_t shown_ms_ = 0;     // movie time of the frame shown
};

}  // namespace q
