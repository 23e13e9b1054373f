// The option dialog's control table: the four tabs and their pages as the
// resource lays them out, the setting each control edits, and the values the
// controls show for a set of settings.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/dialogs/option_state.h"
#include "engine/resources/user_settings.h"
#include "platform/dialog_panel.h"

namespace q {

enum OptionControlId : int16_t {
    kOptionOk = 100, kOptionCancel = 101, kOptionApply = 102, kOptionDefaults = 103, kOptionTabs = 104,
    kOptionSkipUnreadOff = 106, kOptionSkipUnreadOn = 107,
    kOptionChoiceEnds = 109, kOptionChoiceGoesOn = 110,
    kOptionStartupGroup = 111,
    kOptionSnowAnimated = 116, kOptionSnowStill = 117,
    kOptionFont = 183,
    kOptionDuckOn = 328, kOptionDuckOff = 329,
    kOptionBanner = 352,
    kOptionTab0 = 1000,  // the tab strip's four tabs: 1000-1003
};

constexpr int kOptionTabCount = 6;  // the fifth and sixth are the engine's own: display, reading

// Builds the panel: `faces` are the font list's faces in UTF-8 (sorted),
// `site` the maker's web site address shown on the version page.
void build_option_panel(DialogPanel& panel, OptionState& o, std::string_view short_title,
                        const std::vector<std::string>& faces, std::string_view site);

// Shows the settings in every control (radios, trackbars, edits, combo box).
void show_option_settings(DialogPanel& panel, const OptionState& o, const UserSettings& s);

// Shows the page of tab `tab` and hides the others' controls.
void select_option_tab(DialogPanel& panel, OptionState& o, int tab);

// What a control edits (OptionSetting::None for buttons, groups and labels).
const OptionBinding& option_binding(const OptionState& o, int index);

// An edit's text as the setting it stands for: percentages of the volumes
// (master and wave in steps of 654, the game's in steps of 100), plain values
// otherwise, clamped to the setting's range.
int32_t option_value_from_edit(OptionSetting which, std::string_view text);
// The edit text for a setting's value: "%d" of the value or its percentage.
std::string option_edit_text(OptionSetting which, int32_t value);

}  // namespace q
