/*
 * Opens a movie with MovieDecoder, describes its streams and decodes up to the first picture, then
 * folds the outcome into one line.
 */
#include "platform/movie/movie_check.h"

#include <cstdio>

#include "platform/movie/movie_decoder.h"

namespace q {
namespace {

// Packets read for the first picture before giving up: a movie shows one long
// before this many pieces of sound.
constexpr int kFirstPictureTries = 2000;

std::string describe(const MovieInfo& i) {
    std::string s = i.container.empty() ? "an unnamed container" : i.container;
    s += "; video " + i.video_codec + " " + std::to_string(i.width) + "x" + std::to_string(i.height);
    if (i.sound_codec.empty()) s += "; no sound";
    else s += "; sound " + i.sound_codec + " " + std::to_string(i.sound_rate) + " Hz " +
              std::to_string(i.sound_channels) + (i.sound_channels == 1 ? " channel" : " channels");
    // A negative duration leaves the length out; 83400 ms reads "; 83.4 s".
    if (i.duration_ms >= 0) {
        char t[32];
        std::snprintf(t, sizeof t, "; %.1f s", double(i.duration_ms) / 1000.0);
        s += t;
    }
    return s;
}

// Each piece counts towards the limit, sound included, so a file with endless sound and no picture
// still ends the loop.
bool shows_a_picture(MovieDecoder& d) {
    for (int i = 0; i < kFirstPictureTries; ++i) {
        switch (d.next()) {
            case MovieDecoder::Got::Video: return true;
            case MovieDecoder::Got::End: return false;
            case MovieDecoder::Got::Audio: break;
        }
    }
    return false;
}

}  // namespace

MovieCheck check_movie_file(const std::string& path, const std::string& name) {
    MovieDecoder d;
    if (Status opened = d.open(path); !opened) return {false, name + ": cannot be played: " + opened.message()};
    // Described before decoding, so that the line for a file without a decodable picture still
    // names its container and codecs.
    const std::string what = describe(d.info());
    if (!shows_a_picture(d)) return {false, name + ": " + what + ": cannot be played: no picture could be decoded"};
    return {true, name + ": " + what + ": plays"};
}

}  // namespace q
