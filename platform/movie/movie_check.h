// What a movie file is made of and whether the engine plays it, as one line for
// a person: the container, the codecs and sizes and "plays", or the reason it
// cannot be played (the same checks and bounds as playing, and a first picture
// decoded).
#pragma once
#include <string>

namespace q {

struct MovieCheck {
    bool plays = false;
    std::string line;  // "NAME: ..." without a line end
};

MovieCheck check_movie_file(const std::string& path, const std::string& name);

}  // namespace q
