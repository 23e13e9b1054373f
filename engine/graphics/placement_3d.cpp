#include "engine/graphics/placement_3d.h"

#include <algorithm>
#include <cstdlib>

#include "engine/graphics/layer_motion.h"
#include "engine/graphics/pixel_runs.h"
#include "engine/graphics/transition_end.h"
#include "engine/graphics/trig_tables.h"

namespace q {
namespace {

constexpr int32_t kSpanEmptyLeft = 32767;
constexpr int32_t kSpanEmptyRight = -32768;
// Projected coordinates are kept inside this range so that the 16.16 walks
// cannot overflow; points that far away are off the screen anyway.
constexpr int64_t kFar = int64_t(1) << 28;

int32_t clamp_far(int64_t v) { return int32_t(std::clamp<int64_t>(v, -kFar, kFar)); }

int64_t sine(int32_t a) { return trig_tables().sine[reduce_angle(a)]; }
int64_t cosine(int32_t a) { return trig_tables().cosine[reduce_angle(a)]; }

bool row_of_parity(int row, int interlace) { return interlace == 0 || (row & 1) == (interlace == 1 ? 0 : 1); }

// The screen rectangle the layer may write: the screen, or its screen window.
struct Limits {
    int32_t left = 0, right = kFrameWidth, bottom = 0, top = kFrameHeight;
};

Limits limits_of(const Layer& L) {
    Limits l;
    if (L.window.enabled) {
        l.left = std::max<int32_t>(0, L.window.x);
        l.right = int32_t(std::min<int64_t>(kFrameWidth, int64_t(L.window.x) + L.window.width));
        l.bottom = int32_t(std::max<int64_t>(0, int64_t(L.window.top_row) - L.window.height));
        l.top = std::min<int32_t>(kFrameHeight, L.window.top_row);
    }
    return l;
}

struct Quad {
    std::array<ScreenPoint, 4> p;
    int32_t max_u = 0, max_v = 0;
};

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

struct Fill {
    GraphicsState& g;
    const ImageSlot& slot;
    const RunRule& rule;
    Limits lim;
    int interlace;
    bool perspective;
};

// One row's span of a quadrilateral.
void fill_row(const Fill& f, const SpanTables& t, const Quad& q, int row) {
    const int32_t left = t.left_x[size_t(row)], right = t.right_x[size_t(row)];
    if (left >= f.lim.right || right < f.lim.left) return;
    if (f.perspective && f.g.coverage_rows[size_t(row)]) return;
    const int64_t n = int64_t(right) - left + 1;
    const int64_t du = (int64_t(t.right_u[size_t(row)] - t.left_u[size_t(row)]) * 65536) / n;
    const int64_t dv = (int64_t(t.right_v[size_t(row)] - t.left_v[size_t(row)]) * 65536) / n;
    int64_t U = int64_t(t.left_u[size_t(row)]) * 65536, V = int64_t(t.left_v[size_t(row)]) * 65536;
    int64_t x = left;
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
    if (f.perspective && x == f.lim.left && last == f.lim.right - 1) f.g.coverage_rows[size_t(row)] = 1;

    const int32_t w = int32_t(f.slot.width), h = int32_t(f.slot.height);
    const uint32_t* tex = f.slot.pixels;
    uint8_t* cover = f.perspective ? f.g.coverage.data() + size_t(row) * kFrameWidth : nullptr;
    uint32_t run[kFrameWidth];
    int run_start = -1, run_len = 0;
    auto flush = [&] {
        if (run_len == 0) return;
        draw_run(f.rule, f.g.frame.data(), run_start, row, run, run_len);
        if (cover)
            for (int i = 0; i < run_len; ++i)
                if (!f.slot.has_alpha || (run[i] >> 24) != 0) cover[run_start + i] = 1;
        run_len = 0;
    };
    // Along a span u and v change monotonically, so the texels inside the picture
    // form one run: when both ends are inside, so is every column between them.
    auto inside = [&](int64_t Uk, int64_t Vk) {
        const int64_t u = std::min<int64_t>(Uk >> 16, q.max_u), v = std::min<int64_t>(Vk >> 16, q.max_v);
        return u >= 0 && u < w && v >= 0 && v < h;
    };
    const int64_t steps = last - x;
    if (steps >= 0 && inside(U, V) && inside(U + du * steps, V + dv * steps)) {
        // Inside the picture the 16.16 values fit in 32 bits.
        int32_t u32 = int32_t(U), v32 = int32_t(V);
        const int32_t du32 = int32_t(du), dv32 = int32_t(dv);
        const int n = int(steps) + 1;
        if (!cover) {
            run_start = int(x);
            for (int i = 0; i < n; ++i, u32 += du32, v32 += dv32)
                run[i] = tex[uint32_t(v32 >> 16) * uint32_t(w) + uint32_t(u32 >> 16)];
            run_len = n;
            flush();
            return;
        }
        for (int i = 0; i < n; ++i, u32 += du32, v32 += dv32) {
            const int col = int(x) + i;
            if (cover[col]) {
                flush();
                continue;
            }
            if (run_len == 0) run_start = col;
            run[run_len++] = tex[uint32_t(v32 >> 16) * uint32_t(w) + uint32_t(u32 >> 16)];
        }
        flush();
        return;
    }
    for (; x <= last; ++x, U += du, V += dv) {
        const int64_t u = std::min<int64_t>(U >> 16, q.max_u), v = std::min<int64_t>(V >> 16, q.max_v);
        const bool ok = u >= 0 && u < w && v >= 0 && v < h && (!cover || cover[x] == 0);
        if (!ok) {
            flush();
            continue;
        }
        if (run_len == 0) run_start = int(x);
        run[run_len++] = tex[size_t(v) * size_t(w) + size_t(u)];
    }
    flush();
}

void fill_quad(const Fill& f, SpanTables& t, const Quad& q) {
    for (int k = 0; k < 4; ++k) walk_edge(t, q.p[size_t(k)], q.p[size_t((k + 1) & 3)]);
    int lo = std::max(f.lim.bottom, 0), hi = std::min(f.lim.top, kFrameHeight);
    // Only rows an edge reached hold a span.
    int first = kFrameHeight, last = -1;
    for (const ScreenPoint& p : q.p) {
        first = std::min<int>(first, int(std::clamp<int32_t>(p.row, 0, kFrameHeight - 1)));
        last = std::max<int>(last, int(std::clamp<int32_t>(p.row, 0, kFrameHeight - 1)));
    }
    lo = std::max(lo, first);
    hi = std::min(hi, last + 1);
    for (int row = lo; row < hi; ++row)
        if (row_of_parity(row, f.interlace)) fill_row(f, t, q, row);
    // The touched rows are reset for the next quadrilateral.
    for (int row = first; row <= last; ++row)
        if (row_of_parity(row, f.interlace)) {
            t.left_x[size_t(row)] = kSpanEmptyLeft;
            t.right_x[size_t(row)] = kSpanEmptyRight;
        }
}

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
        x0 = -(s.pivot_x - ox);
        x1 = w - (s.pivot_x - ox);
        top = (h - 1) - (s.pivot_y - oy);
        bottom = -(s.pivot_y - oy);
    } else {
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
    c.centre_x = int32_t(s.centre_k - std::llabs(right_margin - ox) / 2);
    c.centre_row = int32_t(239 - std::llabs(top_margin - oy) / 2);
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
    p.depth = p.default_depth;
    stop_plane_motions(L);
    L.tr.recompose = 0;
}

void place_plane_3d(GraphicsState& g, int layer, uint32_t x, uint32_t y, uint32_t depth, uint32_t rx, uint32_t ry,
                    uint32_t rz) {
    Layer& L = g.layers[size_t(layer)];
    Placement3D& p = L.p3d;
    p.x = int32_t(int64_t(int32_t(x)) - int32_t(p.plane_width) / 2);
    p.y = int32_t(int64_t(int32_t(p.plane_height) / 2) - int32_t(y));
    p.depth = int32_t(depth);
    p.rot_x = int32_t(reduce_angle(int32_t(rx)));
    p.rot_y = int32_t(reduce_angle(int32_t(ry)));
    p.rot_z = int32_t(reduce_angle(int32_t(rz)));
    L.tr.recompose = 1;
    mark_layer_live(g, layer);
}

void set_pivot(GraphicsState& g, int layer, int32_t x, int32_t y) {
    for (int slot = 2 * layer; slot <= 2 * layer + 1; ++slot) {
        ImageSlot& s = g.slots[size_t(slot)];
        s.pivot_set = 1;
        s.pivot_x = x;
        s.pivot_y = int32_t(int64_t(s.frame_height) - y);
        s.centre_k = 318;
    }
    g.layers[size_t(layer)].tr.recompose = 1;
    mark_layer_live(g, layer);
}

ScreenPoint project_flat(const Placement3D& p, const CardGeometry& c, const CardCorner& k) {
    const int64_t ca = cosine(p.rot_z), sa = sine(p.rot_z);
    const int64_t X = ((ca * k.x - sa * k.y) >> 16) + p.x;
    const int64_t Y = p.y - ((ca * k.y + sa * k.x) >> 16);
    const int64_t f = p.default_depth, d = p.depth ? p.depth : 1;
    return {clamp_far(X * f / d + c.centre_x), clamp_far(Y * f / d + c.centre_row), k.u, k.v};
}

bool project_tilted(const Placement3D& p, const CardGeometry& c, const CardCorner& k, ScreenPoint& out) {
    const int64_t sb = sine(p.rot_x), cb = cosine(p.rot_x);
    const int64_t sc = sine(p.rot_y), cc = cosine(p.rot_y);
    const int64_t sa = sine(p.rot_z), ca = cosine(p.rot_z);
    const int64_t t = (k.y * sb) >> 16, y1 = (k.y * cb) >> 16;
    const int64_t z = (cc * t - k.x * sc) >> 16, x1 = (sc * t + k.x * cc) >> 16;
    const int64_t X = ((ca * x1 - sa * y1) >> 16) + p.x;
    const int64_t Y = p.y - ((sa * x1 + ca * y1) >> 16);
    const int64_t divisor = z + p.depth;
    if (divisor <= 0) return false;
    const int64_t f = p.default_depth;
    out = {clamp_far(X * f / divisor + c.centre_x), clamp_far(Y * f / divisor + c.centre_row), k.u, k.v};
    return true;
}

void reset_spans(SpanTables& t, int interlace) {
    for (int row = 0; row < kFrameHeight; ++row)
        if (row_of_parity(row, interlace)) {
            t.left_x[size_t(row)] = kSpanEmptyLeft;
            t.right_x[size_t(row)] = kSpanEmptyRight;
        }
}

void walk_edge(SpanTables& t, const ScreenPoint& a, const ScreenPoint& b) {
    if ((a.row < 0 && b.row < 0) || (a.row >= kFrameHeight && b.row >= kFrameHeight)) return;
    if (a.row == b.row) {
        offer(t, a.row, a.x, a.u, a.v);
        offer(t, b.row, b.x, b.u, b.v);
        return;
    }
    const ScreenPoint& lo = a.row < b.row ? a : b;
    const ScreenPoint& hi = a.row < b.row ? b : a;
    const int64_t n = int64_t(hi.row) - lo.row;
    const int64_t dx = (int64_t(hi.x - lo.x) * 65536) / n;
    const int64_t du = (int64_t(hi.u - lo.u) * 65536) / n;
    const int64_t dv = (int64_t(hi.v - lo.v) * 65536) / n;
    int64_t x = int64_t(lo.x) * 65536, u = int64_t(lo.u) * 65536, v = int64_t(lo.v) * 65536;
    int64_t row = lo.row;
    if (row < 0) {
        x += dx * -row;
        u += du * -row;
        v += dv * -row;
        row = 0;
    }
    const int64_t end = std::min<int64_t>(hi.row, kFrameHeight - 1);
    for (; row <= end; ++row, x += dx, u += du, v += dv)
        offer(t, int(row), int32_t(x >> 16), int32_t(u >> 16), int32_t(v >> 16));
}

void draw_slot_3d(GraphicsState& g, bool perspective) {
    const int layer = g.current_layer, index = g.current_slot;
    const Layer& L = g.layers[size_t(layer)];
    const ImageSlot& s = g.slots[size_t(index)];
    if (!s.pixels || s.width == 0 || s.height == 0 || L.p3d.depth == 0) return;
    if (perspective && (g.coverage.size() != size_t(kFramePixels) || g.coverage_rows.size() != size_t(kFrameHeight)))
        return;
    RunRule rule = run_rule(g, L.tr, s.has_alpha != 0, s.outgoing != 0);
    if (rule.mode == 0 && s.outgoing) {
        end_transition_from(g, layer, index);  // a cut retires the outgoing picture at once
        return;
    }
    const CardGeometry c = card_geometry(s);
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
        for (int j = 0; j < c.tiles_down; ++j) {
            const bool last_row = j == c.tiles_down - 1;
            const int32_t ya = c0.y - kTileSize * j, yb = last_row ? c2.y : c0.y - kTileSize * (j + 1);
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
                fill_quad(f, t, q);
            }
        }
    }
    if (run_rule_ended(rule, g.level)) end_transition_from(g, layer, index);
}

}  // namespace q
