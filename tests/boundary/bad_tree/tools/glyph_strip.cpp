// A tool may use fonts, the engine and files through the standard library, not
// FreeType itself.
#include <ft2build.h>
#include <fstream>

#include "engine/text/glyph_work.h"
#include "platform/fonts/freetype_font_service.h"
