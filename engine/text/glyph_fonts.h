// The engine's fonts as start-up, a disc change and the option dialog make them.
#pragma once
#include <string>

namespace q {

struct Engine;

// Sets the glyph work up for the game data's glyph size and creates the message
// font from the font setting (start-up and after a disc change). False with
// `error` set when no font could be opened; text then draws blank.
bool create_fonts(Engine& eng, std::string& error);

// create_fonts at start-up: a failure is said once on standard error and the
// game goes on with blank text.
void create_fonts_at_start(Engine& eng);

// Creates the message font again from the font setting (the option dialog
// changed the face). On failure the previous font stays.
bool recreate_message_font(Engine& eng, std::string& error);

}  // namespace q
