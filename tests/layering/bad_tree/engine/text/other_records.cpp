// The text writes the save, movie, fields and dialogs records: through a
// pointer, with increments either side and a compound assignment.
#include "engine/engine.h"

void touch(Engine& eng) {
    SaveState* s = &eng.save;
    s->phase = 2;
    ++eng.movie.frames;
    eng.fields.count--;
    eng.dialogs.open |= 1;
}
