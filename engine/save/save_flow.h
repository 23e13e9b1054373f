// The game thread's side of saving and loading: the save and title-return
// requests, the steps that run after the commands of every tick, the end of the
// secondary context, and what the busy test and the present decision ask.
#pragma once
#include <cstdint>
#include <string>

namespace q {

struct Engine;
struct SaveState;

// "<SAV directory><prefix>0012.SAV" for a slot.
std::string slot_path(const Engine& eng, uint16_t slot);

// The save request: captures the screen and the main context and starts the
// save-screen scenario in the secondary context.
void serve_save_request(Engine& eng);

// The title-return request: the cover comes in and the sound fades (phase 1).
void serve_title_return_request(Engine& eng);

// After the commands of every tick, in this order: the end of the closing
// transition, the restore of a pending load, the end of the title reveal and the
// title return's second phase.
void save_after_commands(Engine& eng);

// The secondary context ended: the capture is over, and a restored game's cover
// gives way through the closing transition. True when that transition started.
bool end_secondary_for_save(Engine& eng);

// Phase 1 of loading slot `slot` (0xC3) with covering picture `cover` and
// transition `transition`. False after a fatal failure.
bool begin_load(Engine& eng, uint16_t slot, const char* cover, uint8_t transition);

// The busy test's line: the main context waits while a load is pending, a
// restored game waits for the load screen to end, or the title return is
// pending; the secondary context only while a load or the title return is pending.
bool save_holds_context(const SaveState& save, int ctx);

// A load, a closing transition or a title return is under way: frames are
// drawn over the whole scene.
bool save_switch_running(const SaveState& save);

}  // namespace q
