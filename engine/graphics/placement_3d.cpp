/*
 * Draws the current slot as a card in space. card_geometry gives its corners, project_flat or
 * project_tilted puts them on the screen, and the projected edges are walked into one span per
 * screen row. fill_row samples the picture along a span and passes the pixels to draw_run. The
 * flat path draws one quadrilateral; the perspective path cuts the card into tiles and uses the
 * shared coverage bytes so that a pixel drawn by one tile is not blended again by a later one.
 */
#include "engine/graphics/placement_3d.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <utility>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "common/wrap_int.h"
#include "engine/graphics/layer_motion.h"
#include "engine/graphics/pixel_runs.h"
#include "engine/graphics/transition_end.h"
#include "engine/graphics/trig_tables.h"

namespace q {
namespace {

// An empty span has its ends crossed, so the first x offered replaces both. An end that keeps its
// empty value lies off the screen, and fill_row rejects the span.
constexpr int32_t kSpanEmptyLeft = 32767;
constexpr int32_t kSpanEmptyRight = -32768;
// Projected coordinates are kept inside this range so that the 16.16 walks
// cannot overflow; points that far away are off the screen anyway.
constexpr int64_t kFar = int64_t(1) << 28;

// The bound of 2^28 also keeps the difference of two clamped coordinates, at most 2^29, inside 32
// bits for walk_edge_rows.
int32_t clamp_far(int64_t v) { return int32_t(std::clamp<int64_t>(v, -kFar, kFar)); }

// Table values are used as 16.16 fractions, which is why the projections shift each product right
// by 16.
int64_t sine(int32_t a) { return trig_tables().sine[reduce_angle(a)]; }
int64_t cosine(int32_t a) { return trig_tables().cosine[reduce_angle(a)]; }

// Interlace 0 takes all rows, 1 the even rows and 2 the odd ones.
bool row_of_parity(int row, int interlace) { return interlace == 0 || (row & 1) == (interlace == 1 ? 0 : 1); }

// The screen rectangle the layer may write: the screen, or its screen window.
struct Limits {
    int32_t left = 0, right = kScreenWidth, bottom = 0, top = kScreenHeight;
};

// top_row is the row just above the window: top_row 400 with height 100 gives rows 300 to 399. The
// sums are made in 64 bits so that large window values cannot overflow before they are cut to the
// screen.
Limits limits_of(const Layer& L) {
    Limits l;
    if (L.window.enabled) {
        l.left = std::max<int32_t>(0, L.window.x);
        l.right = int32_t(std::min<int64_t>(kScreenWidth, int64_t(L.window.x) + L.window.width));
        l.bottom = int32_t(std::max<int64_t>(0, int64_t(L.window.top_row) - L.window.height));
        l.top = std::min<int32_t>(kScreenHeight, L.window.top_row);
    }
    return l;
}

// max_u and max_v cap the texel coordinates before the bounds test. At the picture's right edge
// max_u equals the width, a column that test rejects.
struct Quad {
    std::array<ScreenPoint, 4> p;
    int32_t max_u = 0, max_v = 0;
};

// The comparisons are strict, so when two edges meet at the same x the texture coordinates offered
// first are kept.
void offer(SpanTables& t, int row, int32_t x, int32_t u, int32_t v) {
    if (x < t.left_x[size_t(row)]) {
        t.left_x[size_t(row)] = x;
        t.left_u[size_t(row)] = u;
        t.left_v[size_t(row)] = v;
    }
    if (x > t.right_x[size_t(row)]) {
        t.right_x[size_t(row)] = x;
        t.right_u[size_t(row)] = u;
        t.right_v[size_t(row)] = v;
    }
}

// One row's span: the leftmost and rightmost x with their texture coordinates.
struct Span {
    int32_t left_x = kSpanEmptyLeft, left_u = 0, left_v = 0;
    int32_t right_x = kSpanEmptyRight, right_u = 0, right_v = 0;
};

void offer(Span& s, int32_t x, int32_t u, int32_t v) {
    if (x < s.left_x) {
        s.left_x = x;
        s.left_u = u;
        s.left_v = v;
    }
    if (x > s.right_x) {
        s.right_x = x;
        s.right_u = u;
        s.right_v = v;
    }
}

Span span_of(const SpanTables& t, int row) {
    const size_t r = size_t(row);
    return {t.left_x[r], t.left_u[r], t.left_v[r], t.right_x[r], t.right_u[r], t.right_v[r]};
}

// Walks the edge a -> b, handing each screen row inside the frame with its x,
// u and v to `to(row, x, u, v)`.
template <typename To>
void walk_edge_rows(const ScreenPoint& a, const ScreenPoint& b, To&& to);

// Holds references to the state, slot and rule, so it is valid only while those live. perspective
// also switches on the coverage bytes.
struct Fill {
    GraphicsState& g;
    const ImageSlot& slot;
    const RunRule& rule;
    Limits lim;
    int interlace;
    bool perspective;
};

// The coverage of a run just drawn: a pixel counts as drawn unless it is fully
// transparent in a picture with alpha. Coverage bytes are 0 or 1.
void mark_drawn(uint8_t* cover, const uint32_t* run, int n, bool alpha) {
    if (!alpha) {
        std::memset(cover, 1, size_t(n));
        return;
    }
#if defined(__SSE2__)
    if (n >= 16) {
        // Sixteen columns at a time; the last group overlaps the one before it,
        // which only writes the same bytes again.
        const __m128i one = _mm_set1_epi8(1);
        // Shifts out the 16 alpha values, packs them to bytes and takes the minimum with 1: alpha
        // 0 gives 0, 1 to 255 give 1. The signed packing steps lose nothing, as no value exceeds
        // 255.
        auto group = [&](int i) {
            const __m128i* s = reinterpret_cast<const __m128i*>(run + i);
            const __m128i a0 = _mm_srli_epi32(_mm_loadu_si128(s), 24), a1 = _mm_srli_epi32(_mm_loadu_si128(s + 1), 24);
            const __m128i a2 = _mm_srli_epi32(_mm_loadu_si128(s + 2), 24);
            const __m128i a3 = _mm_srli_epi32(_mm_loadu_si128(s + 3), 24);
            const __m128i a = _mm_packus_epi16(_mm_packs_epi32(a0, a1), _mm_packs_epi32(a2, a3));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(cover + i), _mm_min_epu8(a, one));
        };
        // For n = 40 the groups start at 0 and 16, and the last one at 24.
        for (int i = 0; i + 16 < n; i += 16) group(i);
        group(n - 16);
        return;
    }
#endif
    for (int i = 0; i < n; ++i) cover[i] = (run[i] >> 24) != 0 ? 1 : 0;
}

// The first column from i on (or n) whose coverage byte is `drawn`.
int next_coverage(const uint8_t* c, int i, int n, uint8_t drawn) {
    // Looking for 1 needs no change; looking for 0 turns each 0 byte into 1 and each 1 into 0.
    // This relies on coverage bytes being exactly 0 or 1.
    const uint64_t flip = drawn ? 0 : 0x0101010101010101ull;
    for (; i + 8 <= n; i += 8) {
        uint64_t word;
        std::memcpy(&word, c + i, 8);
        word ^= flip;  // a byte is now 1 where the coverage is the one looked for
        if (!word) continue;
        // On a little-endian machine the first column is the lowest byte: if column 3 is the first
        // match, 24 zero bits precede it and 24 / 8 = 3.
        const int bit = std::endian::native == std::endian::little ? std::countr_zero(word) : std::countl_zero(word);
        return i + bit / 8;
    }
    while (i < n && c[i] != drawn) ++i;
    return i;
}

// The drawn columns of a short span as bits: bit k for column k < n <= 64.
uint64_t coverage_bits(const uint8_t* c, int n) {
    uint64_t bits = 0;
#if defined(__SSE2__)
    // Groups of 16 (or 8) bytes; the last group overlaps the one before it.
    const __m128i zero = _mm_setzero_si128();
    // The signed comparison with zero is enough for bytes of 0 or 1, and bits of overlapping
    // groups are simply or-ed again.
    auto group16 = [&](int i) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + i));
        bits |= uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpgt_epi8(b, zero)))) << i;
    };
    auto group8 = [&](int i) {
        const __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(c + i));
        bits |= uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpgt_epi8(b, zero))) & 0xFFu) << i;
    };
    if (n >= 16) {
        for (int i = 0; i + 16 < n; i += 16) group16(i);
        group16(n - 16);
        return bits;
    }
    if (n >= 8) {
        group8(0);
        group8(n - 8);
        return bits;
    }
#endif
    for (int i = 0; i < n; ++i) bits |= uint64_t(c[i] != 0) << i;
    return bits;
}

// delta * 65536 / n, truncated, in 32 bits when the values allow.
int64_t step_16_16(int32_t delta, int64_t n) {
    // The largest product here is 32767 * 65536 = 2147418112, just inside 32 bits. n must not be
    // 0; callers pass a column count of at least 1 or the distance between two different rows.
    if (delta > -32768 && delta < 32768 && n <= INT32_MAX) return int32_t(delta * 65536) / int32_t(n);
    return int64_t(delta) * 65536 / n;
}

// One row's span of a quadrilateral.
void fill_row(const Fill& f, const Span& t, const Quad& q, int row) {
    const int32_t left = t.left_x, right = t.right_x;
    // Drops empty spans too, before the column count is taken from their crossed ends.
    if (left >= f.lim.right || right < f.lim.left) return;
    // An earlier tile spanned this row from limit to limit, so nothing is left to draw.
    if (f.perspective && f.g.coverage_rows[size_t(row)]) return;
    // Counting both end columns keeps the last one short of the right coordinate. From x 100 to
    // 120 with u 0 to 20, n is 21 and the step 62415; after 20 steps u is 19, the last texel of a
    // 20-wide picture.
    const int64_t n = int64_t(right) - left + 1;
    const int64_t du = step_16_16(t.right_u - t.left_u, n);
    const int64_t dv = t.right_v == t.left_v ? 0 : step_16_16(t.right_v - t.left_v, n);
    int64_t U = int64_t(t.left_u) * 65536, V = int64_t(t.left_v) * 65536;
    int64_t x = left;
    // Moving the start right must advance U and V by as many steps, or the picture would slide
    // along as the card leaves the screen. A span starting at x = -5 begins 5 steps in.
    if (x < 0) {
        U += du * -x;
        V += dv * -x;
        x = 0;
    }
    if (x < f.lim.left) {
        U += du * (f.lim.left - x);
        V += dv * (f.lim.left - x);
        x = f.lim.left;
    }
    const int64_t last = std::min<int64_t>(right, f.lim.right - 1);
    // Closes the row for later tiles, which leave at the coverage_rows test above.
    if (f.perspective && x == f.lim.left && last == f.lim.right - 1) f.g.coverage_rows[size_t(row)] = 1;

    const int32_t w = int32_t(f.slot.width), h = int32_t(f.slot.height);
    const uint32_t* tex = f.slot.pixels;
    uint8_t* cover = f.perspective ? f.g.coverage.data() + size_t(row) * kScreenWidth : nullptr;
    uint32_t run[kScreenWidth];
    // Along a span u and v change monotonically, so the texels inside the picture
    // form one run: when both ends are inside, so is every column between them.
    auto inside = [&](int64_t Uk, int64_t Vk) {
        const int64_t u = std::min<int64_t>(Uk >> 16, q.max_u), v = std::min<int64_t>(Vk >> 16, q.max_v);
        return u >= 0 && u < w && v >= 0 && v < h;
    };
    const int64_t steps = last - x;
    // steps is negative when the limits leave no column. Otherwise testing both ends once replaces
    // a test per pixel.
    if (steps >= 0 && inside(U, V) && inside(U + du * steps, V + dv * steps)) {
        // Inside the picture the 16.16 values fit in 32 bits.
        const int32_t du32 = int32_t(du), dv32 = int32_t(dv);
        const int count = int(steps) + 1;
        if (!cover) {
            f.rule.ops->sample_line(run, tex, uint32_t(w), int32_t(U), int32_t(V), du32, dv32, count);
            draw_run(f.rule, f.g.frame.data(), int(x), row, run, count);
            return;
        }
        // The columns no earlier tile drew, run by run.
        uint8_t* c = cover + x;
        // Draws columns i up to but not including j, counted from the clipped start. The start
        // texel is worked out in unsigned arithmetic, where wrapping is defined, and the run
        // buffer is filled from its beginning each time.
        auto draw_columns = [&](int i, int j) {
            const int32_t ui = int32_t(uint32_t(U) + uint32_t(du32) * uint32_t(i));
            const int32_t vi = int32_t(uint32_t(V) + uint32_t(dv32) * uint32_t(i));
            f.rule.ops->sample_line(run, tex, uint32_t(w), ui, vi, du32, dv32, j - i);
            draw_run(f.rule, f.g.frame.data(), int(x) + i, row, run, j - i);
            mark_drawn(c + i, run, j - i, f.slot.has_alpha != 0);
        };
        if (count <= 64) {
            // One bit per undrawn column; a count of 64 is set apart because shifting by 64 is
            // undefined. With five columns of which 1 and 2 are drawn, free is 11001 in binary:
            // the first pass draws column 0, the second columns 3 and 4.
            uint64_t free = ~coverage_bits(c, count) & (count == 64 ? ~uint64_t(0) : (uint64_t(1) << count) - 1);
            while (free) {
                const int i = std::countr_zero(free);
                const uint64_t rest = ~(free >> i);  // bit k: column i + k is not free
                // rest is 0 only when all 64 columns are free. Then j is 64, and the update of
                // free below again avoids a shift by 64.
                const int j = rest ? i + std::countr_zero(rest) : 64;
                draw_columns(i, j);
                free &= j >= 64 ? 0 : ~uint64_t(0) << j;
            }
            return;
        }
        // Longer spans search the coverage bytes directly. Marking columns i to j does not disturb
        // the search, which goes on from j.
        for (int i = next_coverage(c, 0, count, 0); i < count;) {
            const int j = next_coverage(c, i, count, 1);
            draw_columns(i, j);
            i = next_coverage(c, j, count, 0);
        }
        return;
    }
    // One end lies outside the picture, so texels are tested one by one and neighbouring good ones
    // are gathered into runs.
    int run_start = -1, run_len = 0;
    auto flush = [&] {
        if (run_len == 0) return;
        draw_run(f.rule, f.g.frame.data(), run_start, row, run, run_len);
        if (cover) mark_drawn(cover + run_start, run, run_len, f.slot.has_alpha != 0);
        run_len = 0;
    };
    for (; x <= last; ++x, U += du, V += dv) {
        const int64_t u = std::min<int64_t>(U >> 16, q.max_u), v = std::min<int64_t>(V >> 16, q.max_v);
        // A column outside the picture or already drawn ends the current run; the loop still steps
        // U and V past it.
        const bool ok = u >= 0 && u < w && v >= 0 && v < h && (!cover || cover[x] == 0);
        if (!ok) {
            flush();
            continue;
        }
        if (run_len == 0) run_start = int(x);
        run[run_len++] = tex[size_t(v) * size_t(w) + size_t(u)];
    }
    // The last run ends with the span, not at a rejected column, so it is still waiting here.
    flush();
}

// The screen rows inside the frame that a quadrilateral's edges reach.
std::pair<int, int> rows_of(const Quad& q) {
    // Rows are clamped, not dropped, so a quadrilateral wholly above or below the screen still
    // reports one border row. Its edges offer nothing there, and the span stays empty.
    int first = kScreenHeight, last = -1;
    for (const ScreenPoint& p : q.p) {
        first = std::min<int>(first, int(std::clamp<int32_t>(p.row, 0, kScreenHeight - 1)));
        last = std::max<int>(last, int(std::clamp<int32_t>(p.row, 0, kScreenHeight - 1)));
    }
    return {first, last};
}

void fill_quad(const Fill& f, SpanTables& t, const Quad& q) {
    // The tables must be empty on entry, or ends left by another quadrilateral would widen these
    // spans; the reset at the end keeps that true for the next call.
    for (int k = 0; k < 4; ++k) walk_edge(t, q.p[size_t(k)], q.p[size_t((k + 1) & 3)]);
    int lo = std::max(f.lim.bottom, 0), hi = std::min(f.lim.top, kScreenHeight);
    // Only rows an edge reached hold a span.
    const auto [first, last] = rows_of(q);
    lo = std::max(lo, first);
    hi = std::min(hi, last + 1);
    for (int row = lo; row < hi; ++row)
        if (row_of_parity(row, f.interlace)) fill_row(f, span_of(t, row), q, row);
    // The touched rows are reset for the next quadrilateral.
    for (int row = first; row <= last; ++row)
        if (row_of_parity(row, f.interlace)) {
            t.left_x[size_t(row)] = kSpanEmptyLeft;
            t.right_x[size_t(row)] = kSpanEmptyRight;
        }
}

// Consecutive tiles of a card drawn together screen row by screen row. A row's
// pixels depend only on the spans of that row, taken in tile order, so drawing
// row after row across the tiles gives the same frame as tile after tile, and
// walks the picture and the frame along their rows.
constexpr int kBatchTiles = 20;
constexpr int kBatchRows = 48;  // taller tiles are drawn alone

// Spans are stored relative to the tile's first row, so screen row r of tile k is at span[k][r -
// first[k]]. Entries past last[k] may be left over from an earlier tile.
struct TileBatch {
    int count = 0;
    std::array<Quad, kBatchTiles> quad;
    std::array<int, kBatchTiles> first{}, last{};
    std::array<std::array<Span, kBatchRows>, kBatchTiles> span;
};

// False when the tile is too tall for the batch.
bool add_tile(TileBatch& b, const Quad& q) {
    const std::pair<int, int> rows_reached = rows_of(q);
    const int first = rows_reached.first, last = rows_reached.second;
    // Checked before count grows, so a refused tile leaves the batch unchanged for the caller to
    // draw first.
    if (last - first + 1 > kBatchRows) return false;
    const int k = b.count++;
    b.quad[size_t(k)] = q;
    b.first[size_t(k)] = first;
    b.last[size_t(k)] = last;
    std::array<Span, kBatchRows>& rows = b.span[size_t(k)];
    std::fill(rows.begin(), rows.begin() + (last - first + 1), Span{});
    for (int e = 0; e < 4; ++e)
        walk_edge_rows(q.p[size_t(e)], q.p[size_t((e + 1) & 3)],
                       [&](int row, int32_t x, int32_t u, int32_t v) { offer(rows[size_t(row - first)], x, u, v); });
    return true;
}

void draw_batch(const Fill& f, TileBatch& b) {
    if (b.count == 0) return;
    int first = kScreenHeight, last = -1;
    for (int k = 0; k < b.count; ++k) {
        first = std::min(first, b.first[size_t(k)]);
        last = std::max(last, b.last[size_t(k)]);
    }
    const int lo = std::max({f.lim.bottom, 0, first}), hi = std::min({f.lim.top, kScreenHeight, last + 1});
    for (int row = lo; row < hi; ++row) {
        if (!row_of_parity(row, f.interlace)) continue;
        // Tile order must be kept within a row, because the first tile to draw a pixel wins
        // through the coverage bytes.
        for (int k = 0; k < b.count; ++k)
            if (row >= b.first[size_t(k)] && row <= b.last[size_t(k)])
                fill_row(f, b.span[size_t(k)][size_t(row - b.first[size_t(k)])], b.quad[size_t(k)], row);
    }
    // Emptied here, so the caller can go on adding tiles at once.
    b.count = 0;
}

// True only when all four corners lie beyond the same side. A tile with corners past different
// sides is kept, since it may still cross the screen.
bool all_outside(const Quad& q, const Limits& lim) {
    auto all = [&](auto pred) {
        return std::all_of(q.p.begin(), q.p.end(), pred);
    };
    return all([&](const ScreenPoint& p) { return p.x < lim.left; }) ||
           all([&](const ScreenPoint& p) { return p.x >= lim.right; }) ||
           all([&](const ScreenPoint& p) { return p.row < lim.bottom; }) ||
           all([&](const ScreenPoint& p) { return p.row >= lim.top; });
}

}  // namespace

CardGeometry card_geometry(const ImageSlot& s) {
    CardGeometry c;
    const int32_t w = int32_t(s.width), h = int32_t(s.height);
    const int32_t ox = int32_t(s.offset_x), oy = int32_t(s.offset_y);
    int32_t x0, x1, top, bottom;
    if (s.pivot_set) {
        // The pivot is any number a script gives: 32-bit wrapping, as the game's.
        const int32_t px = wrap_sub(s.pivot_x, ox), py = wrap_sub(s.pivot_y, oy);
        // The pivot becomes the card's origin. With pivot_x 30, offset 10 and width 100, px is 20
        // and x runs from -20 to 80.
        x0 = wrap_neg(px);
        x1 = wrap_sub(w, px);
        top = wrap_sub(h - 1, py);
        bottom = wrap_neg(py);
    } else {
        // Without a pivot the middle is the origin: a 100 x 50 picture has x from -50 to 50 and y
        // from 24 down to -25. u ends one past the last column, v on the last row.
        x0 = -(w / 2);
        x1 = w - w / 2;
        top = h - 1 - h / 2;
        bottom = -(h / 2);
    }
    c.corner[0] = {x0, top, 0, 0};
    c.corner[1] = {x1, top, w, 0};
    c.corner[2] = {x1, bottom, w, h - 1};
    c.corner[3] = {x0, bottom, 0, h - 1};
    const int64_t right_margin = int64_t(s.frame_width) - ox - w;
    const int64_t top_margin = int64_t(s.frame_height) - oy - h;
    // Half the difference between the side margins moves the centre. In a 640-wide frame with a
    // 200-wide picture at offset 100, the margins are 100 and 340, so a centre_k of 319 gives 319
    // - 120 = 199.
    c.centre_x = int32_t(s.centre_k - std::llabs(right_margin - ox) / 2);
    c.centre_row = int32_t(239 - std::llabs(top_margin - oy) / 2);
    // Rounds up, so a partial tile counts; draw_slot_3d cuts the last one to the card's edge.
    c.tiles_across = std::max<int32_t>(1, (w + kTileSize - 1) / kTileSize);
    c.tiles_down = std::max<int32_t>(1, (h + kTileSize - 1) / kTileSize);
    return c;
}

void set_plane_3d(GraphicsState& g, int layer, uint32_t pw, uint32_t ph, uint32_t focal, uint32_t default_depth,
                  uint8_t interlace) {
    Layer& L = g.layers[size_t(layer)];
    Placement3D& p = L.p3d;
    p.plane_width = pw;
    p.plane_height = ph;
    p.reserved = focal;
    p.distance = focal;
    p.default_depth = int32_t(default_depth);
    p.interlace = interlace;
    // At the default depth the projection multiplies and divides by the same number, so an
    // untilted card appears at its own size.
    p.depth = p.default_depth;
    stop_plane_motions(L);
    L.tr.recompose = false;
}

void place_plane_3d(GraphicsState& g, int layer, uint32_t x, uint32_t y, uint32_t depth, uint32_t rx, uint32_t ry,
                    uint32_t rz) {
    Layer& L = g.layers[size_t(layer)];
    Placement3D& p = L.p3d;
    // Moves the origin from the plane's corner to its middle and turns y to point up: on a 640 x
    // 480 plane (320, 240) becomes (0, 0) and (0, 0) becomes (-320, 240).
    p.x = int32_t(int64_t(int32_t(x)) - int32_t(p.plane_width) / 2);
    p.y = int32_t(int64_t(int32_t(p.plane_height) / 2) - int32_t(y));
    p.depth = int32_t(depth);
    // Angles are brought into the range of the trigonometry tables before they are stored.
    p.rot_x = int32_t(reduce_angle(int32_t(rx)));
    p.rot_y = int32_t(reduce_angle(int32_t(ry)));
    p.rot_z = int32_t(reduce_angle(int32_t(rz)));
    L.tr.recompose = true;
    mark_layer_live(g, layer);
}

void set_pivot(GraphicsState& g, int layer, int32_t x, int32_t y) {
    // Both slots of the layer take the pivot, so the two pictures of a transition turn about the
    // same point.
    for (int slot = 2 * layer; slot <= 2 * layer + 1; ++slot) {
        ImageSlot& s = g.slots[size_t(slot)];
        s.pivot_set = true;
        s.pivot_x = x;
        // Counted from the frame's bottom, separately for each slot: y 100 in a frame 480 high
        // gives 380.
        s.pivot_y = int32_t(int64_t(s.frame_height) - y);
        s.centre_k = 318;
    }
    g.layers[size_t(layer)].tr.recompose = true;
    mark_layer_live(g, layer);
}

ScreenPoint project_flat(const Placement3D& p, const CardGeometry& c, const CardCorner& k) {
    const int64_t ca = cosine(p.rot_z), sa = sine(p.rot_z);
    const int64_t X = ((ca * k.x - sa * k.y) >> 16) + p.x;
    // The rotated y is subtracted, so the corner with v = 0 lands on the lowest screen row of an
    // unturned card, in keeping with bottom-up picture rows.
    const int64_t Y = p.y - ((ca * k.y + sa * k.x) >> 16);
    // Scale is default depth over depth: 1000 over 2000 halves the card. A depth of 0 is replaced
    // by 1 to keep the division defined.
    const int64_t f = p.default_depth, d = p.depth ? p.depth : 1;
    return {clamp_far(X * f / d + c.centre_x), clamp_far(Y * f / d + c.centre_row), k.u, k.v};
}

bool project_tilted(const Placement3D& p, const CardGeometry& c, const CardCorner& k, ScreenPoint& out) {
    const int64_t sb = sine(p.rot_x), cb = cosine(p.rot_x);
    const int64_t sc = sine(p.rot_y), cc = cosine(p.rot_y);
    const int64_t sa = sine(p.rot_z), ca = cosine(p.rot_z);
    // Turns about x, then y, then z; changing the order changes the picture. Dropping 16 fraction
    // bits after each turn keeps the next products small.
    const int64_t t = (k.y * sb) >> 16, y1 = (k.y * cb) >> 16;
    const int64_t z = (cc * t - k.x * sc) >> 16, x1 = (sc * t + k.x * cc) >> 16;
    const int64_t X = ((ca * x1 - sa * y1) >> 16) + p.x;
    const int64_t Y = p.y - ((sa * x1 + ca * y1) >> 16);
    const int64_t divisor = z + p.depth;
    // The corner is level with the eye or behind it and has no screen position; out is left as it
    // was.
    if (divisor <= 0) return false;
    const int64_t f = p.default_depth;
    out = {clamp_far(X * f / divisor + c.centre_x), clamp_far(Y * f / divisor + c.centre_row), k.u, k.v};
    return true;
}

// Needed once before the first fill_quad on a table. Rows the interlace skips are left alone, as
// they are not drawn.
void reset_spans(SpanTables& t, int interlace) {
    for (int row = 0; row < kScreenHeight; ++row)
        if (row_of_parity(row, interlace)) {
            t.left_x[size_t(row)] = kSpanEmptyLeft;
            t.right_x[size_t(row)] = kSpanEmptyRight;
        }
}

namespace {

template <typename To>
void walk_edge_rows(const ScreenPoint& a, const ScreenPoint& b, To&& to) {
    if ((a.row < 0 && b.row < 0) || (a.row >= kScreenHeight && b.row >= kScreenHeight)) return;
    // A level edge would divide by zero below, so its two ends are offered instead; the span
    // between them covers the rest.
    if (a.row == b.row) {
        to(a.row, a.x, a.u, a.v);
        to(b.row, b.x, b.u, b.v);
        return;
    }
    // Walking upward from the lower end, whichever way the edge is given, makes neighbouring tiles
    // compute the same x on a shared edge, so no gap opens between them.
    const ScreenPoint& lo = a.row < b.row ? a : b;
    const ScreenPoint& hi = a.row < b.row ? b : a;
    const int64_t n = int64_t(hi.row) - lo.row;
    const int64_t dx = step_16_16(hi.x - lo.x, n);
    const int64_t du = step_16_16(hi.u - lo.u, n);
    const int64_t dv = step_16_16(hi.v - lo.v, n);
    int64_t x = int64_t(lo.x) * 65536, u = int64_t(lo.u) * 65536, v = int64_t(lo.v) * 65536;
    int64_t row = lo.row;
    // Jumps to row 0 in one step, carrying x, u and v along, so rows below the screen cost no loop
    // passes.
    if (row < 0) {
        x += dx * -row;
        u += du * -row;
        v += dv * -row;
        row = 0;
    }
    // The upper end's row is included. An edge from row 10, x 0 to row 14, x 10 steps by 2.5 and
    // yields x 0, 2, 5, 7 and 10.
    const int64_t end = std::min<int64_t>(hi.row, kScreenHeight - 1);
    for (; row <= end; ++row, x += dx, u += du, v += dv)
        to(int(row), int32_t(x >> 16), int32_t(u >> 16), int32_t(v >> 16));
}

}  // namespace

void walk_edge(SpanTables& t, const ScreenPoint& a, const ScreenPoint& b) {
    walk_edge_rows(a, b, [&](int row, int32_t x, int32_t u, int32_t v) { offer(t, row, x, u, v); });
}

void draw_slot_3d(GraphicsState& g, bool perspective) {
    const int layer = g.current_layer, index = g.current_slot;
    const Layer& L = g.layers[size_t(layer)];
    const ImageSlot& s = g.slots[size_t(index)];
    if (!s.pixels || s.width == 0 || s.height == 0 || L.p3d.depth == 0) return;
    // The coverage buffers must already have their full size. They are not cleared here, so marks
    // from an earlier draw still block pixels.
    if (perspective && (g.coverage.size() != size_t(kScreenPixels) || g.coverage_rows.size() != size_t(kScreenHeight)))
        return;
    RunRule rule = run_rule(g, L.tr, s.has_alpha != 0, s.outgoing != 0);
    if (rule.mode == 0 && s.outgoing) {
        end_transition_from(g, layer, index);  // a cut retires the outgoing picture at once
        return;
    }
    const CardGeometry c = card_geometry(s);
    // Values above 2 are treated as 2, the odd rows.
    const int interlace = std::min<int>(L.p3d.interlace, 2);
    Fill f{g, s, rule, limits_of(L), interlace, perspective};
    SpanTables t;
    reset_spans(t, interlace);
    if (!perspective) {
        Quad q;
        for (int k = 0; k < 4; ++k) q.p[size_t(k)] = project_flat(L.p3d, c, c.corner[size_t(k)]);
        q.max_u = int32_t(s.width);
        q.max_v = int32_t(s.height) - 1;
        fill_quad(f, t, q);
    } else {
        const CardCorner& c0 = c.corner[0];
        const CardCorner& c2 = c.corner[2];
        TileBatch batch;
        for (int j = 0; j < c.tiles_down; ++j) {
            const bool last_row = j == c.tiles_down - 1;
            // The last tile ends on the opposite corner, so a height that is no multiple of the
            // tile size is still filled exactly.
            const int32_t ya = c0.y - kTileSize * j, yb = last_row ? c2.y : c0.y - kTileSize * (j + 1);
            // A tile's far edge is the next tile's near edge, in position and in texture, so the
            // two meet.
            const int32_t va = kTileSize * j, vb = last_row ? int32_t(s.height) - 1 : kTileSize * (j + 1);
            for (int i = 0; i < c.tiles_across; ++i) {
                const bool last_col = i == c.tiles_across - 1;
                const int32_t xa = c0.x + kTileSize * i, xb = last_col ? c2.x : c0.x + kTileSize * (i + 1);
                const int32_t ua = kTileSize * i, ub = last_col ? int32_t(s.width) : kTileSize * (i + 1);
                const CardCorner k[4] = {{xa, ya, ua, va}, {xb, ya, ub, va}, {xb, yb, ub, vb}, {xa, yb, ua, vb}};
                Quad q;
                bool ok = true;
                for (int n = 0; n < 4 && ok; ++n) ok = project_tilted(L.p3d, c, k[n], q.p[size_t(n)]);
                if (!ok || all_outside(q, f.lim)) continue;  // a tile reaching the eye is skipped
                q.max_u = ub;
                q.max_v = vb;
                // A tile too tall for the batch is drawn alone, but the tiles gathered so far go
                // first, because earlier tiles win the pixels they share with it.
                if (!add_tile(batch, q)) {
                    draw_batch(f, batch);
                    fill_quad(f, t, q);
                } else if (batch.count == kBatchTiles) {
                    draw_batch(f, batch);
                }
            }
        }
        // Draws what is left when the tile count does not fill the last batch.
        draw_batch(f, batch);
    }
    // Checked after drawing, so the frame that reaches the end level is still shown before the
    // transition is closed.
    if (run_rule_ended(rule, g.level)) end_transition_from(g, layer, index);
}

}  // namespace q
