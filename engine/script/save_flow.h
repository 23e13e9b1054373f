// The game thread's side of saving and loading: the save and title-return
// requests, the steps that run after the commands of every tick, the end of the
// secondary context and the load command's first phase. The save record keeps
// the phases; these do what each asks of the layers, the script and the sound.
#pragma once
#include <cstdint>
#include <string>

namespace q {

struct Engine;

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

}  // namespace q
