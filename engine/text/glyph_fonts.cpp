/*
 * Opens the message font from the saved face setting and the game data's glyph size. create_fonts
 * sets up the glyph work first, because the font's height derives from it, then takes the same
 * path as a later change of face.
 */
#include "engine/text/glyph_fonts.h"

#include <cstring>
#include <string_view>

#include "common/log.h"
#include "engine/engine.h"
#include "engine/text/glyph_work.h"

namespace q {
namespace {

// The font setting up to its NUL, never past its field.
std::string_view font_setting(const Engine& eng) {
    const auto& face = eng.res.system_save.settings.font_face;
    // A face that fills the whole field has no NUL; the field's size is then its length.
    const void* nul = std::memchr(face.data(), 0, face.size());
    const size_t length = nul ? size_t(static_cast<const char*>(nul) - face.data()) : face.size();
    return std::string_view(face.data(), length);
}

}  // namespace

Status create_fonts(Engine& eng) {
    set_up_glyph_work(eng.glyphs, eng.res.config.text.glyph_size);
    return recreate_message_font(eng);
}

void create_fonts_at_start(Engine& eng) {
    if (Status made = create_fonts(eng); !made) log_line(made.message() + "; text is drawn blank");
}

Status recreate_message_font(Engine& eng) {
    if (!eng.plat.fonts) return Error{"font: no font service"};
    return create_message_font(eng.glyphs, *eng.plat.fonts, font_setting(eng));
}

}  // namespace q
