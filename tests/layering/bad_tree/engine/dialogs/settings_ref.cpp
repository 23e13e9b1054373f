// A helper hands out the resources' settings, and the dialog writes through it.
#include "engine/engine.h"

namespace {
UserSettings& settings(Engine& eng) { return eng.res.settings; }
}

void mixer_moved(Engine& eng, int v) { settings(eng).master_volume = v; }
