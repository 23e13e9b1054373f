// Fonts: opening a face as the engine's font records describe it, drawing one
// Shift-JIS character into a 1-bit bitmap, and listing the installed families.
// Names handed across this interface are Shift-JIS, like all engine text.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"

namespace q {

constexpr uint8_t kShiftJisCharset = 128;
constexpr int32_t kWeightNormal = 400;
constexpr int32_t kWeightBold = 700;

// What the engine asks for, field by field as its font records hold it.
struct FontRequest {
    std::string_view face;           // Shift-JIS face name
    int32_t height = 0;              // > 0: cell height (ascent + descent); < 0: em height; pixels
    int32_t weight = kWeightNormal;  // 100-900; 600 and above draw bold
    uint8_t charset = kShiftJisCharset;
    uint8_t pitch_and_family = 0x10;
};

// The realised font's cell, in pixels. `height` = `ascent` + `descent`; the
// baseline lies `ascent` rows below the cell's top.
struct FontMetrics {
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t height = 0;
    int32_t em = 0;  // pixels per em the outlines are scaled to
};

// A 1-bit bitmap laid out as a monochrome device-independent bitmap: rows
// bottom-up (row 0 at `bits` is the bottom row), each `stride` bytes (a multiple
// of 4), the most significant bit of a byte is its leftmost pixel; a set bit is
// a text pixel.
struct MonoBitmap {
    uint8_t* bits = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0;
};

class Font {
public:
    virtual ~Font() = default;
    virtual const FontMetrics& metrics() const = 0;
    // The installed family that serves this font (UTF-8, for diagnostics).
    virtual std::string_view family() const = 0;
    // Clears `target` and draws one character (1 byte, or 2 for a double-byte
    // character) with its cell's top-left corner at the top-left pixel. A code
    // the font cannot show leaves the bitmap clear. Does not allocate.
    virtual void draw(const uint8_t* chr, size_t length, MonoBitmap& target) = 0;
};

// One installed family as the system's enumeration reports it.
struct FontFamily {
    std::string name;          // Shift-JIS
    bool outline = false;      // scalable TrueType / OpenType outlines
    bool fixed_pitch = false;  // half-width characters at half the em, full-width at one em
};

class FontService {
public:
    virtual ~FontService() = default;
    // Opens the face nearest to `request`. Fails with a message when no
    // installed face can serve it.
    virtual Result<std::unique_ptr<Font>> open(const FontRequest& request) = 0;
    // Appends every installed family that has the glyphs of `charset`.
    virtual void families(uint8_t charset, std::vector<FontFamily>& out) = 0;
};

}  // namespace q
