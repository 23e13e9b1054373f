// The sound settings as the user's settings hold them.
#pragma once
#include "engine/resources/system_save.h"
#include "engine/sound/sound_state.h"

namespace q {

inline GroupVolumes group_volumes(const UserSettings& u) {
    return GroupVolumes{int32_t(u.effect_volume), int32_t(u.voice_volume), int32_t(u.bgm_volume)};
}

}  // namespace q
