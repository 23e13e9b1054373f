#include "engine/shell/engine_reset.h"

#include <memory>
#include <new>

#include "engine/engine.h"

namespace q {
namespace {

template <typename T>
void rebuild(T& record) {
    std::destroy_at(&record);
    ::new (static_cast<void*>(&record)) T();
}

}  // namespace

// Every state record of Engine is listed here; a record added to Engine
// belongs here too.
void reset_engine_state(Engine& eng) {
    rebuild(eng.shell);
    rebuild(eng.session);
    rebuild(eng.game);
    rebuild(eng.script);
    rebuild(eng.res);
    rebuild(eng.gfx);
    rebuild(eng.glyphs);
    rebuild(eng.text);
    rebuild(eng.input);
    rebuild(eng.sound);
    rebuild(eng.fields);
}

}  // namespace q
