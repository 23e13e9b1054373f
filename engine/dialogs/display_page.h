// The option dialog's display page: the window's scale and filter, read from
// and written to the engine's own settings file (not the game's system save).
// Called under the engine lock.
#pragma once
#include <cstdint>

#include "engine/dialogs/option_state.h"

namespace q {

struct Engine;

// At start-up: reads the file named by the options (none on headless runs) and
// hands the settings to the window.
void start_display_prefs(Engine& eng);

// Changes the settings, shows them in the window and writes the file.
void set_display_prefs(Engine& eng, const DisplayPrefs& prefs);

// A scale or filter choice of the page; false for other settings.
bool set_display_choice(Engine& eng, OptionSetting which, int32_t value);

}  // namespace q
