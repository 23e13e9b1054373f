/*
 * Opens fonts by name and lists the installed Japanese families, translating between the callers'
 * Shift-JIS names and the UTF-8 used by the lookup. Opening resolves the name to a file, warns if
 * an unrelated face had to serve, loads the file with FreeType and hands the face to the font
 * object. The fonts keep using this service's FreeType library and its character table, so they
 * have to be destroyed first.
 */
#include "platform/fonts/freetype_font_service.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <string>
#include <vector>

#include "common/log.h"
#include "common/sjis.h"
#include "platform/fonts/font_lookup.h"
#include "platform/fonts/freetype_font.h"
#include "platform/fonts/sjis_unicode.h"

namespace q {
namespace {

class FreeTypeFontService final : public FontService {
public:
    explicit FreeTypeFontService(FontWarningSink warn) : warn_(std::move(warn)) {
        // FreeType returns nonzero on failure. The null handle then makes open report the error,
        // since a constructor has no result to return.
        if (FT_Init_FreeType(&library_)) library_ = nullptr;
        if (!warn_) warn_ = [](std::string_view line) { log_text(line); };
    }
    ~FreeTypeFontService() override {
        if (library_) FT_Done_FreeType(library_);
    }

    Result<std::unique_ptr<Font>> open(const FontRequest& request) override {
        if (!library_) {
            return Error{"font: FreeType could not be initialised"};
        }
        if (!lookup_.ready()) {
            return Error{"font: fontconfig could not read the font configuration"};
        }
        const std::string name = cp932_to_utf8(request.face);
        FaceFile file;
        FaceMatch match;
        if (!lookup_.resolve(name, request.weight, file, match)) {
            return Error{"font: no installed font has Japanese characters (wanted \"" + name +
                    "\"); install fonts-ipafont-gothic"};
        }
        if (match == FaceMatch::Fallback) warn_fallback(name, file.family);
        FT_Face face = nullptr;
        if (FT_Error e = FT_New_Face(library_, file.path.c_str(), file.index, &face)) {
            return Error{"font: cannot open " + file.path + " (face " + std::to_string(file.index) +
                    "): FreeType error " + std::to_string(e)};
        }
        // The face belongs to create from here on, even when it fails, so it must not be released
        // here.
        return FreeTypeFont::create(library_, face, table_, request, file.family);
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
        // The empty name is remembered like any other, so an unset face is also reported once.
        if (std::find(warned_.begin(), warned_.end(), name) != warned_.end()) return;
        warned_.push_back(name);
        // The empty name is tested first. Of the others, an installed family gets here only
        // because the lookup found no usable Japanese face in it.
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
