// Fuzz target: a movie file of any bytes opened and decoded as the players do,
// four pictures at most (a movie's first pictures take every path of the
// decoder's checks), the first and the last of them scaled, then rewound; and
// read for its sound alone. FFmpeg's scaler is not instrumented, so scaling
// the pictures between, which only a size or format change would make
// different for our code, costs most of an input's time and checks nothing
// more (a change by the last picture still gets its new scaler). The bytes go
// through a file because movies are only ever opened as plain files.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/movie/movie_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // In memory where the system has a memory file system: the file is written
    // for every input.
    static const std::string path =
        std::string(access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + "/quelon34-fuzz-movie-" + std::to_string(getpid());
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    static std::vector<uint32_t> picture(640 * 480);
    q::MovieDecoder d;
    if (d.open(path).ok()) {
        int videos = 0;
        bool scaled = true;
        for (int step = 0; step < 60 && videos < 4; ++step) {
            q::MovieDecoder::Got got = d.next();
            if (got == q::MovieDecoder::Got::End) break;
            if (got == q::MovieDecoder::Got::Video) {
                scaled = ++videos == 1;
                if (scaled) d.scale_video(picture.data());
            }
        }
        if (!scaled) d.scale_video(picture.data());
        if (d.rewind()) d.next();
    }
    // The headless player's second reader: the same checks, only the sound.
    q::MovieDecoder sound;
    if (sound.open(path, q::MovieDecoder::Streams::SoundOnly).ok())
        for (int step = 0; step < 60 && sound.next() != q::MovieDecoder::Got::End; ++step) {
        }
    return 0;
}
