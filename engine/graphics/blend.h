// The blend primitive on packed 0xAARRGGBB pixels and the per-pixel rules built
// on it. These scalar forms are the reference that every vectorised row routine
// must match bit for bit.
#pragma once
#include <cstdint>

namespace q {

// Per colour channel x*k/256 (truncated) in bits 0-7, 8-15 and 16-23, from two
// multiplications of the packed word: B and R together, G alone.
inline uint32_t blend_term(uint32_t x, uint32_t k) {
    uint32_t p = (x & 0x00FF00FFu) * k;  // B*k in bits 0-15, R*k in bits 16-31
    uint32_t q = (x & 0x0000FF00u) * k;  // G*k in bits 8-23
    uint32_t t = ((p ^ q) & 0x00FF0000u) ^ p;  // bits 16-23 taken from q
    return t >> 8;
}

// d + s*k/256 - d*k/256 per colour channel, k in 0..256; d's A byte passes through.
inline uint32_t blend(uint32_t d, uint32_t s, uint32_t k) { return d + blend_term(s, k) - blend_term(d, k); }

inline uint32_t alpha_of(uint32_t p) { return p >> 24; }

// Draws a pixel by its opacity: 0 leaves d, 255 replaces it (all four bytes),
// anything else blends by the opacity.
inline uint32_t plain_pixel(uint32_t d, uint32_t s) {
    uint32_t a = s >> 24;
    if (a == 0) return d;
    if (a == 255) return s;
    return blend(d, s, a);
}

// Every colour channel raised by v (saturating at 255), A byte dropped.
inline uint32_t brighten(uint32_t p, uint32_t v) {
    uint32_t b = (p & 0xFFu) + v, g = ((p >> 8) & 0xFFu) + v, r = ((p >> 16) & 0xFFu) + v;
    if (b > 255) b = 255;
    if (g > 255) g = 255;
    if (r > 255) r = 255;
    return b | (g << 8) | (r << 16);
}

}  // namespace q
