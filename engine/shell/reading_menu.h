// The text stream and self-voicing from the window's side: the settings the
// program starts with, the menu strip's two toggles (the V key is
// self-voicing's) and the menu texts once start-up has built the strip.
#pragma once

#include "platform/reading_prefs.h"

namespace q {

struct Engine;

void start_reading(Engine& eng, const ReadingPrefs& prefs);
void show_reading_items(Engine& eng);
void on_text_stream_item(Engine& eng);
void on_voice_item(Engine& eng);

}  // namespace q
