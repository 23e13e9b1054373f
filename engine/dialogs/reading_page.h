// The text stream's and self-voicing's settings: the menu strip's two toggles
// (the V key is self-voicing's), the option dialog's reading page and the
// settings the program starts with, kept in the engine's own settings file
// (reading.conf beside display.conf), not in the game's system save.
#pragma once

#include "platform/reading_prefs.h"

namespace q {

struct Engine;

// At start-up: the settings the frontend chose (read from the file and the
// command line) are handed to the service and shown on the menu.
void start_reading_prefs(Engine& eng, const ReadingPrefs& prefs);

// After start-up has built the menu strip: the two toggles show the switches.
void show_reading_items(Engine& eng);

// Changes the settings, hands them to the service and writes the file when
// the engine has one.
void set_reading_prefs(Engine& eng, const ReadingPrefs& prefs);

// The menu items. Turning the stream on with no output chosen chooses the clipboard.
void toggle_text_stream(Engine& eng);
void toggle_voice(Engine& eng);

}  // namespace q
