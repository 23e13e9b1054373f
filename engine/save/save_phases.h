// The timed phases of saving and loading as the save record keeps them: the
// save screen of a capture, the load of a slot with its closing transition,
// and the two phases of the return to the title. The game thread drives them
// and does what each phase asks of the other subsystems.
#pragma once
#include <cstdint>
#include <string>

namespace q {

struct SaveState;

// The save screen runs for a capture.
void start_save_screen(SaveState& s);

// The secondary context ended: the capture is over. True when a restored game
// waits for its closing transition.
bool end_save_screen(SaveState& s);

// 0xC3 names slot file `path` with transition-table index `transition`.
void note_load_slot(SaveState& s, const std::string& path, uint8_t transition);

// The cover came in: the restore is due after `duration` ms from `now`.
void start_load(SaveState& s, uint32_t now, uint32_t duration);

// The cover's time is over and the slot waits to be restored.
bool load_due(const SaveState& s, uint32_t now);

// The slot could not be restored: nothing is pending any more.
void drop_load(SaveState& s);

// The slot's state is in the engine: the restored game waits for the load
// screen to end (or for the closing transition to start at once).
void note_restored(SaveState& s);

// The closing transition of `duration` ms starts at `now`.
void start_closing(SaveState& s, uint32_t now, uint32_t duration);

// True once when the closing transition's time is over, which ends it.
bool closing_ends(SaveState& s, uint32_t now);

// Phase 1 of the title return: the cover came in, phase 2 is due after
// `duration` ms from `now`.
void start_title_return(SaveState& s, uint32_t now, uint32_t duration);

// The time of phase 1 is over.
bool title_return_due(const SaveState& s, uint32_t now);

// Phase 2 of the title return: the title scenario runs and its first picture
// is revealed over `duration` ms from `now`.
void start_title_reveal(SaveState& s, uint32_t now, uint32_t duration);

// True once when the reveal's time is over, which ends it.
bool title_reveal_ends(SaveState& s, uint32_t now);

// The busy test's line: the main context waits while a load is pending, a
// restored game waits for the load screen to end, or the title return is
// pending; the secondary context only while a load or the title return is pending.
bool save_holds_context(const SaveState& s, bool main_context);

// A load, a closing transition or a title return is under way: frames are
// drawn over the whole scene.
bool save_switch_running(const SaveState& s);

}  // namespace q
