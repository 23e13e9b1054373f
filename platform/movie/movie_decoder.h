// Reads a movie file with FFmpeg: each video frame scaled into a 640x480
// bottom-up 0xAARRGGBB picture (aspect kept, black bars), the sound as 16-bit
// stereo at 44.1 kHz. Only plain files and the containers games ship are opened.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "common/result.h"
#include "platform/movie_planes.h"

namespace q {

constexpr int kMovieAudioRate = 44100;
constexpr int kMovieAudioChannels = 2;

// The containers a movie may come in (FFmpeg demuxer names).
extern const char* const kMovieContainers;

// A movie file is untrusted input: what it may claim is bounded, so that a
// damaged or hostile file is refused instead of making FFmpeg allocate
// gigabytes or work for seconds per frame. Games draw their movies into a
// 640x480 area; the bounds leave room for any movie made for a screen (DCI 4K).
constexpr int kMovieMaxSide = 4096;                  // pixels, width or height
constexpr int64_t kMovieMaxPixels = 4096 * 2160;     // per picture
constexpr int kMovieMinSoundRate = 4000;             // Hz
constexpr int kMovieMaxSoundRate = 384000;           // Hz
constexpr int kMovieMaxSoundChannels = 8;
constexpr int kMovieMaxStreams = 64;                 // streams a container may declare
constexpr int kMoviePieceFrames = 16384;             // sound frames next() gives at once

// What an open movie is made of, for a person to read.
struct MovieInfo {
    std::string container;           // FFmpeg's long name of the container
    std::string video_codec;         // the codec's name
    int width = 0, height = 0;
    std::string sound_codec;         // empty: no sound that plays
    int sound_rate = 0, sound_channels = 0;
    int64_t duration_ms = -1;        // -1: the file does not say
};

class MovieDecoder {
public:
    enum class Got { Video, Audio, End };

    MovieDecoder();
    ~MovieDecoder();
    MovieDecoder(const MovieDecoder&) = delete;
    MovieDecoder& operator=(const MovieDecoder&) = delete;

    enum class Streams { Both, SoundOnly, PicturesOnly };

    // Opens the file; an error when it cannot be read, is not one of the allowed
    // containers, has no video stream that can be decoded or claims pictures or
    // sound beyond the bounds above. With SoundOnly the
    // same checks hold but next() gives only the sound (the pictures are not
    // decoded), and with PicturesOnly only the pictures (has_audio() still says
    // whether there is sound): a player that reads its sound ahead of its
    // pictures opens the file twice, since a file may store its sound well
    // after the pictures of the same time.
    Status open(const std::string& path, Streams streams = Streams::Both);
    void close();
    bool is_open() const;
    bool has_audio() const;

    // Decodes up to the next video frame or piece of sound. A decoding error ends
    // the movie (End).
    Got next();
    // The last video frame: its time from the start of the movie, and the frame
    // scaled into `picture` (640x480 words, bottom-up).
    int64_t video_ms() const;
    void scale_video(uint32_t* picture) const;
    // The last video frame's planes as decoded (valid until the next next()),
    // with its letterboxed place; false when it is not 4:2:0 YUV of limited
    // range and even size (the caller scales it instead).
    bool video_planes(MoviePlanes& out) const;
    // The last piece of sound (at most kMoviePieceFrames; a long stretch of the
    // file's sound comes in several pieces): interleaved stereo samples, and the time of its
    // first sample from the first picture (negative when the sound starts
    // before it; 0 when the file gives no time).
    const int16_t* audio() const;
    int audio_frames() const;  // samples per channel
    int64_t audio_ms() const;
    // Duration of one video frame in ms (from the stream's frame rate; 40 when unknown).
    int64_t frame_ms() const;

    // Back to the first frame; false when the file cannot be read again.
    bool rewind();

    // The open movie's container, codecs and sizes.
    MovieInfo info() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace q
