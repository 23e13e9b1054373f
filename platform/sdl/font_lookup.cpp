/*
 * Answers font queries through fontconfig, giving a file path and a face index. Both searches
 * build a pattern, let fontconfig pick its nearest font, and then test that font, since fontconfig
 * offers a substitute when the wanted one is absent. Strings read from a pattern belong to it, so
 * they are copied into the result before the pattern is destroyed.
 */
#include "platform/sdl/font_lookup.h"

#include <fontconfig/fontconfig.h>

namespace q {
namespace {

constexpr const char* kJapaneseGothicFaces[] = {
    "IPAGothic", "IPAPGothic", "Noto Sans CJK JP", "Noto Sans JP", "VL Gothic", "TakaoGothic", "Source Han Sans JP",
};

// Compares family names as fontconfig does: without case and blanks.
bool same_family(std::string_view a, std::string_view b) {
    // Yields the next non-blank byte in lower case, or -1 at the end, so "VL Gothic" equals
    // "vlgothic". Only ASCII letters are folded; the cast keeps UTF-8 bytes positive and apart
    // from -1.
    auto next = [](std::string_view s, size_t& i) -> int {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        if (i >= s.size()) return -1;
        char c = s[i++];
        return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : (unsigned char)c;
    };
    size_t i = 0, j = 0;
    for (;;) {
        int ca = next(a, i), cb = next(b, j);
        if (ca != cb) return false;
        if (ca < 0) return true;
    }
}

bool has_family(FcPattern* font, std::string_view family, std::string& matched) {
    FcChar8* name = nullptr;
    // A font can carry several family names; the index runs until fontconfig reports no further
    // one.
    for (int n = 0; FcPatternGetString(font, FC_FAMILY, n, &name) == FcResultMatch; ++n) {
        if (same_family(reinterpret_cast<const char*>(name), family)) {
            matched = reinterpret_cast<const char*>(name);
            return true;
        }
    }
    return false;
}

bool covers_japanese(FcPattern* font) {
    FcLangSet* langs = nullptr;
    // Only an exact language match passes; FcLangDifferentTerritory is refused.
    return FcPatternGetLangSet(font, FC_LANG, 0, &langs) == FcResultMatch &&
           FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ja")) == FcLangEqual;
}

// fontconfig's best match for a pattern; nullptr when there is none.
FcPattern* best_match(FcPattern* pattern) {
    // FcFontMatch expects the configuration's substitutions and the defaults to be applied to the
    // pattern first.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    return FcFontMatch(nullptr, pattern, &result);
}

bool file_of(FcPattern* font, FontFile& out) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) return false;
    out.path = reinterpret_cast<const char*>(file);
    if (FcPatternGetInteger(font, FC_INDEX, 0, &out.index) != FcResultMatch) out.index = 0;
    return true;
}

}  // namespace

bool find_font_file(std::string_view family, FontFile& out) {
    // A string_view need not end in a zero byte, which fontconfig's C string needs.
    std::string name(family);
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcPattern* font = best_match(pattern);
    FcPatternDestroy(pattern);
    // The family is tested first, so a substitute's path never reaches `out`.
    bool ok = font && has_family(font, family, out.family) && file_of(font, out);
    if (font) FcPatternDestroy(font);
    return ok;
}

bool find_japanese_ui_font(FontFile& out) {
    for (const char* face : kJapaneseGothicFaces)
        if (find_font_file(face, out)) return true;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:lang=ja"));
    FcPattern* font = pattern ? best_match(pattern) : nullptr;
    if (pattern) FcPatternDestroy(pattern);
    FcChar8* family = nullptr;
    bool ok = font && covers_japanese(font) && file_of(font, out);
    if (ok && FcPatternGetString(font, FC_FAMILY, 0, &family) == FcResultMatch)
        out.family = reinterpret_cast<const char*>(family);
    if (font) FcPatternDestroy(font);
    return ok;
}

void release_font_lookup() { FcFini(); }

}  // namespace q
