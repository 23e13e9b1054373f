// The sound commands 0xE0-0xEB, 0xEE, 0xEF, 0xF0-0xF9, 0x100, 0x101 and 0x104.
// Each writes a path and a duration into a channel record and posts a request;
// nothing is opened here. Like every command that only computes, they invert
// the present bit. A channel, slot, player or track number outside its range
// addresses nothing: the operands are consumed and no record is written.
#include <cstring>
#include <string>

#include "common/game_path.h"
#include "engine/engine.h"
#include "engine/script/command_groups.h"
#include "engine/script/handler_helpers.h"
#include "engine/script/operands.h"
#include "engine/sound/sound_requests.h"
#include "engine/session/play_modes.h"

namespace q {
namespace {

// Turns sound commands into channel records and requests in eng.sound. Each handler consumes all
// its operands first, then checks that the context still runs and the number is in range, and only
// then writes. Effects use their channel number directly, whereas BGM players are offset by
// kFirstBgmChannel into the same numbering. Paths, loop starts and durations go in before the
// request that uses them. The template argument K carries the looping and waiting variant, so one
// body serves several opcodes.
constexpr int kBgmTracks = 100;

// Scripts name an effect without folder or extension: "door" becomes "door.MSE" under the mse
// path.
std::string effect_path(const Engine& eng, const char* name) {
    return join_game_path(eng.res.paths.mse, std::string(name) + ".MSE");
}

// ---- effects -------------------------------------------------------------

template <SoundRequest K>
void effect_play(Engine& eng) {
    std::string name = read_string(eng);
    int ch = read_byte_one(eng);
    // The operands are read before this test even if the sound is dropped, because the next
    // command starts right after them.
    if (!stopped(eng) && ch < kEffectChannels) post_play(eng.sound, ch, effect_path(eng, name.c_str()), K);
    toggle_present(eng);
}

// The duration is handed over together with path and request; K decides between looping, looping
// with wait, and once.
template <SoundRequest K>
void effect_fade_in(Engine& eng) {
    std::string name = read_string(eng);
    int ch = read_byte_one(eng);
    uint32_t ms = read_dword(eng);
    if (!stopped(eng) && ch < kEffectChannels) post_fade_in(eng.sound, ch, effect_path(eng, name.c_str()), K, ms);
    toggle_present(eng);
}

// 0xE9: path and duration written, no request that is ever carried out.
void effect_fade_in_once_wait(Engine& eng) {
    std::string name = read_string(eng);
    int ch = read_byte_one(eng);
    uint32_t ms = read_dword(eng);
    if (!stopped(eng) && ch < kEffectChannels) {
        set_channel_path(eng.sound, ch, effect_path(eng, name.c_str()));
        // Path and duration stay in the record with no post call after them, which is what sets
        // this handler apart from effect_fade_in.
        set_fade_duration(eng.sound, ch, ms);
    }
    toggle_present(eng);
}

void effect_stop(Engine& eng) {
    int ch = read_byte_one(eng);
    if (!stopped(eng) && ch < kEffectChannels) post_stop(eng.sound, ch);
    toggle_present(eng);
}

void effect_stop_all(Engine& eng) {
    // The arguments are the first and last channel, hence the minus one. The limit here is
    // kStoppableEffects, whereas the fade-out of all effects goes by kEffectChannels, so the two
    // commands need not cover the same channels.
    if (!stopped(eng)) post_stop_range(eng.sound, 0, kStoppableEffects - 1);
    toggle_present(eng);
}

void effect_fade_out(Engine& eng) {
    int ch = read_byte_one(eng);
    uint32_t ms = read_dword(eng);
    if (!stopped(eng) && ch < kEffectChannels) post_fade_out(eng.sound, ch, ms);
    toggle_present(eng);
}

void effect_fade_out_all(Engine& eng) {
    uint32_t ms = read_dword(eng);
    if (!stopped(eng)) post_fade_out_range(eng.sound, 0, kEffectChannels - 1, ms);
    toggle_present(eng);
}

// ---- voices ----------------------------------------------------------------

template <SoundRequest K>
void voice_play(Engine& eng) {
    std::string name = read_string(eng);
    int slot = read_byte_one(eng);
    // Done before the early returns below, so that a dropped voice still inverts the bit exactly
    // once, as a played one does.
    toggle_present(eng);
    if (stopped(eng) || slot >= kVoiceSlots) return;
    if (skip_running(eng.session)) return;  // skipping drops the voice
    // The ducking setting is looked up at each post, so a changed setting applies from the next
    // voice command on.
    post_voice(eng.sound, slot, join_game_path(eng.res.paths.voice, name + ".KOE"), K,
               eng.res.system_save.settings.voice_ducking != 0);
}

// ---- BGM -------------------------------------------------------------------

// The BGM start shared by the play, fade-in and hold commands.
bool bgm_start(Engine& eng, int track, int player, bool hold) {
    // On false nothing has been prepared, and the callers must then post no request. Valid tracks
    // are 0 to 99, which keeps the index into the bgm table below 100.
    if (stopped(eng) || track >= kBgmTracks || player >= kBgmPlayers) return false;
    const BgmRecord& entry = eng.res.config.bgm[size_t(track)];
    // The name field need not end in a zero: strnlen stops at the field's size, so a name that
    // fills all of it is taken whole and nothing beyond is read.
    std::string file(entry.name.data(), strnlen(entry.name.data(), entry.name.size()));
    prepare_bgm(eng.sound, player, join_game_path(eng.res.paths.bgm, file + ".BGM"), entry.loop_start, hold);
    return true;
}

template <SoundRequest K>
void bgm_play(Engine& eng) {
    int track = read_byte(eng);
    int player = read_byte_one(eng);
    // Preparation takes the player number, the request takes a channel: player 1 is channel
    // kFirstBgmChannel + 1. Without the offset the request would land on an effect channel.
    if (bgm_start(eng, track, player, false)) post_sound_request(eng.sound, kFirstBgmChannel + player, K);
    toggle_present(eng);
}

template <SoundRequest K>
void bgm_fade_in(Engine& eng) {
    int track = read_byte(eng);
    int player = read_byte_one(eng);
    uint32_t ms = read_dword(eng);
    if (bgm_start(eng, track, player, false)) {
        // Set before the request is posted, so that the fade never starts with the duration of an
        // earlier command.
        set_fade_duration(eng.sound, kFirstBgmChannel + player, ms);
        post_sound_request(eng.sound, kFirstBgmChannel + player, K);
    }
    toggle_present(eng);
}

void bgm_hold(Engine& eng) {
    int track = read_byte(eng);
    int player = read_byte_one(eng);
    // Holding is passed to prepare_bgm alone; the request itself is the same PlayOnce that 0xF2
    // posts.
    if (bgm_start(eng, track, player, true))
        post_sound_request(eng.sound, kFirstBgmChannel + player, SoundRequest::PlayOnce);
    toggle_present(eng);
}

void bgm_stop(Engine& eng) {
    int player = read_byte_one(eng);
    if (!stopped(eng) && player < kBgmPlayers) post_stop(eng.sound, kFirstBgmChannel + player);
    toggle_present(eng);
}

void bgm_stop_all(Engine& eng) {
    // The BGM range runs from kFirstBgmChannel to the last channel of all, so a channel kind added
    // after BGM would be stopped here too.
    if (!stopped(eng)) post_stop_range(eng.sound, kFirstBgmChannel, kSoundChannels - 1);
    toggle_present(eng);
}

void bgm_fade_out(Engine& eng) {
    int player = read_byte_one(eng);
    uint32_t ms = read_dword(eng);
    if (!stopped(eng) && player < kBgmPlayers) post_fade_out(eng.sound, kFirstBgmChannel + player, ms);
    toggle_present(eng);
}

void bgm_fade_out_all(Engine& eng) {
    uint32_t ms = read_dword(eng);
    if (!stopped(eng)) post_fade_out_range(eng.sound, kFirstBgmChannel, kSoundChannels - 1, ms);
    toggle_present(eng);
}

void bgm_release(Engine& eng) {
    int player = read_byte_one(eng);
    // release_bgm wants the player number itself, without the kFirstBgmChannel offset that
    // post_stop needs.
    if (!stopped(eng)) release_bgm(eng.sound, player);
    toggle_present(eng);
}

void bgm_release_all(Engine& eng) {
    if (!stopped(eng))
        for (int player = 0; player < kBgmPlayers; ++player) release_bgm(eng.sound, player);
    toggle_present(eng);
}

}  // namespace

void register_sound_commands(OpcodeTable& t) {
    using K = SoundRequest;
    t.handlers[0xE0] = effect_play<K::PlayLoop>;
    t.handlers[0xE1] = effect_play<K::PlayLoopWait>;
    t.handlers[0xE2] = effect_play<K::PlayOnce>;
    t.handlers[0xE3] = effect_play<K::PlayOnceWait>;
    t.handlers[0xE4] = effect_stop;
    t.handlers[0xE5] = effect_stop_all;
    t.handlers[0xE6] = effect_fade_in<K::FadeInLoop>;
    t.handlers[0xE7] = effect_fade_in<K::FadeInLoopWait>;
    t.handlers[0xE8] = effect_fade_in<K::FadeInOnce>;
    // 0xE9 has a handler of its own instead of effect_fade_in with another K, since it must not
    // post.
    t.handlers[0xE9] = effect_fade_in_once_wait;
    t.handlers[0xEA] = effect_fade_out;
    t.handlers[0xEB] = effect_fade_out_all;
    t.handlers[0xEE] = voice_play<K::PlayOnce>;
    t.handlers[0xEF] = voice_play<K::PlayOnceWait>;
    t.handlers[0xF0] = bgm_play<K::PlayLoop>;
    t.handlers[0xF1] = bgm_play<K::PlayLoopWait>;
    t.handlers[0xF2] = bgm_play<K::PlayOnce>;
    t.handlers[0xF3] = bgm_stop;
    t.handlers[0xF4] = bgm_stop_all;
    t.handlers[0xF5] = bgm_fade_in<K::FadeInLoop>;
    t.handlers[0xF6] = bgm_fade_in<K::FadeInLoopWait>;
    t.handlers[0xF7] = bgm_fade_in<K::FadeInOnce>;
    t.handlers[0xF8] = bgm_fade_out;
    t.handlers[0xF9] = bgm_fade_out_all;
    t.handlers[0x100] = bgm_release;
    t.handlers[0x101] = bgm_release_all;
    t.handlers[0x104] = bgm_hold;
}

}  // namespace q
