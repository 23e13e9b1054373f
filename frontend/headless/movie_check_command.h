// quelon34 --check-movies: one line for each file of a game's movie folder.
#pragma once
#include <cstdio>
#include <string>

namespace q {

// `base_dir` is the game's disc-0 folder. 0 when every movie plays (or there
// is none), 1 when one cannot be played.
int check_movies_command(const std::string& base_dir, std::FILE* out);

}  // namespace q
