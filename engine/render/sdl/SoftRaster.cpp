// Axis-aligned quad fill with two-channels-at-a-time blending.
#include "engine/render/sdl/SoftRaster.h"

#include <algorithm>
#include <cmath>

namespace engine::soft {
namespace {

// Selects bytes 0 and 2 of a pixel, which are r and b in Pack's layout; shifting the pixel right
// by 8 first puts g and a in the same places. The free byte above each lane holds the high half of
// a product, so one 32-bit multiply scales two channels.
constexpr uint32_t kLanes = 0x00FF00FFu;

// Two 8-bit lanes (bits 0-7 and 16-23) times m / 255, rounded.
inline uint32_t MulLanes(uint32_t lanes, uint32_t m) {
    // A lane peaks at 255 * 255 + 128 = 65153, which still fits in 16 bits, so the lower lane
    // never carries into the upper one.
    uint32_t x = lanes * m + 0x00800080u;
    // Adding the high byte back before the shift turns a division by 256 into one by 255. A lane
    // of 200 with m = 128 gives 25728, then 25728 + 100 = 25828, and 25828 >> 8 = 100.
    return ((x + ((x >> 8) & kLanes)) >> 8) & kLanes;
}

// Premultiplied source over destination.
inline uint32_t Over(uint32_t src, uint32_t dst) {
    uint32_t inv = 255u - (src >> 24);
    if (inv == 0) return src;
    uint32_t rb = MulLanes(dst & kLanes, inv);
    uint32_t ga = MulLanes((dst >> 8) & kLanes, inv);
    // The plain addition needs a premultiplied `src`: each colour is then at most alpha and the
    // scaled destination at most 255 - alpha, so no channel spills into the next. Channel 100 at
    // alpha 128 over 200 gives 100 + 100 = 200.
    return src + (rb | (ga << 8));
}

inline uint32_t Pack(uint32_t r, uint32_t g, uint32_t b, uint32_t a) { return r | (g << 8) | (b << 16) | (a << 24); }

inline uint32_t Premultiply(uint32_t p) {
    uint32_t a = p >> 24;
    if (a == 255) return p;
    // Dropping the colour of a clear texel makes the whole word zero, which the drawing loops test
    // for to skip it.
    if (a == 0) return 0;
    // The second mask keeps green alone. Alpha must stay out of the multiply, or it would be
    // scaled by itself.
    return MulLanes(p & kLanes, a) | (MulLanes((p >> 8) & 0xFFu, a) << 8) | (a << 24);
}

// Pixel columns (or rows) whose centres lie in [a, b); a quad thinner than a pixel still
// covers the one its middle falls in, so hairline walls do not vanish.
inline void Span(float a, float b, int& i0, int& i1) {
    // Including a centre on `a` and excluding one on `b` lets quads that share an edge meet
    // without a gap or a doubled pixel: 2.5 to 5.5 covers pixels 2, 3 and 4, and a neighbour
    // starting at 5.5 takes pixel 5.
    i0 = static_cast<int>(std::ceil(a - 0.5f));
    i1 = static_cast<int>(std::ceil(b - 0.5f));
    // From 3.6 to 4.1 no centre is hit, so the middle, 3.85, selects pixel 3. Spans of 0.2 or less
    // that miss every centre stay empty, and DrawQuads skips them.
    if (i1 <= i0 && b - a > 0.2f) {
        i0 = static_cast<int>(std::floor((a + b) * 0.5f));
        i1 = i0 + 1;
    }
}

// The tint applied to a premultiplied texel.
struct Tint {
    enum Kind { None, Uniform, General } kind;
    uint32_t r, g, b, a;
    // The colour is multiplied by its own alpha so that tint times premultiplied texel is again
    // premultiplied. White at alpha 128 becomes 128 in all four channels and is Uniform, which
    // takes two lane multiplies; (255, 128, 0) at alpha 128 becomes 128, 64, 0 and needs General.
    explicit Tint(Color32 c) {
        a = c.a;
        r = (c.r * a + 127) / 255;
        g = (c.g * a + 127) / 255;
        b = (c.b * a + 127) / 255;
        if (c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255) kind = None;
        else if (r == a && g == a && b == a) kind = Uniform;
        else kind = General;
    }
    uint32_t Apply(uint32_t p) const {
        if (kind == None) return p;
        if (kind == Uniform) return MulLanes(p & kLanes, a) | (MulLanes((p >> 8) & kLanes, a) << 8);
        uint32_t pr = p & 255u, pg = (p >> 8) & 255u, pb = (p >> 16) & 255u, pa = p >> 24;
        // Same rounding as MulLanes, so the Uniform and General paths agree for equal factors.
        auto mul = [](uint32_t x, uint32_t m) { uint32_t t = x * m + 128; return (t + (t >> 8)) >> 8; };
        return Pack(mul(pr, r), mul(pg, g), mul(pb, b), mul(pa, a));
    }
};

// Scratch for DrawQuads, refilled for each textured quad. Keeping it between quads reuses its
// memory, and one per thread stops concurrent draws from overwriting each other's columns.
thread_local std::vector<int> tl_columns;

// The mip level for a draw at these texels per screen pixel along each of the texture's axes:
// the one closest to a texel a pixel without going under.
size_t PickLevel(float texelsU, float texelsV) {
    // The smaller ratio decides, so a quad squeezed along one axis keeps its detail along the
    // other.
    float ratio = std::min(texelsU, texelsV);
    size_t level = 0;
    // A ratio of 5 goes to 2.5 and then 1.25, giving level 2. The cap ends the loop even for an
    // infinite ratio. The level may not exist yet, so callers pass it through Ensure.
    while (ratio >= 2.0f && level < 16) {
        ratio *= 0.5f;
        ++level;
    }
    return level;
}

// One row of a quad: texels `srow[cols[x]]` over `row[0..w)`.
inline void BlendRow(uint32_t* row, const uint32_t* srow, const int* cols, int w, const Tint& tint, bool opaque) {
    // A plain copy is valid only without a tint, because a tint can make opaque texels
    // translucent.
    if (tint.kind == Tint::None && opaque) {
        for (int x = 0; x < w; ++x) row[x] = srow[cols[x]];
    } else if (tint.kind == Tint::None) {
        for (int x = 0; x < w; ++x) {
            uint32_t s = srow[cols[x]];
            if (s >> 24 == 255) row[x] = s;
            else if (s) row[x] = Over(s, row[x]);
        }
    } else {
        for (int x = 0; x < w; ++x) {
            uint32_t s = srow[cols[x]];
            if (!s) continue;
            row[x] = Over(tint.Apply(s), row[x]);
        }
    }
}

// Calls fn(y, x0, x1, s, t) for each row of the box [px0, px1) x [py0, py1) with the run of
// pixels whose centres map inside 0 <= s, t < 1, and (s, t) at the first pixel's centre.
template <class Fn>
void ForEachInside(int px0, int px1, int py0, int py1, float ox, float oy, float dsdx, float dsdy, float dtdx,
                   float dtdy, Fn&& fn) {
    // The run of x (pixel centres) where f0 + fx * (x + 0.5 - ox) lies in [0, 1).
    auto narrow = [](float f0, float fx, float ox, float& lo, float& hi) {
        if (std::fabs(fx) < 1e-12f) {
            // The value is constant along this row, so the row is either wholly inside or wholly
            // out; hi below lo marks it as empty for the caller's test.
            if (f0 < 0 || f0 >= 1) hi = lo - 1;
            return;
        }
        // Solves for the x where the value reaches 0 and where it reaches 1. A negative slope
        // meets them in the opposite order, hence the swap.
        float a = ox - f0 / fx, b = ox + (1 - f0) / fx;
        if (a > b) std::swap(a, b);
        lo = std::max(lo, a);
        hi = std::min(hi, b);
    };
    for (int y = py0; y < py1; ++y) {
        const float cy = y + 0.5f - oy;
        const float s0 = dsdy * cy, t0 = dtdy * cy;  // at x + 0.5 == ox
        float lo = px0 + 0.5f, hi = px1 + 0.5f;  // pixel centres, hi excluded
        narrow(s0, dsdx, ox, lo, hi);
        narrow(t0, dtdx, ox, lo, hi);
        if (!(lo < hi)) continue;  // both now within the row, so the conversions below are safe
        int x0 = std::max(px0, static_cast<int>(std::ceil(lo - 0.5f)));
        int x1 = std::min(px1, static_cast<int>(std::ceil(hi - 0.5f)));
        if (x0 >= x1) continue;
        const float cx = x0 + 0.5f - ox;
        // Clamping absorbs rounding that would put the first centre slightly outside the quad.
        // Later pixels are stepped by the callback, which must do its own limiting.
        fn(y, x0, x1, std::clamp(s0 + dsdx * cx, 0.0f, 1.0f), std::clamp(t0 + dtdx * cx, 0.0f, 1.0f));
    }
}

}  // namespace

// Replaces the image. The tinted copies must go too, since they are keyed by level and colour and
// would otherwise still match with the old pixels. A non-positive size leaves `levels` empty, and
// `rgba` is not read.
void Mips::Build(const uint32_t* rgba, int width, int height) {
    levels.clear();
    tinted.clear();
    opaque = true;
    if (width <= 0 || height <= 0) return;
    Level base;
    base.width = width;
    base.height = height;
    base.pixels.resize(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < base.pixels.size(); ++i) {
        base.pixels[i] = Premultiply(rgba[i]);
        // Judged on the base level but used for the smaller ones as well: four alphas of 255
        // average to (1020 + 2) / 4 = 255.
        opaque = opaque && (rgba[i] >> 24) == 255;
    }
    levels.push_back(std::move(base));
}

// Builds missing levels on demand and returns the index to use, which can be lower than asked.
// Halving stops once both sides are at most 4: a 100 x 100 base goes 50, 25, 13, 7, 4, so a
// request for level 8 returns 5.
size_t Mips::Ensure(size_t level) {
    // Box-filtered halvings, for quads drawn much smaller than the texture.
    while (!levels.empty() && levels.size() <= level && (levels.back().width > 4 || levels.back().height > 4)) {
        const Level& src = levels.back();
        Level next;
        next.width = std::max(1, (src.width + 1) / 2);
        next.height = std::max(1, (src.height + 1) / 2);
        next.pixels.resize(static_cast<size_t>(next.width) * next.height);
        for (int y = 0; y < next.height; ++y)
            for (int x = 0; x < next.width; ++x) {
                uint32_t sum[4] = {0, 0, 0, 0};
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx) {
                        // An odd side repeats its last texel: width 5 halves to 3, and output
                        // column 2 reads column 4 twice.
                        int sx = std::min(src.width - 1, 2 * x + dx), sy = std::min(src.height - 1, 2 * y + dy);
                        uint32_t p = src.pixels[static_cast<size_t>(sy) * src.width + sx];
                        for (int k = 0; k < 4; ++k) sum[k] += (p >> (8 * k)) & 255u;
                    }
                // Averaging premultiplied values keeps clear texels from adding colour to the
                // edges. The 2 rounds to nearest: 255, 255, 0, 0 gives 512 / 4 = 128.
                next.pixels[static_cast<size_t>(y) * next.width + x] =
                    Pack((sum[0] + 2) / 4, (sum[1] + 2) / 4, (sum[2] + 2) / 4, (sum[3] + 2) / 4);
            }
        levels.push_back(std::move(next));  // `src` is not used past this point
    }
    return levels.empty() ? 0 : std::min(level, levels.size() - 1);
}

// Returns a copy of the level with the tint already applied, made on first use and kept in one of
// four slots. Null means the level is absent or too large, and the caller then tints texel by
// texel. A later call may reuse the slot, so the result should not be held beyond the current
// quad.
const Mips::Tinted* Mips::TintedLevel(size_t level, Color32 c) {
    if (level >= levels.size()) return nullptr;
    const Level& L = levels[level];
    if (static_cast<size_t>(L.width) * L.height > 65536) return nullptr;  // glyph pages and large art
    uint32_t key = Pack(c.r, c.g, c.b, c.a);
    // Serves as a clock: each slot records its latest value, and the slot with the smallest one is
    // replaced when all four are taken.
    ++uses;
    for (Tinted& t : tinted)
        if (t.level == level && t.tint == key) {
            t.lastUse = uses;
            return &t;
        }
    Tinted* slot;
    if (tinted.size() < 4) {
        slot = &tinted.emplace_back();
    } else {
        slot = &*std::min_element(tinted.begin(), tinted.end(),
                                  [](const Tinted& a, const Tinted& b) { return a.lastUse < b.lastUse; });
    }
    const Tint tint(c);
    slot->level = level;
    slot->tint = key;
    slot->lastUse = uses;
    slot->pixels.resize(L.pixels.size());
    slot->opaque = true;
    for (size_t i = 0; i < L.pixels.size(); ++i) {
        slot->pixels[i] = tint.Apply(L.pixels[i]);
        // Checked after tinting, so an opaque texture under an opaque tint can still be copied row
        // by row without blending.
        slot->opaque = slot->opaque && (slot->pixels[i] >> 24) == 255;
    }
    return slot;
}

// Overwrites the clipped rectangle without blending; the alpha of `c` is ignored and 255 is
// stored.
void Fill(Target& t, PixelRect rect, Color32 c) {
    rect = rect.Intersect({0, 0, t.width, t.height});
    if (rect.empty()) return;
    uint32_t v = Pack(c.r, c.g, c.b, 255);
    for (int y = rect.y; y < rect.y + rect.h; ++y) {
        // `pitch` counts pixels, not bytes, because it offsets a uint32_t pointer.
        uint32_t* row = t.pixels + static_cast<size_t>(y) * t.pitch + rect.x;
        std::fill(row, row + rect.w, v);
    }
}

void DrawQuads(Target& t, const DrawQuad* quads, size_t count, PixelRect clip, Mips* tex) {
    clip = clip.Intersect({0, 0, t.width, t.height});
    if (clip.empty()) return;
    const int cx0 = clip.x, cy0 = clip.y, cx1 = clip.x + clip.w, cy1 = clip.y + clip.h;
    for (size_t qi = 0; qi < count; ++qi) {
        DrawQuad q = quads[qi];
        if (q.color.a == 0) continue;
        // Corners in screen order; the texture axis that runs along each screen axis follows.
        const bool turned = (q.flags & DrawQuad::kTransposed) != 0;
        // Swapping the texture ends together with the corners keeps a mirrored quad mirrored: x
        // from 10 to 4 with u from 0 to 1 becomes x from 4 to 10 with u from 1 to 0.
        if (q.x0 > q.x1) { std::swap(q.x0, q.x1); turned ? std::swap(q.v0, q.v1) : std::swap(q.u0, q.u1); }
        if (q.y0 > q.y1) { std::swap(q.y0, q.y1); turned ? std::swap(q.u0, q.u1) : std::swap(q.v0, q.v1); }
        int ix0, ix1, iy0, iy1;
        Span(q.x0, q.x1, ix0, ix1);
        Span(q.y0, q.y1, iy0, iy1);
        // Clipping narrows the pixel range but leaves the corners in `q` alone, since texel
        // positions are measured from them; a partly hidden quad therefore does not shift or
        // rescale its image.
        int px0 = std::max(ix0, cx0), px1 = std::min(ix1, cx1);
        int py0 = std::max(iy0, cy0), py1 = std::min(iy1, cy1);
        if (px0 >= px1 || py0 >= py1) continue;
        const int w = px1 - px0;

        if (!tex || tex->levels.empty()) {
            uint32_t a = q.color.a;
            uint32_t src = Pack((q.color.r * a + 127) / 255, (q.color.g * a + 127) / 255, (q.color.b * a + 127) / 255, a);
            for (int y = py0; y < py1; ++y) {
                uint32_t* row = t.pixels + static_cast<size_t>(y) * t.pitch + px0;
                if (a == 255) std::fill(row, row + w, src);
                else for (int x = 0; x < w; ++x) row[x] = Over(src, row[x]);
            }
            continue;
        }

        // Pick the level whose texels come closest to one per pixel without going under. A
        // transposed quad runs u along y and v along x.
        float qw = std::max(q.x1 - q.x0, 1e-3f), qh = std::max(q.y1 - q.y0, 1e-3f);
        const float alongU = turned ? qh : qw, alongV = turned ? qw : qh;
        const Mips::Level& base = tex->levels[0];
        size_t level = PickLevel(std::fabs(q.u1 - q.u0) * base.width / alongU, std::fabs(q.v1 - q.v0) * base.height / alongV);
        // Ensure can append to `levels`, so `L` is taken afterwards and `base` is not read again.
        if (level > 0) level = tex->Ensure(level);
        const Mips::Level& L = tex->levels[level];
        const float W = static_cast<float>(L.width), H = static_cast<float>(L.height);
        // Texel bounds of the quad's cut, so neighbours in the texture never bleed in.
        int tx0 = std::clamp(static_cast<int>(std::floor(std::min(q.u0, q.u1) * W + 1e-3f)), 0, L.width - 1);
        // The small offset absorbs float error: an edge computed as 32.0001 still ends at texel 31
        // instead of taking in texel 32.
        int tx1 = std::clamp(static_cast<int>(std::ceil(std::max(q.u0, q.u1) * W - 1e-3f)) - 1, tx0, L.width - 1);
        int ty0 = std::clamp(static_cast<int>(std::floor(std::min(q.v0, q.v1) * H + 1e-3f)), 0, L.height - 1);
        int ty1 = std::clamp(static_cast<int>(std::ceil(std::max(q.v0, q.v1) * H - 1e-3f)) - 1, ty0, L.height - 1);
        const float du = (q.u1 - q.u0) / alongU * W, dv = (q.v1 - q.v0) / alongV * H;
        // Per column the texel column (or, transposed, the texel row's offset); per row the other.
        auto& cols = tl_columns;
        cols.resize(static_cast<size_t>(w));
        for (int x = 0; x < w; ++x) {
            const float px = (px0 + x) + 0.5f - q.x0;
            if (turned)
                cols[static_cast<size_t>(x)] = std::clamp(static_cast<int>(std::floor(q.v0 * H + px * dv)), ty0, ty1) * L.width;
            else
                cols[static_cast<size_t>(x)] = std::clamp(static_cast<int>(std::floor(q.u0 * W + px * du)), tx0, tx1);
        }
        Tint tint(q.color);
        const uint32_t* src = L.pixels.data();
        bool opaque = tex->opaque;
        if (tint.kind != Tint::None)
            if (const Mips::Tinted* tl = tex->TintedLevel(level, q.color)) {
                src = tl->pixels.data();
                opaque = tl->opaque;
                // The cached pixels already contain the colour, so the tint is reset to None to
                // avoid applying it twice.
                tint = Tint(Color32{255, 255, 255, 255});
            }
        for (int y = py0; y < py1; ++y) {
            const float py = y + 0.5f - q.y0;
            const uint32_t* srow = turned
                ? src + std::clamp(static_cast<int>(std::floor(q.u0 * W + py * du)), tx0, tx1)
                : src + static_cast<size_t>(std::clamp(static_cast<int>(std::floor(q.v0 * H + py * dv)), ty0, ty1)) * L.width;
            uint32_t* row = t.pixels + static_cast<size_t>(y) * t.pitch + px0;
            BlendRow(row, srow, cols.data(), w, tint, opaque);
        }
    }
}

// Reads four vertices per quad. Corners 0, 1 and 3 define the mapping, so the shape drawn is a
// parallelogram; corner 2 only widens the pixel box and the texel bounds. The colour of corner 0
// applies to the whole quad.
void DrawTurned(Target& t, const DrawVertex* corners, size_t quadCount, PixelRect clip, Mips* tex) {
    clip = clip.Intersect({0, 0, t.width, t.height});
    if (clip.empty()) return;
    if (tex && tex->levels.empty()) return;
    for (size_t k = 0; k < quadCount; ++k) {
        const DrawVertex* c = corners + 4 * k;
        const Color32 color = c[0].color;
        if (color.a == 0) continue;
        // Screen to the quad's own (s, t) in 0..1: s along corner 0 to 1, t along 0 to 3.
        const float ox = c[0].x, oy = c[0].y;
        const float e1x = c[1].x - ox, e1y = c[1].y - oy, e2x = c[3].x - ox, e2y = c[3].y - oy;
        const float det = e1x * e2y - e1y * e2x;
        // Skips quads with almost no area, whose inverse would blow up; written as a negation so
        // that a NaN determinant is skipped too.
        if (!(std::fabs(det) > 1e-6f)) continue;
        // Inverse of the 2 x 2 matrix of the edges. With edges (20, 0) and (0, 10) the determinant
        // is 200, so s grows by 0.05 per pixel in x and t by 0.1 per pixel in y.
        const float dsdx = e2y / det, dsdy = -e2x / det, dtdx = -e1y / det, dtdy = e1x / det;
        float bx0 = c[0].x, bx1 = c[0].x, by0 = c[0].y, by1 = c[0].y;
        for (int i = 1; i < 4; ++i) {
            bx0 = std::min(bx0, c[i].x); bx1 = std::max(bx1, c[i].x);
            by0 = std::min(by0, c[i].y); by1 = std::max(by1, c[i].y);
        }
        if (!(bx0 <= bx1 && by0 <= by1)) continue;  // NaN corners
        // Within the clip before any conversion, so far-off corners stay in range.
        auto within = [](float v, int lo, int hi) { return std::clamp(v, static_cast<float>(lo), static_cast<float>(hi)); };
        const int px0 = static_cast<int>(std::floor(within(bx0, clip.x, clip.x + clip.w)));
        const int px1 = static_cast<int>(std::ceil(within(bx1, clip.x, clip.x + clip.w)));
        const int py0 = static_cast<int>(std::floor(within(by0, clip.y, clip.y + clip.h)));
        const int py1 = static_cast<int>(std::ceil(within(by1, clip.y, clip.y + clip.h)));
        if (px0 >= px1 || py0 >= py1) continue;

        if (!tex) {
            const uint32_t a = color.a;
            const uint32_t src = Pack((color.r * a + 127) / 255, (color.g * a + 127) / 255, (color.b * a + 127) / 255, a);
            ForEachInside(px0, px1, py0, py1, ox, oy, dsdx, dsdy, dtdx, dtdy, [&](int y, int x0, int x1, float, float) {
                // The row starts at column 0 here because the runs from ForEachInside use absolute
                // x.
                uint32_t* row = t.pixels + static_cast<size_t>(y) * t.pitch;
                for (int x = x0; x < x1; ++x) row[x] = a == 255 ? src : Over(src, row[x]);
            });
            continue;
        }
        // Texture coordinates along s and t; the level that comes closest to a texel a pixel.
        const Mips::Level& base = tex->levels[0];
        const float dus = c[1].u - c[0].u, dvs = c[1].v - c[0].v, dut = c[3].u - c[0].u, dvt = c[3].v - c[0].v;
        const float len1 = std::max(std::sqrt(e1x * e1x + e1y * e1y), 1e-3f), len2 = std::max(std::sqrt(e2x * e2x + e2y * e2y), 1e-3f);
        // Length in base texels of the texture path along one edge, divided by the edge's length
        // in pixels, so the ratio holds at any rotation.
        const float texelsS = std::hypot(dus * base.width, dvs * base.height) / len1;
        const float texelsT = std::hypot(dut * base.width, dvt * base.height) / len2;
        size_t level = PickLevel(texelsS, texelsT);
        if (level > 0) level = tex->Ensure(level);
        const Mips::Level& L = tex->levels[level];
        const float W = static_cast<float>(L.width), H = static_cast<float>(L.height);
        float umin = c[0].u, umax = c[0].u, vmin = c[0].v, vmax = c[0].v;
        for (int i = 1; i < 4; ++i) {
            umin = std::min(umin, c[i].u); umax = std::max(umax, c[i].u);
            vmin = std::min(vmin, c[i].v); vmax = std::max(vmax, c[i].v);
        }
        const int tx0 = std::clamp(static_cast<int>(std::floor(umin * W + 1e-3f)), 0, L.width - 1);
        const int tx1 = std::clamp(static_cast<int>(std::ceil(umax * W - 1e-3f)) - 1, tx0, L.width - 1);
        const int ty0 = std::clamp(static_cast<int>(std::floor(vmin * H + 1e-3f)), 0, L.height - 1);
        const int ty1 = std::clamp(static_cast<int>(std::ceil(vmax * H - 1e-3f)) - 1, ty0, L.height - 1);
        const Tint tint(color);
        const uint32_t* src = L.pixels.data();
        ForEachInside(px0, px1, py0, py1, ox, oy, dsdx, dsdy, dtdx, dtdy, [&](int y, int x0, int x1, float s, float tt) {
            uint32_t* row = t.pixels + static_cast<size_t>(y) * t.pitch;
            float u = (c[0].u + s * dus + tt * dut) * W, v = (c[0].v + s * dvs + tt * dvt) * H;
            // The mapping is affine, so u and v change by a constant amount per pixel and can be
            // stepped instead of recomputed.
            const float dux = (dsdx * dus + dtdx * dut) * W, dvx = (dsdx * dvs + dtdx * dvt) * H;
            for (int x = x0; x < x1; ++x, u += dux, v += dvx) {
                // Clamped before the conversion, so drift from the repeated additions cannot read
                // outside the quad's cut of the texture.
                const int tx = static_cast<int>(std::clamp(u, static_cast<float>(tx0), static_cast<float>(tx1)));
                const int ty = static_cast<int>(std::clamp(v, static_cast<float>(ty0), static_cast<float>(ty1)));
                uint32_t p = src[static_cast<size_t>(ty) * L.width + tx];
                if (!p) continue;
                p = tint.Apply(p);
                row[x] = p >> 24 == 255 ? p : Over(p, row[x]);
            }
        });
    }
}

}  // namespace engine::soft
