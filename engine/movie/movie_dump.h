// The movie record in the state dump (key "movie").
#pragma once
#include <nlohmann/json_fwd.hpp>

#include "engine/movie/movie_state.h"

namespace q {

nlohmann::json dump_movie(const MovieState& m);

}  // namespace q
