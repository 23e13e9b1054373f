#include "platform/fonts/font_lookup.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "platform/fonts/face_aliases.h"

namespace q {
namespace {

// The view points into the pattern's own storage and dies with it. A missing property and an `n`
// past the last value both give an empty view, which is what ends the name loop in read_faces.
std::string_view fc_string(FcPattern* p, const char* object, int n) {
    FcChar8* s = nullptr;
    if (FcPatternGetString(p, object, n, &s) != FcResultMatch || !s) return {};
    return reinterpret_cast<const char*>(s);
}

int fc_int(FcPattern* p, const char* object, int fallback) {
    int v = 0;
    return FcPatternGetInteger(p, object, 0, &v) == FcResultMatch ? v : fallback;
}

bool fc_bool(FcPattern* p, const char* object) {
    FcBool v = FcFalse;
    return FcPatternGetBool(p, object, 0, &v) == FcResultMatch && v;
}

bool covers_japanese(FcPattern* p) {
    FcLangSet* langs = nullptr;
    if (FcPatternGetLangSet(p, FC_LANG, 0, &langs) != FcResultMatch || !langs) return false;
    return FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ja")) == FcLangEqual;
}

// TrueType and OpenType (CFF) outlines; not Type 1, PCF and the like.
bool is_outline(FcPattern* p) {
    std::string_view format = fc_string(p, FC_FONTFORMAT, 0);
    return fc_bool(p, FC_OUTLINE) && (format == "TrueType" || format == "CFF");
}

}  // namespace

FontLookup::FontLookup() {
    config_ = FcInitLoadConfigAndFonts();
    // Without a configuration the list stays empty, so lookups fail by finding nothing and need no
    // check of their own.
    if (config_) read_faces();
}

FontLookup::~FontLookup() {
    if (config_) FcConfigDestroy(config_);
}

void FontLookup::read_faces() {
    FcPattern* all = FcPatternCreate();
    // The empty pattern matches every font, and the results carry just the properties named here.
    // One read below but left out of this list would silently take its default.
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_FILE, FC_INDEX, FC_WEIGHT, FC_SLANT,
                                            FC_SPACING, FC_OUTLINE, FC_FONTFORMAT, FC_LANG, nullptr);
    FcFontSet* set = (all && objects) ? FcFontList(config_, all, objects) : nullptr;
    for (int i = 0; set && i < set->nfont; ++i) {
        FcPattern* p = set->fonts[i];
        Face face;
        // Copied, because the font set that owns the text is destroyed at the end.
        face.path = std::string(fc_string(p, FC_FILE, 0));
        if (face.path.empty()) continue;
        face.index = fc_int(p, FC_INDEX, 0);
        for (int n = 0;; ++n) {
            std::string_view name = fc_string(p, FC_FAMILY, n);
            if (name.empty()) break;
            face.names.push_back(normalise_face_name(name));
            // Family names and their languages run in parallel by index. The first name is shown
            // until one tagged "ja" replaces it, while all names stay searchable.
            if (face.shown.empty() || fc_string(p, FC_FAMILYLANG, n) == "ja") face.shown = std::string(name);
        }
        if (face.names.empty()) continue;
        face.weight = fc_int(p, FC_WEIGHT, FC_WEIGHT_REGULAR);
        face.roman = fc_int(p, FC_SLANT, FC_SLANT_ROMAN) == FC_SLANT_ROMAN;
        face.outline = is_outline(p);
        // Dual-width faces, whose full-width glyphs are twice as wide as the half-width ones,
        // count as fixed pitch too.
        face.fixed_pitch = fc_int(p, FC_SPACING, FC_PROPORTIONAL) >= FC_DUAL;
        face.japanese = covers_japanese(p);
        faces_.push_back(std::move(face));
    }
    // A stable order whatever order the caches list the files in.
    std::sort(faces_.begin(), faces_.end(), [](const Face& a, const Face& b) {
        return a.path != b.path ? a.path < b.path : a.index < b.index;
    });
    if (set) FcFontSetDestroy(set);
    if (objects) FcObjectSetDestroy(objects);
    if (all) FcPatternDestroy(all);
}

const FontLookup::Face* FontLookup::best_face(std::string_view normalised, int fc_weight) const {
    const Face* best = nullptr;
    int best_score = 0;
    for (const Face& f : faces_) {
        if (!f.japanese || !f.outline) continue;
        if (std::find(f.names.begin(), f.names.end(), normalised) == f.names.end()) continue;
        // The penalty of 1000 exceeds any weight distance, so an upright face beats a slanted one.
        // For a wanted weight of 200, an upright 80 scores 120 and an italic 200 scores 1000. On a
        // tie the first in path order stays.
        int score = std::abs(f.weight - fc_weight) + (f.roman ? 0 : 1000);
        if (!best || score < best_score) { best = &f; best_score = score; }
    }
    return best;
}

const FontLookup::Face* FontLookup::fallback_face(int fc_weight) const {
    for (std::string_view family : fallback_face_targets())
        if (const Face* f = best_face(normalise_face_name(family), fc_weight)) return f;
    // Any Japanese face: fixed pitch first, then by name.
    const Face* best = nullptr;
    for (const Face& f : faces_) {
        if (!f.japanese || !f.outline) continue;
        if (!best || (f.fixed_pitch && !best->fixed_pitch) ||
            (f.fixed_pitch == best->fixed_pitch && f.shown < best->shown))
            best = &f;
    }
    // The scan chose a family, not a style, so its name is looked up again for the wanted weight.
    // The chosen face itself passes that lookup, so the result is not null.
    return best ? best_face(best->names.front(), fc_weight) : nullptr;
}

void FontLookup::fill(const Face& face, FaceFile& out) {
    out.path = face.path;
    out.index = face.index;
    out.family = face.shown;
    out.fixed_pitch = face.fixed_pitch;
    out.bold = face.weight >= FC_WEIGHT_DEMIBOLD;
}

bool FontLookup::resolve(std::string_view name, int weight, FaceFile& out, FaceMatch& match) const {
    // Converts from the OpenType scale to fontconfig's, where 400 becomes 80 and 700 becomes 200.
    // The clamp keeps the input within 1 to 1000.
    const int fc_weight = FcWeightFromOpenType(std::clamp(weight, 1, 1000));
    const std::string key = normalise_face_name(name);
    const Face* face = best_face(key, fc_weight);
    match = FaceMatch::Installed;
    if (!face) {
        match = FaceMatch::Alias;
        for (std::string_view family : face_alias_targets(key))
            if ((face = best_face(normalise_face_name(family), fc_weight))) break;
    }
    if (!face) {
        match = FaceMatch::Fallback;
        face = fallback_face(fc_weight);
    }
    // Here `match` already says Fallback, but `out` is untouched.
    if (!face) return false;
    fill(*face, out);
    return true;
}

bool FontLookup::interface_face(FaceFile& out) const {
    static constexpr std::string_view kGothicFaces[] = {
        "IPAGothic", "IPAPGothic", "Noto Sans CJK JP", "Noto Sans JP", "VL Gothic", "TakaoGothic", "Source Han Sans JP",
    };
    const Face* face = nullptr;
    for (std::string_view family : kGothicFaces)
        if ((face = best_face(normalise_face_name(family), FC_WEIGHT_REGULAR))) break;
    if (!face) face = fallback_face(FC_WEIGHT_REGULAR);
    if (!face) return false;
    fill(*face, out);
    return true;
}

// Ignores language and outline format, so it can be true for a name that resolve had to serve with
// another face.
bool FontLookup::has_family(std::string_view name) const {
    const std::string key = normalise_face_name(name);
    for (const Face& f : faces_)
        if (std::find(f.names.begin(), f.names.end(), key) != f.names.end()) return true;
    return false;
}

void FontLookup::japanese_families(std::vector<InstalledFamily>& out) const {
    // Entries the caller already had are neither merged with nor changed.
    const size_t first = out.size();
    for (const Face& f : faces_) {
        if (!f.japanese) continue;
        auto same = std::find_if(out.begin() + std::ptrdiff_t(first), out.end(),
                                 [&](const InstalledFamily& e) { return e.name == f.shown; });
        if (same == out.end()) {
            out.push_back({f.shown, f.outline, f.fixed_pitch});
        } else {
            // A family has outlines if one of its faces does, but is fixed pitch only if all its
            // Japanese faces are.
            same->outline = same->outline || f.outline;
            same->fixed_pitch = same->fixed_pitch && f.fixed_pitch;
        }
    }
}

}  // namespace q
