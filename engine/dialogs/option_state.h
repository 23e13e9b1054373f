// The option dialog's own records: the remembered tab, the snapshot that
// キャンセル returns to, what each control edits, and the mixer values the
// 100 ms timer last saw.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/resources/user_settings.h"
#include "platform/dialog_panel.h"
#include "platform/display_prefs.h"
#include "platform/reading_prefs.h"

namespace q {

struct OptionBinding {
    OptionSetting setting = OptionSetting::None;
    int8_t radio_value = 0;  // radios: the value they choose
    bool edit = false;       // the number edit beside a trackbar
};

struct OptionState {
    int32_t last_tab = 0;           // reselected when the dialog opens again
    UserSettings snapshot;          // at opening and at every 適用
    std::array<OptionBinding, kPanelControls> bindings{};
    std::vector<std::string> faces_sjis;  // the combo box's faces, as the setting stores them
    uint32_t mixer_master_seen = 0, mixer_wave_seen = 0;
    uint32_t next_timer_ms = 0;     // when the mixer is read again
    bool has_voices = false, has_snow = true;
    std::string site;               // the version page's web site address
    uint32_t urls_opened = 0;       // banner presses (dump, tests)
    bool version_picture = false;   // the version page's picture was handed to the window
    bool banner_picture = false;    // and the banner's
    DisplayPrefs display;           // the window's scale and filter (the engine's own file)
    DisplayPrefs display_snapshot;
    ReadingPrefs reading;           // the text stream and self-voicing (the engine's own file)
    ReadingPrefs reading_snapshot;
    uint16_t reading_port = 0;      // a port chosen while the WebSocket is off; 0: the default
};

}  // namespace q
