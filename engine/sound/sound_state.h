// Sound state: the twenty channels in their three groups, the BGM players and
// voice slots, ducking, muting and the system mixer controls. Written only by
// the sound subsystem; others post requests through sound_requests.h.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "platform/audio.h"

namespace q {

constexpr int kSoundChannels = 20;
constexpr int kEffectChannels = 10;      // 0-9
constexpr int kFirstVoiceChannel = 10;   // 10-17
constexpr int kVoiceSlots = 8;
constexpr int kFirstBgmChannel = 18;     // 18-19
constexpr int kBgmPlayers = 2;
constexpr int kStoppableEffects = 8;     // "stop all effects" leaves 8 and 9 (interface sounds)
constexpr int kSoundPathBytes = 1024;    // native (UTF-8) path of the channel's file
constexpr int kSoundKeyBytes = 256;
constexpr uint32_t kChannelStepMs = 10;  // a channel thread's sleep between steps

enum class SoundGroup : uint8_t { Effect, Voice, Bgm };

inline SoundGroup channel_group(int channel) {
    return channel < kFirstVoiceChannel ? SoundGroup::Effect
         : channel < kFirstBgmChannel   ? SoundGroup::Voice
                                        : SoundGroup::Bgm;
}

// The request kinds, in the order the latch looks at them and the dispatch runs them.
enum class SoundRequest : uint8_t {
    PlayLoop, PlayLoopWait, PlayOnce, PlayOnceWait, Stop, FadeInLoop, FadeInLoopWait, FadeInOnce, FadeOut,
};
constexpr int kSoundRequestKinds = 9;

// The group volumes, 0-10000, as the settings hold them.
struct GroupVolumes {
    int32_t effect = 10000, voice = 10000, bgm = 10000;
    int32_t of(SoundGroup g) const { return g == SoundGroup::Effect ? effect : g == SoundGroup::Voice ? voice : bgm; }
};

// The open sound file: a buffered reader over the `data` chunk.
struct WaveStream {
    FILE* file = nullptr;
    uint32_t file_size = 0;
    uint32_t riff_end = 0;        // end of the RIFF contents inside the file
    uint32_t data_offset = 0;     // file offset of the data chunk's contents
    uint32_t data_size = 0;       // the data chunk's length
    uint32_t data_left = 0;       // bytes still to read (the chunk's count)
    std::vector<uint8_t> read_buffer;  // sized at the first open, kept after
    uint32_t read_pos = 0, read_len = 0;
};

struct SoundChannel {
    bool busy = false;
    bool voice_cut_wait = false;
    std::array<uint32_t, kSoundRequestKinds> request{};  // indexed by SoundRequest
    std::array<uint32_t, kSoundRequestKinds> pending{};
    bool loop = false;
    bool wait = false;
    bool start_silent = false;
    bool fading_in = false;
    bool fading_out = false;
    uint32_t fade_start = 0;
    uint32_t fade_length = 0;
    uint32_t duration = 0;          // the duration operand of the last fade command
    std::array<char, kSoundPathBytes> path{};
    int32_t current_volume = 0;
    int32_t target_volume = 0;
    int32_t volume_drop = 0;
    WaveFormat format;
    WaveStream stream;
    std::atomic<bool> stop_flag{false};  // written by the closer, read by the channel's run
    // Closed at once by the game thread: the main thread waits for the run to
    // end and gives the buffer back (read by the main thread without the lock).
    std::atomic<bool> release_after_close{false};
    uint32_t silence1 = 0, silence2 = 0;
    uint32_t data_position = 0;
    SoundBuffer* buffer = nullptr;
    uint8_t next_block = 0;
    uint32_t block_size = 0;        // one second of sound; the buffer holds four
    uint8_t key_index = 0;
    // The channel thread's own state.
    bool stopping = false;
    uint8_t end_counter = 0;
    bool ended = false;
    bool running = false;           // started and not yet ended (stepped or threaded)
    uint32_t next_step_ms = 0;      // stepped runs: virtual time of the next step
    bool held = false;              // BGM: the player's hold as the run last saw it
    std::thread thread;
};

struct BgmPlayerState {
    uint32_t loop_start_samples = 0;
    uint32_t loop_start_bytes = 0;
    bool hold = false;
    bool release_request = false;
    bool release_latched = false;
    bool opening = false;
    bool retry_pending = false;
    bool disc_asked = false;   // the disc-error dialog asks for this player's file; its request waits
};

struct VoiceSlotState {
    bool opening = false;
    bool retry_pending = false;
    bool disc_asked = false;
};

struct DuckingState {
    bool duck_request = false;
    bool restore_request = false;
    bool ducked = false;
    uint16_t ducked_effect = 0, ducked_bgm = 0;
    bool voice_started = false;
};

// One system mixer control (master or wave) as the engine borrowed it.
struct MixerControl {
    bool available = false;
    uint32_t channels = 0;
    uint32_t minimum = 0, maximum = 0, scale = 1;
    std::array<uint32_t, 16> ratios{};
    uint32_t reference = 1;
    std::array<uint32_t, 16> startup_values{};
    uint32_t startup_value = 0;
    uint32_t current_value = 0;
};

// The three 256-byte key tables that scramble the sample bytes.
struct SoundKeys {
    std::array<uint8_t, kSoundKeyBytes> effect{}, voice{}, bgm{};
    const std::array<uint8_t, kSoundKeyBytes>& of(SoundGroup g) const {
        return g == SoundGroup::Effect ? effect : g == SoundGroup::Voice ? voice : bgm;
    }
};

struct SoundState {
    AudioDevice* device = nullptr;     // set by start-up; null until the device is open
    std::unique_ptr<AudioDevice> unheard;  // the device of a platform without sound output
    bool threaded = false;             // channel threads run by themselves; else the driver steps them
    std::array<SoundChannel, kSoundChannels> channels{};
    std::array<BgmPlayerState, kBgmPlayers> bgm{};
    std::array<VoiceSlotState, kVoiceSlots> voices{};
    DuckingState ducking;
    bool muted_minimised = false;
    bool muted_switched_away = false;
    bool voice_requested = false;      // a voice command posted a voice not yet started (auto mode)
    uint8_t interface_channel = 8;     // 8 or 9: the next choice hover or select sound
    SoundKeys keys;
    MixerControl master, wave;
    uint32_t failures_shown = 0;       // start-failure messages shown (dump, tests)
    // Set where a request is posted or voices are cut, and where a fade starts;
    // cleared by the scans that find nothing left, so that a tick with no sound
    // in flight does not read all twenty channels.
    mutable bool hold_hint = false;
    bool fade_hint = false;
};

inline bool is_muted(const SoundState& s) { return s.muted_minimised || s.muted_switched_away; }

}  // namespace q
