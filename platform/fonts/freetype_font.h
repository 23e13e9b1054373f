// One opened face at one size, drawing Shift-JIS characters into 1-bit bitmaps
// the way the system's text output places them: the cell's top on the top row,
// the baseline `ascent` rows below it, the pen at the left edge.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/font_service.h"
#include "platform/fonts/glyph_cache.h"
#include "platform/fonts/sjis_unicode.h"

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

namespace q {

// The cell of a face: from the face's Windows ascent and descent (or its
// horizontal header when it has none) for a requested height (> 0: cell height,
// < 0: em height).
struct FaceVerticals {
    int32_t units_per_em = 0;
    int32_t ascent = 0;   // font units
    int32_t descent = 0;  // font units, positive below the baseline
};
bool cell_metrics(const FaceVerticals& v, int32_t height, FontMetrics& out);

class FreeTypeFont final : public Font {
public:
    // Takes ownership of `face`. Fails when the face cannot be
    // scaled to `height`.
    static Result<std::unique_ptr<Font>> create(FT_Library library, FT_Face face, const SjisUnicodeTable& table,
                                                const FontRequest& request, std::string family);
    ~FreeTypeFont() override;

    const FontMetrics& metrics() const override { return metrics_; }
    std::string_view family() const override { return family_; }
    void draw(const uint8_t* chr, size_t length, MonoBitmap& target) override;

private:
    FreeTypeFont(FT_Library library, FT_Face face, const SjisUnicodeTable& table, std::string family)
        : library_(library), face_(face), table_(table), family_(std::move(family)) {}
    void draw_glyph(const uint8_t* chr, size_t length, MonoBitmap& target);
    void draw_outline(MonoBitmap& target);
    void draw_bitmap(MonoBitmap& target);

    FT_Library library_;
    FT_Face face_;
    const SjisUnicodeTable& table_;
    std::string family_;
    FontMetrics metrics_;
    bool embolden_ = false;  // bold asked of a face that has no bold of its own
    GlyphCache cache_;
};

}  // namespace q
