// The text stream's and self-voicing's settings as the option dialog keeps
// them: handed to the reading service and the engine's own record, shown on
// the menu strip's two toggles, and kept in the engine's own settings file
// (reading.conf beside display.conf), not in the game's system save.
#pragma once
#include <cstdint>
#include <string>

#include "engine/dialogs/option_state.h"

namespace q {

class Reading;
struct SessionState;
struct TextOutState;

// Where the settings go.
struct ReadingPlaces {
    TextOutState& state;
    SessionState& session;  // the menu's toggles
    Reading* service;       // null: none
    const std::string& file;  // empty: kept in memory only
};

// At start-up: the settings the frontend chose (read from the file and the
// command line); the service opened its outputs itself.
void start_reading_prefs(OptionState& o, const ReadingPlaces& to, const ReadingPrefs& prefs);

// Changes the settings, hands them on and writes the file.
void set_reading_prefs(OptionState& o, const ReadingPlaces& to, const ReadingPrefs& prefs);

// The option dialog's reading page: a setting's value as the page shows it,
// and a choice made on it (false for the other pages' settings).
bool is_reading_setting(OptionSetting which);
int32_t reading_choice(const OptionState& o, OptionSetting which);
bool set_reading_choice(OptionState& o, const ReadingPlaces& to, OptionSetting which, int32_t value);

// The menu items. Turning the stream on with no output chosen chooses the clipboard.
void toggle_text_stream(OptionState& o, const ReadingPlaces& to);
void toggle_voice(OptionState& o, const ReadingPlaces& to);

}  // namespace q
