/*
 * Maps each option to a field of UserSettings through one constant table, so that reading,
 * storing, ranges and edit steps share a single description. Accessors find their row by using the
 * enum value as an index, which a compile-time check on the row order protects. Changes are made
 * in memory only; writing them to the save is up to system_save.
 */
#include "engine/resources/user_settings.h"

#include <algorithm>
#include <array>

namespace q {
namespace {

// Where a setting lives: one of the three widths the settings block stores.
struct SettingField {
    // At most one pointer is set, and it selects the width. With none set, user_setting returns 0
    // and set_user_setting stores nothing.
    uint8_t UserSettings::*byte = nullptr;
    uint16_t UserSettings::*word = nullptr;
    uint32_t UserSettings::*dword = nullptr;
};

constexpr SettingField byte_field(uint8_t UserSettings::*f) { return {f, nullptr, nullptr}; }
constexpr SettingField word_field(uint16_t UserSettings::*f) { return {nullptr, f, nullptr}; }
constexpr SettingField dword_field(uint32_t UserSettings::*f) { return {nullptr, nullptr, f}; }

struct SettingRow {
    OptionSetting setting;
    SettingField field;
    SettingRange range;
    bool is_switch;
    int32_t percent_step;
};

constexpr SettingRange kPercent{0, 100, 10};
constexpr SettingRange kSwitch{0, 1, 1};
constexpr SettingRange kColour{0, 255, 32};
// The page step is a tenth of the range, rounded down: 65535 / 10 = 6553.
constexpr SettingRange kMixer{0, 65535, 6553};
constexpr SettingRange kGameVolume{0, 10000, 1000};

using S = OptionSetting;
using U = UserSettings;
// Adding an option means adding its row at the same position as in the enum. Each maximum must fit
// its field's width, as set_user_setting casts after clamping.
constexpr SettingRow kRows[] = {
    {S::None, {}, kPercent, false, 0},
    {S::SkipUnread, byte_field(&U::skip_unread), kSwitch, true, 0},
    {S::ChoiceInSkip, byte_field(&U::choice_in_skip), kSwitch, true, 0},
    {S::Startup, byte_field(&U::startup_display), {0, 2, 1}, false, 0},
    {S::Snow, byte_field(&U::snow_animated), kSwitch, true, 0},
    {S::TextSpeed, byte_field(&U::text_speed), kPercent, false, 0},
    {S::AutoSpeed, byte_field(&U::auto_speed), kPercent, false, 0},
    {S::Red, byte_field(&U::bg_red), kColour, false, 0},
    {S::Green, byte_field(&U::bg_green), kColour, false, 0},
    {S::Blue, byte_field(&U::bg_blue), kColour, false, 0},
    {S::Opacity, byte_field(&U::bg_opacity), kPercent, false, 0},
    {S::Font, {}, kPercent, false, 0},
    {S::Master, dword_field(&U::master_volume), kMixer, false, 654},
    {S::Wave, dword_field(&U::wave_volume), kMixer, false, 654},
    {S::Bgm, word_field(&U::bgm_volume), kGameVolume, false, 100},
    {S::Effect, word_field(&U::effect_volume), kGameVolume, false, 100},
    {S::Voice, word_field(&U::voice_volume), kGameVolume, false, 100},
    {S::Ducking, byte_field(&U::voice_ducking), kSwitch, true, 0},
    {S::Scale, {}, kPercent, false, 0},
    {S::Filter, {}, kPercent, false, 0},
    {S::ReadingStream, {}, kSwitch, true, 0},
    {S::ReadingClipboard, {}, kSwitch, true, 0},
    {S::ReadingWebSocket, {}, kSwitch, true, 0},
    {S::ReadingPort, {}, {1024, 65535, 1000}, false, 0},  // no port that needs root
    {S::ReadingSkipped, {}, kSwitch, true, 0},
    {S::ReadingVoice, {}, kSwitch, true, 0},
};

// Compares each row's enum value with its index, so a swapped or skipped row stops the build.
constexpr bool rows_in_order() {
    for (size_t i = 0; i < std::size(kRows); ++i)
        if (size_t(kRows[i].setting) != i) return false;
    return true;
}
static_assert(rows_in_order(), "one row per setting, in the enum's order");

const SettingRow& row(OptionSetting which) {
    const size_t i = size_t(which);
    // A value beyond the table falls back to the None row, which has no field, so it reads as 0
    // and ignores writes.
    return i < std::size(kRows) ? kRows[i] : kRows[0];
}

}  // namespace

SettingRange setting_range(OptionSetting which) { return row(which).range; }

bool is_switch_setting(OptionSetting which) { return row(which).is_switch; }

int32_t setting_percent_step(OptionSetting which) { return row(which).percent_step; }

int32_t user_setting(const UserSettings& s, OptionSetting which) {
    const SettingField& f = row(which).field;
    if (f.byte) return s.*f.byte;
    if (f.word) return s.*f.word;
    if (f.dword) return int32_t(s.*f.dword);
    return 0;
}

void set_user_setting(UserSettings& s, OptionSetting which, int32_t value) {
    const SettingRow& r = row(which);
    // A switch given 5 stores 1; TextSpeed given 150 stores 100, and given -3 stores 0. Clamping
    // before the casts below keeps a large value from wrapping in a narrow field.
    const int32_t v = r.is_switch ? (value != 0) : std::clamp(value, r.range.min, r.range.max);
    if (r.field.byte) s.*r.field.byte = uint8_t(v);
    if (r.field.word) s.*r.field.word = uint16_t(v);
    if (r.field.dword) s.*r.field.dword = uint32_t(v);
}

void set_font_face(UserSettings& s, std::string_view face) {
    // Clearing first and copying at most 127 bytes leaves the field terminated, with no remains of
    // a longer name.
    s.font_face.fill(0);
    face.copy(s.font_face.data(), std::min(face.size(), s.font_face.size() - 1));
}

// Replaces the volumes and the full-screen flag too, but not the window position or the persistent
// mirror, which lie outside UserSettings.
void set_user_settings(SystemSaveState& st, const UserSettings& settings) { st.settings = settings; }

}  // namespace q
