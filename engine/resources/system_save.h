// The system save QUELON34.SAV in the SAV directory: settings and window
// position, mixer volumes, 26 current names, the persistent variables
// 10000-19999 and the read-flag table.
//
// Layout (big-endian):
//   0      "SAV"
//   3      settings block, 3996 bytes (offsets 3-3998), written as one piece
//   4000   persistent block: variable v at 4000 + (v - 10000) x 4
//   40166  read-flag table: N bytes per scenario s at 40166 + s x N
//   size   43999 + 10000 x N
// The read-flag table begins inside the persistent block. The read flags keep
// those bytes: variables 19041-19999 live in memory only and are neither read
// from nor written to the file, so a file written by either side stays valid.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/report_log.h"

namespace q {

struct ResourceState;
struct GameConfig;

constexpr uint32_t kSaveSettingsOffset = 3;
constexpr uint32_t kSaveSettingsBytes = 3996;
constexpr uint32_t kPersistentOffset = 4000;
constexpr uint32_t kPersistentBlockBytes = 40000;
constexpr uint32_t kReadFlagOffset = 40166;
constexpr uint32_t kSaveNameCount = 26;
constexpr uint32_t kSaveNameBytes = 128;
constexpr uint32_t kSaveFontBytes = 128;
// The persistent variables (bank 1). Those up to kLastStoredPersistent are
// stored in the file; the bytes after them belong to the read-flag table.
constexpr uint32_t kPersistentFirst = 10000;
constexpr uint32_t kPersistentLast = 19999;
constexpr uint32_t kLastStoredPersistent = 19040;
constexpr uint32_t kStoredPersistentBytes = (kLastStoredPersistent - 10000 + 1) * 4;  // 36,164

constexpr size_t system_save_size(uint32_t read_flag_bytes) { return 43999 + 10000 * size_t(read_flag_bytes); }

// The user's settings as they live in memory between the loads and the settings write.
struct UserSettings {
    uint8_t full_screen_at_exit = 0;
    uint8_t skip_unread = 0;
    uint8_t choice_in_skip = 0;
    uint8_t startup_display = 0;   // 0 as at the last exit, 1 window, 2 full screen
    uint8_t snow_animated = 1;
    uint8_t text_speed = 0;        // 0-100
    uint8_t auto_speed = 0;        // 0-100
    uint8_t bg_red = 0, bg_green = 0, bg_blue = 0;
    uint8_t bg_opacity = 0;        // percent
    std::array<char, kSaveFontBytes> font_face{};
    uint32_t master_volume = 65535;  // system mixer, 0-65535; kept as stored
    uint32_t wave_volume = 65535;
    uint16_t bgm_volume = 10000;
    uint16_t effect_volume = 10000;
    uint16_t voice_volume = 10000;
    uint8_t voice_ducking = 0;
};

struct SystemSaveState {
    UserSettings settings;
    std::array<uint8_t, kPersistentBlockBytes> mirror{};  // persistent block, file order
    int32_t window_x = 0, window_y = 0;  // window position the settings block stores
    int32_t loaded_x = 0, loaded_y = 0;  // window position read at the last load
    bool created = false;                // the last load found no usable file and made a fresh one
    // Every write that reached a system save file, for tests and the state dump.
    uint32_t writes = 0;
    uint64_t bytes_written = 0;
    // The file as found on disc at the last load, so that the read flags'
    // write at each page neither builds nor resolves its path again.
    std::array<char, 1024> resolved_path{};
    // A write that failed has been told (once a run); a damaged file that could
    // not be moved aside is left alone, and nothing is written into it.
    bool write_failure_told = false;
    bool left_alone = false;
    ReportLog reports;  // what the system save told on stderr this run
};

// The current disc's system save.
std::string system_save_path(const ResourceState& res);

// Loads the current disc's system save; creates it afresh when it is missing or
// of the wrong size. A file of the wrong size or that cannot be read is first
// moved aside (QUELON34.SAV.damaged, .damaged.2 ...) and the move is reported.
// With `allow_defaults` (start-up) the settings, window position and volumes come from the file or, for a new file, from the game
// data's defaults; after a disc switch they stay as they are.
void load_system_save(ResourceState& res, bool allow_defaults);

// Writes the settings block, with the window at (x, y) and whether the program
// is in full screen now, into the current disc's system save and, on another
// disc than 0, into disc 0's; a missing file is skipped.
void write_settings_block(ResourceState& res, int32_t x, int32_t y, bool full_screen);

// Where the window is now, for the next settings write.
void note_window_position(SystemSaveState& st, int32_t x, int32_t y);

// Whether the program ends in full screen, for the settings write at exit.
void note_full_screen_at_exit(SystemSaveState& st, bool full_screen);

// The system mixer's master and wave volumes (0-65535), for the next settings write.
void note_mixer_volumes(SystemSaveState& st, uint32_t master, uint32_t wave);

// Opens the current disc's system save without creating it, writes `size`
// bytes at `offset`, flushes and closes. Nothing is written when the file is
// missing or the bytes would reach past its end.
bool write_system_save_bytes(ResourceState& res, uint32_t offset, const uint8_t* data, size_t size);

// Reads `size` bytes at `offset` of the current disc's system save; false (and
// `out` zeroed) when the file is missing or short.
bool read_system_save_bytes(const ResourceState& res, uint32_t offset, uint8_t* out, size_t size);

// The default settings of a first run.
UserSettings default_settings(const GameConfig& config);

// The settings block (offsets 3-3998) built from the settings, the window
// position and the name table, and read back into them.
void encode_settings_block(const ResourceState& res, int32_t x, int32_t y, uint8_t* out);
void decode_settings_block(ResourceState& res, const uint8_t* block, bool take_settings);

}  // namespace q
