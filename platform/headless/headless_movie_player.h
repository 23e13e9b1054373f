// Movies on the virtual clock: the frame shown at a virtual time is the last
// frame whose time has come, decoded in order, so a run shows the same frames
// every time. The sound is read by a second decoder of the same file and
// written ahead into a buffer of the sound device, placed on the same virtual
// time, so a capture of the mix holds it where it belongs.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/headless/virtual_clock.h"
#include "platform/movie/movie_decoder.h"
#include "platform/movie/movie_sound.h"
#include "platform/movie_player.h"
#include "platform/window.h"

namespace q {

class HeadlessMoviePlayer final : public MoviePlayer {
public:
    HeadlessMoviePlayer(const VirtualTime& time, Window& window);

    Status open(const std::string& path) override;
    void play(AudioDevice* sound, int32_t attenuation) override;
    void set_volume(int32_t attenuation) override;
    bool ended() override;
    void rewind() override;
    void stop() override;
    int64_t frame_shown() override;

    // Shows the frame of virtual time `ms` (not earlier than the last call); the
    // driver calls it before a screenshot of that time.
    void catch_up(uint32_t ms);

    // The movie's sound buffer, for tests.
    const MovieSound& sound() const { return sound_; }

private:
    void start_at(uint32_t ms);
    bool decode_next_video();  // the next video frame into the decoder; false at the end
    void restart_sound();
    void feed_sound(uint32_t ms);  // the sound written up to a little past `ms`
    int64_t loop_end_ms();         // where this pass of the movie ends, from its start

    const VirtualTime& time_;
    Window& window_;
    MovieDecoder decoder_;
    std::vector<uint32_t> picture_;
    std::string path_;
    bool playing_ = false;
    bool has_next_ = false;    // the decoder holds a frame not shown yet
    uint32_t start_ms_ = 0;
    int64_t shown_ = -1;
    int64_t shown_ms_ = 0;     // movie time of the frame shown

    MovieDecoder sound_decoder_;
    MovieSound sound_;
    uint32_t sound_zero_ms_ = 0;   // virtual time of frame 0 of the sound's timeline
    bool sound_ended_ = true;      // nothing more to write for this pass
    bool sound_placed_ = false;    // this pass's first piece of sound has its place
    bool pending_ = false;         // the sound decoder holds a piece not all written
    uint32_t pending_done_ = 0;    // frames of that piece written
};

}  // namespace q
