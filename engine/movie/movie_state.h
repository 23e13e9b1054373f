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
    bool start_request = false;
    bool stop_request = false;
    bool playing = false;        // the movie flag: nothing is presented, the tick sleeps long
    bool loop = false;           // starts again at its end
    bool not_skippable = false;  // clicks, keys and skip mode do not stop it
    bool script_waits = false;   // neither script context runs until it ends
    int64_t frame = -1;          // index of the frame last shown
};

}  // namespace q
