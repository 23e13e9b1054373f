// The movie's requests and their service on the main thread.
#pragma once
#include <string>

#include "common/report_log.h"
#include "engine/movie/movie_state.h"
#include "engine/sound/sound_state.h"
#include "platform/audio.h"
#include "platform/movie_player.h"

namespace q {

struct MovieRequest {
    bool loop = false;
    bool not_skippable = false;
    bool script_waits = false;
};

// A start command: records the name and the flags and asks for the start.
void request_movie(MovieState& m, const char* name, MovieRequest how);
// Command 0x140: asks a playing movie to stop; nothing otherwise.
void request_movie_stop(MovieState& m);
// The advance (a click, Enter, the skip step): stops a skippable movie.
void skip_movie(MovieState& m);
// The frame the playing movie shows now, for a look at the state between
// the main thread's passes (the headless dump at the end of a run).
void note_frame_shown(MovieState& m, MoviePlayer* player);
// The busy test: a movie the script waits for is asked for or plays.
bool movie_holds_script(const MovieState& m);

// Where a movie's sound goes: the sound device (none when nothing is heard)
// and the attenuation of its buffer.
struct MovieSoundOut {
    AudioDevice* device = nullptr;
    int32_t attenuation = kSilentAttenuation;
};

// The movie's sound plays on its own buffer at the BGM volume, silent while the
// sound is muted (the window minimised or switched away).
MovieSoundOut movie_sound_out(const SoundState& s, const GroupVolumes& volumes);

// Main thread, under the engine lock: notices the end of the playing movie
// (rewinding a looping one), stops a movie whose stop was asked for, starts a
// requested one from `directory` (a movie that cannot be played ends at once).
// The playing movie's volume follows `sound`. True when a movie stopped, so
// that the caller shows the game's frame again.
// A movie that cannot be played is told to `reports` with the file and the reason.
bool serve_movie(MovieState& m, MoviePlayer* player, const std::string& directory, const MovieSoundOut& sound,
                 ReportLog& reports);
// At exit: stops a playing movie.
void stop_movie_at_exit(MovieState& m, MoviePlayer* player);

}  // namespace q
