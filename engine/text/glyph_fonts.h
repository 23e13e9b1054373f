// The engine's fonts as start-up, a disc change and the option dialog make them.
#pragma once
#include <string>

#include "common/result.h"

namespace q {

class FontService;
struct GlyphWork;
struct ResourceState;

// Sets the glyph work up for the game data's glyph size and creates the message
// font from the font setting (start-up and after a disc change). Fails when
// no font could be opened; text then draws blank.
Status create_fonts(GlyphWork& g, FontService* fonts, const ResourceState& res);

// create_fonts at start-up: a failure is said once on standard error and the
// game goes on with blank text.
void create_fonts_at_start(GlyphWork& g, FontService* fonts, const ResourceState& res);

// Creates the message font again from the font setting (the option dialog
// changed the face). On failure the previous font stays.
Status recreate_message_font(GlyphWork& g, FontService* fonts, const ResourceState& res);

}  // namespace q
