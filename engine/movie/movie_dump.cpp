/*
 * Builds a JSON object from the movie record, converting the file name from code page 932 to
 * UTF-8.
 */
#include "engine/movie/movie_dump.h"

#include <nlohmann/json.hpp>

#include "common/sjis.h"

namespace q {

nlohmann::json dump_movie(const MovieState& m) {
    return {{"playing", m.playing != 0},
            {"file", cp932_to_utf8(m.name.data())},
            {"loop", m.loop != 0},
            {"skippable", m.not_skippable == 0},
            {"script_waits", m.script_waits != 0},
            {"frame", m.frame}};
}

}  // namespace q
