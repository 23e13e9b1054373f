/*
 * Makes the message font from the saved face setting and sizes the glyph work for the game data.
 * The set-up comes first, because it drops the old font and fixes the cell height the new one is
 * opened with; recreate_message_font leaves the size alone and replaces just the face.
 */
#include "engine/text/glyph_fonts.h"

#include <cstring>
#include <string_view>

#include "common/log.h"
#include "engine/resources/resource_state.h"
#include "platform/font_service.h"
#include "engine/text/glyph_work.h"

namespace q {
namespace {

// The font setting up to its NUL, never past its field.
std::string_view font_setting(const ResourceState& res) {
    const auto& face = res.system_save.settings.font_face;
    const void* nul = std::memchr(face.data(), 0, face.size());
    // A face that fills its field has no NUL, so the field size bounds it.
    const size_t length = nul ? size_t(static_cast<const char*>(nul) - face.data()) : face.size();
    return std::string_view(face.data(), length);
}

}  // namespace

Status create_fonts(GlyphWork& g, FontService* fonts, const ResourceState& res) {
    set_up_glyph_work(g, res.config.text.glyph_size);
    return recreate_message_font(g, fonts, res);
}

void create_fonts_at_start(GlyphWork& g, FontService* fonts, const ResourceState& res) {
    if (Status made = create_fonts(g, fonts, res); !made) log_line(made.message() + "; text is drawn blank");
}

Status recreate_message_font(GlyphWork& g, FontService* fonts, const ResourceState& res) {
    if (!fonts) return Error{"font: no font service"};
    return create_message_font(g, *fonts, font_setting(res));
}

}  // namespace q
