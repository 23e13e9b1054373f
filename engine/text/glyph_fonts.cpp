#include "engine/text/glyph_fonts.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "engine/engine.h"
#include "engine/text/glyph_work.h"

namespace q {
namespace {

// The font setting up to its NUL, never past its field.
std::string_view font_setting(const Engine& eng) {
    const auto& face = eng.res.system_save.settings.font_face;
    const void* nul = std::memchr(face.data(), 0, face.size());
    const size_t length = nul ? size_t(static_cast<const char*>(nul) - face.data()) : face.size();
    return std::string_view(face.data(), length);
}

}  // namespace

bool create_fonts(Engine& eng, std::string& error) {
    set_up_glyph_work(eng.glyphs, eng.res.config.text.glyph_size);
    return recreate_message_font(eng, error);
}

void create_fonts_at_start(Engine& eng) {
    std::string error;
    if (!create_fonts(eng, error)) std::fprintf(stderr, "quelon34: %s; text is drawn blank\n", error.c_str());
}

bool recreate_message_font(Engine& eng, std::string& error) {
    if (!eng.plat.fonts) {
        error = "font: no font service";
        return false;
    }
    return create_message_font(eng.glyphs, *eng.plat.fonts, font_setting(eng), error);
}

}  // namespace q
