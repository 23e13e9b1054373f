// What the main thread asks of the game thread, under the engine lock: each
// request is a flag that the game thread serves and clears in its tick.
#pragma once
#include "engine/script/game_thread_state.h"

namespace q {

// The save screen runs after a capture of the current screen.
inline void request_save(GameThreadState& g) { g.save_request = true; }

// The load screen runs in the secondary context.
inline void request_load_screen(GameThreadState& g) { g.secondary_start_request = true; }

// The game thread ends its loop (or, false, may run).
inline void set_quit(GameThreadState& g, bool quit) { g.quit.store(quit, std::memory_order_release); }

// The game goes back to the title.
inline void request_title_return(GameThreadState& g) { g.title_return_request = true; }

// A dialog, a confirmation or the pop-up menu is up (or no longer): the game
// thread does not advance the story while one is.
inline void set_dialog_open(GameThreadState& g, bool open) { g.dialog_open = open; }

}  // namespace q
