// The movie commands: 0x130 loop, 0x132 and 0x136 play while the script waits,
// 0x134 once, 0x140 stop. They only post requests; the main thread plays.
#include "engine/engine.h"
#include "engine/movie/movie_service.h"
#include "engine/script/command_groups.h"
#include "engine/script/handler_helpers.h"
#include "engine/script/operands.h"

namespace q {
namespace {

void start_movie(Engine& eng, MovieRequest how) {
    const char* name = read_string(eng);
    if (!stopped(eng)) request_movie(eng.movie, name, how);
    toggle_present(eng);
}

void movie_loop(Engine& eng) { start_movie(eng, {.loop = true, .not_skippable = false, .script_waits = false}); }
void movie_wait(Engine& eng) { start_movie(eng, {.loop = false, .not_skippable = true, .script_waits = true}); }
void movie_once(Engine& eng) { start_movie(eng, {.loop = false, .not_skippable = false, .script_waits = false}); }

void movie_stop(Engine& eng) {
    if (!stopped(eng)) request_movie_stop(eng.movie);
    toggle_present(eng);
}

}  // namespace

void register_movie_commands(OpcodeTable& table) {
    auto& h = table.handlers;
    h[0x130] = movie_loop;
    h[0x132] = movie_wait;
    h[0x134] = movie_once;
    h[0x136] = movie_wait;
    h[0x140] = movie_stop;
}

}  // namespace q
