/*
 * Streams each playing sound through a ring of four one-second blocks. start_channel opens the
 * file, creates the buffer and fills block 0; after that channel_step, run by the channel's own
 * thread or by step_sound_channels, compares the play cursor with next_block and refills blocks
 * already played. The stream and the block counters are used without the lock by whoever runs the
 * step, while the buffer pointer is set and cleared under the engine lock. A run that reaches its
 * end only posts a Stop request; close_channel joins the thread before it gives the buffer back.
 */
#include "engine/sound/channel_stream.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "engine/sound/volume.h"
#include "engine/sound/wave_file.h"

namespace q {

namespace {

bool is_voice(int ch) { return channel_group(ch) == SoundGroup::Voice; }
bool is_bgm(int ch) { return channel_group(ch) == SoundGroup::Bgm; }
BgmPlayerState& player_of(SoundState& s, int ch) { return s.bgm[size_t(ch - kFirstBgmChannel)]; }
VoiceSlotState& slot_of(SoundState& s, int ch) { return s.voices[size_t(ch - kFirstVoiceChannel)]; }

// 8-bit wave samples are unsigned, so their silence is the midpoint 0x80; wider samples are signed
// and rest at 0.
uint8_t silence_byte(const SoundChannel& c) { return c.format.bits_per_sample == 8 ? 0x80 : 0x00; }

// Rewind to the start of the data, or for BGM to the player's loop start.
void rewind(SoundEnv env, int ch) {
    SoundChannel& c = env.s.channels[size_t(ch)];
    uint32_t skip = is_bgm(ch) ? player_of(env.s, ch).loop_start_bytes : 0;
    if (skip >= c.stream.data_size) skip = 0;  // a loop point past the data loops to the start
    if (!rewind_wave(c.stream, skip)) return;
    c.data_position = skip;
    // The key index starts at 0 for offset 0, so after a jump it takes the low byte of the new
    // offset: a loop start of 1000 gives 232.
    c.key_index = uint8_t(skip);
}

// Fills one locked part; returns with the silence flag set when the data ended
// without loop.
void fill_part(SoundEnv env, int ch, uint8_t* part, uint32_t size, uint32_t& silence, bool held) {
    SoundChannel& c = env.s.channels[size_t(ch)];
    const uint8_t* key = env.s.keys.of(channel_group(ch)).data();
    uint32_t done = 0;
    int empty_reads = 0;
    while (done < size) {
        uint32_t want = size - done;
        uint32_t got = (silence || held) ? silence_read(c.stream, part + done, want, silence_byte(c))
                                         : data_read(c.stream, part + done, want, key, c.key_index);
        if (got == want) {
            c.data_position += got;
        } else {
            // A short read means the data ran out inside this part. With loop set the next pass
            // goes on from the rewound position; otherwise the silence flag makes it pad the
            // remainder.
            rewind(env, ch);
            silence = c.loop ? 0 : 1;
            // Data that yields nothing even after a rewind (an empty data chunk,
            // or a loop point at its end) fills the rest with silence.
            if (got == 0 && ++empty_reads >= 2) {
                std::memset(part + done, silence_byte(c), want);
                silence = 1;
                got = want;
            }
        }
        done += got;
    }
}

// Posts the channel's own stop (and, for a voice, the ducking restore) inside the
// engine lock, without waiting for it when a close is already waiting for us.
void post_own_stop(SoundEnv env, int ch) {
    SoundChannel& c = env.s.channels[size_t(ch)];
    for (;;) {
        // Blocking here could deadlock, since a closer may hold the lock while it joins this
        // thread. The stop flag is set before that join, so the loop gives up without posting.
        if (env.lock.try_lock()) {
            c.request[size_t(SoundRequest::Stop)] = 1;
            if (is_voice(ch)) env.s.ducking.restore_request = true;
            env.lock.unlock();
            return;
        }
        if (c.stop_flag.load()) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void thread_procedure(SoundEnv env, int ch) {
    SoundChannel& c = env.s.channels[size_t(ch)];
    while (!c.stop_flag.load()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kChannelStepMs));
        if (!channel_step(env, ch)) break;
    }
}

// The channel's first fill and play (the thread procedure's first step).
void begin_run(SoundEnv env, int ch) {
    SoundChannel& c = env.s.channels[size_t(ch)];
    c.key_index = 0;
    c.stopping = false;
    c.end_counter = 0;
    c.ended = false;
    fill_block(env, ch, 0);
    c.buffer->play_looping();
    c.next_block = 1;
}

}  // namespace

void fill_block(SoundEnv env, int ch, int block) {
    SoundChannel& c = env.s.channels[size_t(ch)];
    LockedRegion r;
    if (!c.buffer || !c.buffer->lock(uint32_t(block) * c.block_size, c.block_size, r)) return;
    // A held BGM channel is fed silence, so its buffer keeps running while no data is read from
    // the file.
    bool held = is_bgm(ch) && c.held;
    fill_part(env, ch, r.part1, r.size1, c.silence1, held);
    if (r.part2) fill_part(env, ch, r.part2, r.size2, c.silence2, held);
    c.buffer->unlock(r);
}

Status start_channel(SoundEnv env, int ch, bool loop, bool wait) {
    SoundState& s = env.s;
    SoundChannel& c = s.channels[size_t(ch)];
    {
        std::lock_guard<std::recursive_mutex> g(env.lock);
        if (is_voice(ch)) slot_of(s, ch).opening = true;
        if (is_bgm(ch)) player_of(s, ch).opening = true;
    }
    if (!s.device) return Error{"no sound device"};
    WaveFormat format;
    Status opened = open_wave(c.stream, c.path.data(), format);
    if (!opened) return opened;
    {
        std::lock_guard<std::recursive_mutex> g(env.lock);
        if (is_voice(ch)) slot_of(s, ch).opening = slot_of(s, ch).retry_pending = false;
        if (is_bgm(ch)) {
            BgmPlayerState& p = player_of(s, ch);
            p.opening = p.retry_pending = false;
            // The loop point is given in samples and used in bytes: 44100 samples of 16-bit
            // stereo, 4 bytes each, become 176400. It can only be worked out here, once the file's
            // format is known.
            p.loop_start_bytes = uint32_t(uint64_t(format.block_align) * p.loop_start_samples);
            c.held = p.hold;
        }
    }
    c.format = format;
    uint64_t block = uint64_t(format.block_align) * format.samples_per_sec;
    // One block is one second of sound, 176400 bytes for 16-bit stereo at 44100 Hz. The test
    // refuses an empty block, by which channel_step would divide, and a four-block buffer beyond
    // the signed 32-bit range.
    if (block == 0 || block * 4 > 0x7FFFFFFFull) {
        close_wave(c.stream);
        return error_at(c.path.data(), "its format gives no usable buffer");
    }
    c.block_size = uint32_t(block);
    SoundBuffer* buffer = s.device->create_buffer(format, 4 * c.block_size);
    if (!buffer) {
        close_wave(c.stream);
        return error_at(c.path.data(), "its format cannot be played");
    }
    {
        std::lock_guard<std::recursive_mutex> g(env.lock);
        c.buffer = buffer;
        c.loop = loop;
        c.wait = wait;
        // start_silent serves one start only. In the other branch current_volume takes the group's
        // volume even while muted, so it does not tell what is heard.
        if (c.start_silent) {
            buffer->set_volume(kSilentAttenuation);
            c.start_silent = false;
        } else {
            int32_t v = env.volumes.of(channel_group(ch));
            buffer->set_volume(is_muted(s) ? kSilentAttenuation : volume_to_attenuation(v));
            c.current_volume = v;
        }
        if (is_voice(ch)) s.voice_requested = false;
    }
    c.stop_flag.store(false);
    c.silence1 = c.silence2 = 0;
    c.data_position = 0;
    begin_run(env, ch);
    c.running = true;
    // 0 means not yet scheduled; step_sound_channels sets the first due time when it meets the
    // channel.
    c.next_step_ms = 0;
    // The thread starts last, when the first block and all run fields are set. Assigning over a
    // thread that is still joinable would end the program, so an earlier run must have been
    // closed.
    if (s.threaded) c.thread = std::thread(thread_procedure, env, ch);
    return {};
}

bool channel_step(SoundEnv env, int ch) {
    SoundState& s = env.s;
    SoundChannel& c = s.channels[size_t(ch)];
    if (c.stop_flag.load() || c.stopping) return false;
    if (is_bgm(ch)) {
        // The hold and the release are the game thread's: look at them inside the
        // lock, and only when it is free, so a close never waits on us.
        bool release = false;
        if (env.lock.try_lock()) {
            BgmPlayerState& p = player_of(s, ch);
            // A release request is taken up only while the player holds, and the hold ends in the
            // same step. If the lock is busy, all this waits for the next step.
            if (p.hold) {
                p.release_latched = p.release_request;
                p.release_request = false;
            }
            if (p.hold && p.release_latched) {
                p.hold = p.release_latched = false;
                release = true;
            }
            c.held = p.hold;
            env.lock.unlock();
        }
        if (release) {
            // The buffer holds blocks of silence by now, so the run begins again from the start of
            // the file with block 0 refilled, instead of letting the music wait behind them.
            c.buffer->stop();
            c.held = false;
            rewind_wave(c.stream, 0);
            c.data_position = 0;
            c.key_index = 0;
            c.silence1 = c.silence2 = 0;
            c.end_counter = 0;
            c.ended = false;
            fill_block(env, ch, 0);
            c.buffer->set_position(0);
            c.buffer->play_looping();
            c.next_block = 1;
        }
    }
    uint32_t cursor = c.buffer->play_cursor();
    int playing = int(std::min<uint32_t>(cursor / c.block_size, 3));  // the block the device plays
    // next_block is the next one to fill, and filling stops when the device is playing it. With
    // the cursor in block 0, successive steps fill 1, 2 and 3; block 0 is refilled once the cursor
    // enters block 1.
    if (playing != c.next_block) {
        // The counter grows with each fill from the one that met the end of the data. In a full
        // ring that block is three ahead of the cursor, so count 4 is reached as it starts to
        // play. The next fill, one block later, mutes the buffer, and the one after that posts the
        // stop.
        if (c.end_counter == 5) {
            post_own_stop(env, ch);
            c.stopping = true;
            return false;
        }
        if (c.end_counter == 4) c.buffer->set_volume(kSilentAttenuation);
        fill_block(env, ch, c.next_block);
        if (c.silence1 || c.silence2) {
            c.ended = true;
            ++c.end_counter;
        } else if (c.ended) {
            ++c.end_counter;
        }
        c.next_block = uint8_t((c.next_block + 1) % 4);
    }
    return !c.stop_flag.load();
}

void step_sound_channels(SoundEnv env, uint32_t now_ms) {
    for (int ch = 0; ch < kSoundChannels; ++ch) {
        SoundChannel& c = env.s.channels[size_t(ch)];
        if (!c.running || env.s.threaded) continue;
        if (c.next_step_ms == 0) c.next_step_ms = now_ms + kChannelStepMs;
        // Catches up on every step due: with 10 ms steps, a due time of 10 and now at 35, it runs
        // three and leaves 40. The signed difference keeps this right when the millisecond clock
        // wraps.
        while (c.running && int32_t(now_ms - c.next_step_ms) >= 0) {
            c.next_step_ms += kChannelStepMs;
            if (!channel_step(env, ch)) c.running = false;
        }
    }
}

void close_all_channels_at_once(SoundState& s) {
    for (SoundChannel& c : s.channels) {
        c.request.fill(0);
        c.fading_in = c.fading_out = false;
        c.wait = false;
        c.voice_cut_wait = false;
        if (!c.buffer) continue;
        c.buffer->set_volume(kSilentAttenuation);
        c.buffer->stop();
        c.stop_flag.store(true);
        // Stored last and with release order, so a thread that reads it with acquire also sees the
        // stop flag. Buffer and stream stay as they are, because the channel's thread may still be
        // using them.
        c.release_after_close.store(true, std::memory_order_release);
    }
}

void close_channel(SoundEnv env, int ch) {
    if (ch < 0 || ch >= kSoundChannels) return;
    SoundState& s = env.s;
    SoundChannel& c = s.channels[size_t(ch)];
    {
        std::lock_guard<std::recursive_mutex> g(env.lock);
        c.fading_in = c.fading_out = false;
    }
    if (c.buffer) {
        c.buffer->set_volume(kSilentAttenuation);
        c.buffer->stop();
        c.stop_flag.store(true);
        // The step uses c.buffer without a lock or a null check, so the thread must have ended
        // before the pointer is cleared. The pointer is cleared under the lock before the buffer
        // is released, so code that looks at it under the lock finds no released buffer.
        if (c.thread.joinable()) c.thread.join();
        c.running = false;
        c.buffer->set_position(0);
        SoundBuffer* b = c.buffer;
        {
            std::lock_guard<std::recursive_mutex> g(env.lock);
            c.buffer = nullptr;
        }
        if (s.device) s.device->release_buffer(b);
        close_wave(c.stream);
    }
    std::lock_guard<std::recursive_mutex> g(env.lock);
    c.wait = false;
    c.current_volume = 0;
    c.data_position = 0;
    c.silence1 = c.silence2 = 0;
    c.stop_flag.store(false);
}

void close_all_channels(SoundEnv env) {
    for (int ch = 0; ch < kSoundChannels; ++ch) close_channel(env, ch);
}

}  // namespace q
