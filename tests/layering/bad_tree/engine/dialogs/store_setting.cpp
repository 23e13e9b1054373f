// The dialog stores a setting through a reference of the resources' type, and
// puts the whole settings back from its snapshot.
#include "engine/engine.h"

void store(UserSettings& s, int v) { s.text_speed = v; }

void cancel(Engine& eng) {
    UserSettings& u = eng.res.settings;
    u = eng.dialogs.snapshot;
}
