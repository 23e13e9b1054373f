/*
 * Filters the platform's Shift-JIS families and hands back their names in the caller's list,
 * replacing what it held.
 */
#include "engine/text/glyph_font_list.h"

#include <algorithm>

namespace q {
namespace {

bool offered(const FontFamily& f) {
    // The empty-name test has to precede front(), which is undefined on an empty string.
    if (!f.outline || !f.fixed_pitch || f.name.empty()) return false;
    return f.name.front() != '@' && f.name.front() != '$';
}

}  // namespace

void option_font_list(FontService& fonts, std::vector<std::string>& out) {
    std::vector<FontFamily> families;
    fonts.families(kShiftJisCharset, families);
    out.clear();
    for (const FontFamily& f : families)
        if (offered(f)) out.push_back(f.name);
    // unique removes only adjacent duplicates, so the sort must come first.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

}  // namespace q
