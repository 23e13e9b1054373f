// QUELON34.DAT as it is stored: every field in file order, strings as their raw
// bytes (before escapes and field limits). The engine's loader turns this into
// the GameConfig; qtool reads and writes it.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/result.h"
#include "engine/resources/game_config.h"

namespace q {

constexpr size_t kGameDataTagBytes = 3;
constexpr size_t kSettingsBlockBytes = 12;
constexpr size_t kTextBlockBytes = 10;
constexpr size_t kScenarioBlockBytes = 21;
constexpr size_t kLayoutBlockBytes = 205;
constexpr uint8_t kMaskTransitionMode = 4;  // only this mode carries a mask name

struct RawNameRecord {
    std::string name;
    uint8_t red = 0, green = 0, blue = 0;
};

struct RawTransition {
    uint8_t mode = 0;
    std::string mask;  // present in the file only when mode is 4
    uint32_t duration = 0;
    uint8_t softness = 0;
};

struct RawSnowSystem {
    std::string flake;
    uint16_t layer = 0, density = 0;
    uint16_t speed_min = 0, speed_max = 0, sway_min = 0, sway_max = 0;
    uint8_t wind_flag = 0;  // nonzero: the angle is taken as 360 - angle
    uint16_t wind_angle = 0;
    uint16_t interval = 0;
};

struct RawSnowRecord {
    std::array<RawSnowSystem, 3> systems{};
};

struct RawBgmRecord {
    std::string name;
    uint32_t loop_start = 0;
};

struct GameDataFile {
    std::array<uint8_t, kGameDataTagBytes> tag{};
    uint8_t reserved = 0;
    std::string window_title, short_title, product_key;
    DefaultSettings settings;
    std::string default_font;
    TextGeometry text;
    std::string initial_background;
    uint8_t initial_transition = 0;
    std::array<uint16_t, 10> no_title_scenarios{};
    std::string save_prefix;
    uint8_t thumbnail_code = 0;
    std::array<uint16_t, kLayoutWords> layout{};  // offsets 1, 3, ... 203 of the block
    std::string hover_sound, select_sound;
    std::array<RawNameRecord, kNameRecords> names{};
    std::array<RawNameRecord, kNameRecords> speakers{};
    std::array<RawTransition, kTransitionRecords> transitions{};
    uint8_t snow_option = 0, default_snow = 0;
    std::array<RawSnowRecord, kSnowRecords> snow{};
    std::array<RawBgmRecord, kBgmRecords> bgm{};
    std::vector<uint8_t> trailing;  // bytes after the last section (unused by the engine)
};

// Reads every section in file order; nothing is read past `size`. When the data
// ends before the last section is complete, the error names the section being
// read and the file offset: "ends inside the transition table (record 12) at
// offset 1234".
Status read_game_data_file(const uint8_t* data, size_t size, GameDataFile& out);

// Encodes the sections in file order (the inverse of the reader).
void write_game_data_file(const GameDataFile& in, std::vector<uint8_t>& out);

}  // namespace q
