// The game's configuration as read from QUELON34.DAT. Strings are Shift-JIS,
// NUL-terminated inside fixed fields.
#pragma once
#include <array>
#include <cstdint>

namespace q {

constexpr int kNameRecords = 52;
constexpr int kTransitionRecords = 100;
constexpr int kSnowRecords = 100;
constexpr int kBgmRecords = 100;
constexpr int kLayoutWords = 102;

struct DefaultSettings {
    uint8_t reserved0 = 0;
    uint16_t reserved1 = 0;
    uint8_t skip_unread = 0;       // nonzero: all text can be skipped
    uint8_t choice_in_skip = 0;    // nonzero: stay in skip mode at a choice
    uint8_t startup_display = 0;   // 0 as last time, 1 window, 2 full screen
    uint8_t text_speed = 0;        // 0-100
    uint8_t auto_speed = 0;        // 0-100
    uint8_t bg_red = 0, bg_green = 0, bg_blue = 0;
    uint8_t bg_opacity = 0;        // percent
};

// The settings' values as the engine uses them, for the game data's defaults
// and the player's settings alike: the message background's opacity (percent,
// anything above 100 fully opaque) as an alpha of 0-255, and auto mode's wait
// per shown character, 5 ms for each step of the auto speed.
inline uint32_t background_alpha(uint8_t opacity) { return opacity > 100 ? 255u : uint32_t(opacity) * 255u / 100u; }
inline uint32_t auto_ms_per_character(uint8_t auto_speed) { return 5u * auto_speed; }

struct TextGeometry {
    uint8_t lines = 0;
    uint8_t chars_per_line = 0;
    uint8_t glyph_size = 0;
    uint8_t sound_44k = 0;
    uint8_t has_voices = 0;
    uint8_t voice_ducking = 0;
    uint16_t read_flag_bytes = 0;  // per scenario
    uint16_t title_scenario = 0;
};

struct NameRecord {
    std::array<char, 80> name{};
    std::array<char, 80> current{};  // current name (saved in the system save)
    std::array<char, 80> edit{};     // edit buffer of the name entry
    uint32_t colour = 0;             // 0x00RRGGBB
};

struct SpeakerColour {
    std::array<char, 80> name{};
    uint32_t colour = 0;
};

struct TransitionRecord {
    uint8_t mode = 0;
    std::array<char, 9> mask{};
    uint32_t duration = 0;
    uint8_t softness = 0;
};

struct SnowRecord {
    std::array<std::array<char, 9>, 3> flake{};
    std::array<uint16_t, 3> layer{}, density{};
    std::array<uint16_t, 3> speed_min{}, speed_max{}, sway_min{}, sway_max{};
    std::array<int32_t, 3> wind{};       // hundredths of a degree
    std::array<uint32_t, 3> interval{};  // ms
};

struct BgmRecord {
    std::array<char, 12> name{};
    uint32_t loop_start = 0;  // sample frames
};

struct Rect16 {
    uint16_t left = 0, right = 0, top = 0, bottom = 0;
    int width() const { return int(right) - int(left); }
    int height() const { return int(bottom) - int(top); }
};

struct GameConfig {
    uint8_t reserved = 0;
    std::array<char, 128> window_title{};
    std::array<char, 128> short_title{};
    std::array<char, 105> product_key{};
    std::array<char, 128> registry_key{};  // "Software\Studio Quelon\" + product key
    DefaultSettings defaults;
    std::array<char, 128> default_font{};
    TextGeometry text;
    std::array<char, 12> initial_background{};
    uint8_t initial_transition = 0;
    std::array<uint16_t, 10> no_title_scenarios{};
    std::array<char, 12> save_prefix{};
    uint8_t thumbnail_code = 0;
    std::array<uint16_t, kLayoutWords> layout{};  // offsets 1..203 of the layout block
    std::array<char, 12> hover_sound{};
    std::array<char, 12> select_sound{};
    std::array<NameRecord, kNameRecords> names{};
    std::array<SpeakerColour, kNameRecords> speakers{};
    std::array<TransitionRecord, kTransitionRecords> transitions{};
    uint8_t snow_option = 0;
    uint8_t default_snow = 0;
    std::array<SnowRecord, kSnowRecords> snow{};
    std::array<BgmRecord, kBgmRecords> bgm{};
};

}  // namespace q
