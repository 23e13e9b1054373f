#include "platform/fonts/freetype_font_service.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "common/sjis.h"
#include "platform/fonts/font_lookup.h"
#include "platform/fonts/freetype_font.h"
#include "platform/fonts/sjis_unicode.h"

namespace q {
namespace {

class FreeTypeFontService final : public FontService {
public:
    explicit FreeTypeFontService(FontWarningSink warn) : warn_(std::move(warn)) {
        if (FT_Init_FreeType(&library_)) library_ = nullptr;
        if (!warn_) warn_ = [](std::string_view line) {
            std::fprintf(stderr, "%.*s\n", int(line.size()), line.data());
        };
    }
    ~FreeTypeFontService() override {
        if (library_) FT_Done_FreeType(library_);
    }

    std::unique_ptr<Font> open(const FontRequest& request, std::string& error) override {
        if (!library_) {
            error = "font: FreeType could not be initialised";
            return nullptr;
        }
        if (!lookup_.ready()) {
            error = "font: fontconfig could not read the font configuration";
            return nullptr;
        }
        const std::string name = cp932_to_utf8(request.face);
        FaceFile file;
        FaceMatch match;
        if (!lookup_.resolve(name, request.weight, file, match)) {
            error = "font: no installed font has Japanese characters (wanted \"" + name +
                    "\"); install fonts-ipafont-gothic";
            return nullptr;
        }
        if (match == FaceMatch::Fallback) warn_fallback(name, file.family);
        FT_Face face = nullptr;
        if (FT_Error e = FT_New_Face(library_, file.path.c_str(), file.index, &face)) {
            error = "font: cannot open " + file.path + " (face " + std::to_string(file.index) +
                    "): FreeType error " + std::to_string(e);
            return nullptr;
        }
        return FreeTypeFont::create(library_, face, table_, request, file.family, error);
    }

    // Only the Shift-JIS character set is served; any other lists nothing.
    void families(uint8_t charset, std::vector<FontFamily>& out) override {
        if (charset != kShiftJisCharset) return;
        std::vector<InstalledFamily> installed;
        lookup_.japanese_families(installed);
        for (const InstalledFamily& f : installed) {
            std::string sjis;
            // A name with no Shift-JIS spelling could not be stored in the settings.
            if (!utf8_to_cp932(f.name, sjis) || sjis.empty()) continue;
            out.push_back({std::move(sjis), f.outline, f.fixed_pitch});
        }
    }

private:
    // Tells once per face name that another face stands in for it.
    void warn_fallback(const std::string& name, const std::string& used) {
        if (std::find(warned_.begin(), warned_.end(), name) != warned_.end()) return;
        warned_.push_back(name);
        std::string why = name.empty()                ? "no font face is set"
                          : lookup_.has_family(name) ? "font \"" + name + "\" has no Japanese characters"
                                                     : "font \"" + name + "\" is not installed";
        warn_("font: " + why + "; using \"" + used + "\" instead");
    }

    FontWarningSink warn_;
    FT_Library library_ = nullptr;
    FontLookup lookup_;
    SjisUnicodeTable table_;
    std::vector<std::string> warned_;
};

}  // namespace

std::unique_ptr<FontService> make_freetype_font_service(FontWarningSink warn) {
    return std::make_unique<FreeTypeFontService>(std::move(warn));
}

}  // namespace q
