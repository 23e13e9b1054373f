// The movie record: what the script asked for and what plays. The movie
// commands and the advance write the requests; the main thread's movie service
// serves them and owns `playing`.
#pragma once
#include <array>
#include <cstdint>

namespace q {

constexpr size_t kMovieNameSize = 128;  // a script string is at most 127 bytes

struct MovieState {
    std::array<char, kMovieNameSize> name{};  // as the script gave it (Shift-JIS, with its extension)
    uint32_t start_request = 0;
    uint32_t stop_request = 0;
    uint32_t playing = 0;        // the movie flag: nothing is presented, the tick sleeps long
    uint32_t loop = 0;           // starts again at its end
    uint32_t not_skippable = 0;  // clicks, keys and skip mode do not stop it
    uint32_t script_waits = 0;   // neither script context runs until it ends
    int64_t frame = -1;          // index of the frame last shown
};

}  // namespace q
