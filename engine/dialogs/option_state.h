// The option dialog's own records: the remembered tab, the snapshot that
// キャンセル returns to, and the mixer values the 100 ms timer last saw.
#pragma once
#include <cstdint>

#include "engine/resources/system_save.h"

namespace q {

struct OptionState {
    int32_t last_tab = 0;           // reselected when the dialog opens again
    UserSettings snapshot;          // at opening and at every 適用
    uint32_t mixer_master_seen = 0, mixer_wave_seen = 0;
    uint32_t next_timer_ms = 0;     // when the mixer is read again
    uint32_t has_voices = 0, has_snow = 1;
    uint32_t font_changed = 0;      // the message font must be made again
    uint32_t background_changed = 0;  // the message window's colour or opacity changed
};

}  // namespace q
