// The settings the user changes in the option dialog, as one table: the field
// of the system save's settings each one lives in, its range and its page step
// on a trackbar, whether it is a switch, and how its edit shows it.
#pragma once
#include <cstdint>
#include <string_view>

#include "engine/resources/system_save.h"

namespace q {

// Font, Scale, Filter and the Reading ones have no number in the settings (the
// font is a face name, the others are the engine's own settings: the window's
// display, the text stream and self-voicing).
enum class OptionSetting : uint8_t {
    None, SkipUnread, ChoiceInSkip, Startup, Snow, TextSpeed, AutoSpeed, Red, Green, Blue, Opacity, Font,
    Master, Wave, Bgm, Effect, Voice, Ducking, Scale, Filter,
    ReadingStream, ReadingClipboard, ReadingWebSocket, ReadingPort, ReadingSkipped, ReadingVoice,
};

struct SettingRange {
    int32_t min = 0, max = 0;
    int32_t page = 0;  // a trackbar's page step
};

// The setting's range; a switch's is 0-1.
SettingRange setting_range(OptionSetting which);

// A switch stores 1 for any value but 0.
bool is_switch_setting(OptionSetting which);

// The step of one percent in the setting's edit (the volumes are edited as
// percentages), or 0 where the edit shows the value itself.
int32_t setting_percent_step(OptionSetting which);

// The setting's value as stored (0 for one without a number), and storing a
// new one, clamped to its range.
int32_t user_setting(const UserSettings& s, OptionSetting which);
void set_user_setting(UserSettings& s, OptionSetting which, int32_t value);

// The font face, in the code page the settings store it in; cut to fit.
void set_font_face(UserSettings& s, std::string_view face);

// Every setting at once (a dialog's cancel, its defaults).
void set_user_settings(SystemSaveState& st, const UserSettings& settings);

}  // namespace q
