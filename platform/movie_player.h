// Movie playback over the whole client area. The engine's movie service calls
// it on the main thread: open a file, play it, poll for its end, rewind it to
// loop, stop it. A backend decodes on its own (a thread, or the virtual clock).
#pragma once
#include <cstdint>
#include <string>

#include "common/result.h"
#include "platform/audio.h"

namespace q {

class MoviePlayer {
public:
    virtual ~MoviePlayer() = default;
    // Opens the file: an error when it cannot be read or holds no video that
    // can be decoded. Nothing is shown yet.
    virtual Status open(const std::string& path) = 0;
    // Starts the opened movie: its frames cover the client area from now on and
    // the cursor is hidden over them. Its sound plays through a buffer of `sound`
    // at `attenuation` (hundredths of a decibel); without a device the movie is
    // silent and keeps time by the clock.
    virtual void play(AudioDevice* sound, int32_t attenuation) = 0;
    // The volume of the playing movie's sound.
    virtual void set_volume(int32_t attenuation) = 0;
    // True once the playing movie has shown its last frame (or failed while decoding).
    virtual bool ended() = 0;
    // Plays again from the first frame.
    virtual void rewind() = 0;
    // Stops and closes the movie; the client area is the game's again.
    virtual void stop() = 0;
    // Index of the frame last shown since the start or the last rewind; -1 before the first.
    virtual int64_t frame_shown() = 0;
};

}  // namespace q
