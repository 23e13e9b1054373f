/*
 * Connects the movie requests to the platform's movie player. The request functions only set
 * fields in MovieState; serve_movie acts on them in one pass, in the order volume, end of movie,
 * stop, start. An end or a failed start is turned into a stop request, so serve_stop is the one
 * place where `playing` and the script's wait are cleared.
 */
#include "engine/movie/movie_service.h"

#include <cstring>

#include "common/game_path.h"
#include "engine/sound/volume.h"

namespace q {

void request_movie(MovieState& m, const char* name, MovieRequest how) {
    // strncpy writes no terminator when the name fills the space, so the last byte is set
    // separately; longer names are cut to 127 bytes.
    std::strncpy(m.name.data(), name, m.name.size() - 1);
    m.name.back() = '\0';
    m.loop = how.loop;
    m.not_skippable = how.not_skippable;
    m.script_waits = how.script_waits;
    m.start_request = true;
}

void request_movie_stop(MovieState& m) {
    if (m.playing) m.stop_request = true;
}

void skip_movie(MovieState& m) {
    if (m.playing && !m.not_skippable) m.stop_request = true;
}

// The pending request counts too, otherwise the script would run on between its command and the
// pass that starts the movie.
bool movie_holds_script(const MovieState& m) { return m.script_waits && (m.playing || m.start_request); }

MovieSoundOut movie_sound_out(const SoundState& s, const GroupVolumes& volumes) {
    MovieSoundOut out;
    // A platform without sound output has a device nobody listens to: its play
    // position never moves, so the movie keeps time by the clock instead.
    out.device = s.unheard ? nullptr : s.device;
    out.attenuation = is_muted(s) ? kSilentAttenuation : volume_to_attenuation(volumes.bgm);
    return out;
}

namespace {

void notice_end(MovieState& m, MoviePlayer& player) {
    if (!m.playing) return;
    if (player.ended()) {
        if (!m.loop) {
            m.stop_request = true;
        } else {
            player.rewind();
            if (player.ended()) m.stop_request = true;  // nothing left to show after a rewind
        }
    }
    note_frame_shown(m, &player);
}

// Clears the script's wait even when nothing was playing, which is how a failed start releases the
// script. The result is true only if a movie had really been playing.
bool serve_stop(MovieState& m, MoviePlayer* player) {
    if (!m.stop_request) return false;
    bool was_playing = m.playing != 0;
    m.playing = false;
    m.stop_request = false;
    m.script_waits = false;
    if (was_playing && player) player->stop();
    return was_playing;
}

void serve_start(MovieState& m, MoviePlayer* player, const std::string& directory, const MovieSoundOut& sound,
                 ReportLog& reports) {
    m.start_request = false;
    m.frame = -1;
    // Without a player the stop request makes the movie end in the same pass that should have
    // started it.
    if (!player) {
        m.stop_request = true;
        return;
    }
    const std::string wanted = join_game_path(directory, m.name.data());
    const std::string path = resolve_existing(wanted);
    Status opened = path.empty() ? error_at(wanted, "is missing") : player->open(path);
    if (!opened) {
        // The script goes on as if the movie had ended; the player hears why.
        report(reports, "movie: " + opened.message());
        m.stop_request = true;
        return;
    }
    player->play(sound.device, sound.attenuation);
    m.playing = true;
    m.frame = player->frame_shown();
}

}  // namespace

void note_frame_shown(MovieState& m, MoviePlayer* player) {
    if (m.playing && player) m.frame = player->frame_shown();
}

bool serve_movie(MovieState& m, MoviePlayer* player, const std::string& directory, const MovieSoundOut& sound,
                 ReportLog& reports) {
    if (player && m.playing) player->set_volume(sound.attenuation);
    // Runs before serve_stop because it may raise a stop request, which is then served in this
    // pass.
    if (player) notice_end(m, *player);
    bool stopped = serve_stop(m, player);
    if (m.start_request) {
        // A new movie replaces one that still plays.
        if (m.playing) {
            m.stop_request = true;
            // serve_stop clears script_waits, but by now the flag belongs to the new request, so
            // it is kept aside and put back.
            uint32_t waits = m.script_waits;
            stopped |= serve_stop(m, player);
            m.script_waits = waits;
        }
        serve_start(m, player, directory, sound, reports);
        // Serves the stop request that a failed start leaves behind; after a good start this does
        // nothing.
        stopped |= serve_stop(m, player);
    }
    return stopped;
}

void stop_movie_at_exit(MovieState& m, MoviePlayer* player) {
    m.start_request = false;
    if (!m.playing) return;
    m.stop_request = true;
    serve_stop(m, player);
}

}  // namespace q
