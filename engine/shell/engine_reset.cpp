#include "engine/shell/engine_reset.h"

#include <memory>
#include <new>

#include "engine/engine.h"
#include "engine/graphics/graphics_reset.h"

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
    reset_graphics_state(eng.gfx);  // as a rebuild, writing only the layers a run changed
    rebuild(eng.glyphs);
    rebuild(eng.text);
    rebuild(eng.input);
    rebuild(eng.sound);
    rebuild(eng.save);
    rebuild(eng.dialogs);
    rebuild(eng.movie);
    rebuild(eng.fields);
    rebuild(eng.reading);
    rebuild(eng.reports);
}

}  // namespace q
