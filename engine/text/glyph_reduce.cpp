#include "engine/text/glyph_reduce.h"

namespace q {
namespace {

// Set pixels of a 2-bit pair.
constexpr uint8_t kPairCount[4] = {0, 1, 1, 2};

// One copy per procedure and width, its loop bounds fixed: P map rows from 2P
// bitmap rows, `Columns` map columns from the leftmost 2 x `Columns` pixels.
template <int P, int Columns>
void reduce(const uint8_t* bits, int stride, uint8_t* level) {
    for (int row = 0; row < P; ++row) {
        const uint8_t* lower = bits + size_t(2 * row) * size_t(stride);
        const uint8_t* upper = lower + stride;
        for (int column = 0; column < Columns; ++column) {
            const int x = 2 * column;  // even: both pixels sit in one byte
            const int shift = 6 - (x & 7);
            *level++ = uint8_t(kPairCount[(lower[x >> 3] >> shift) & 3] + kPairCount[(upper[x >> 3] >> shift) & 3]);
        }
    }
}

using Reducer = void (*)(const uint8_t*, int, uint8_t*);

constexpr Reducer kReducers[kGlyphProcedures][2] = {
    {reduce<16, 16>, reduce<16, 8>},
    {reduce<20, 20>, reduce<20, 10>},
    {reduce<26, 26>, reduce<26, 13>},
};

}  // namespace

void reduce_glyph(GlyphProcedure p, GlyphWidth width, const GlyphBitmap& bitmap, LevelMap& map) {
    const int size = procedure_size(p);
    map.height = size;
    map.width = width == GlyphWidth::Full ? size : size / 2;
    kReducers[int(p)][int(width)](bitmap.bits.data(), bitmap.stride, map.level.data());
}

}  // namespace q
