// Axis-aligned quad fill with two-channels-at-a-time blending.
#include "engine/render/sdl/SoftRaster.h"

#include <algorithm>
#include <cmath>

namespace engine::soft {
namespace {

constexpr uint32_t kLanes = 0x00FF00FFu;

// Two 8-bit lanes (bits 0-7 and 16-23) times m / 255, rounded.
inline uint32_t MulLanes(uint32_t lanes, uint32_t m) {
    uint32_t x = lanes * m + 0x00800080u;
    return ((x + ((x >> 8) & kLanes)) >> 8) & kLanes;
}

// Premultiplied source over destination.
inline uint32_t Over(uint32_t src, uint32_t dst) {
    uint32_t inv = 255u - (src >> 24);
    if (inv == 0) return src;
    uint32_t rb = MulLanes(dst & kLanes, inv);
    uint32_t ga = MulLanes((dst >> 8) & kLanes, inv);
    return src + (rb | (ga << 8));
}

inline uint32_t Pack(uint32_t r, uint32_t g, uint32_t b, uint32_t a) { return r | (g << 8) | (b << 16) | (a << 24); }

inline uint32_t Premultiply(uint32_t p) {
    uint32_t a = p >> 24;
    if (a == 255) return p;
    if (a == 0) return 0;
    return MulLanes(p & kLanes, a) | (MulLanes((p >> 8) & 0xFFu, a) << 8) | (a << 24);
}

// Pixel columns (or rows) whose centres lie in [a, b); a quad thinner than a pixel still
// covers the one its middle falls in, so hairline walls do not vanish.
inline void Span(float a, float b, int& i0, int& i1) {
    i0 = static_cast<int>(std::ceil(a - 0.5f));
    i1 = static_cast<int>(std::ceil(b - 0.5f));
    if (i1 <= i0 && b - a > 0.2f) {
        i0 = static_cast<int>(std::floor((a + b) * 0.5f));
        i1 = i0 + 1;
    }
}

// The tint applied to a premultiplied texel.
struct Tint {
    enum Kind { None, Uniform, General } kind;
    uint32_t r, g, b, a;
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
        auto mul = [](uint32_t x, uint32_t m) { uint32_t t = x * m + 128; return (t + (t >> 8)) >> 8; };
        return Pack(mul(pr, r), mul(pg, g), mul(pb, b), mul(pa, a));
    }
};

thread_local std::vector<int> tl_columns;

}  // namespace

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
        opaque = opaque && (rgba[i] >> 24) == 255;
    }
    levels.push_back(std::move(base));
}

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
                        int sx = std::min(src.width - 1, 2 * x + dx), sy = std::min(src.height - 1, 2 * y + dy);
                        uint32_t p = src.pixels[static_cast<size_t>(sy) * src.width + sx];
                        for (int k = 0; k < 4; ++k) sum[k] += (p >> (8 * k)) & 255u;
                    }
                next.pixels[static_cast<size_t>(y) * next.width + x] =
                    Pack((sum[0] + 2) / 4, (sum[1] + 2) / 4, (sum[2] + 2) / 4, (sum[3] + 2) / 4);
            }
        levels.push_back(std::move(next));  // `src` is not used past this point
    }
    return levels.empty() ? 0 : std::min(level, levels.size() - 1);
}

const Mips::Tinted* Mips::TintedLevel(size_t level, Color32 c) {
    if (level >= levels.size()) return nullptr;
    const Level& L = levels[level];
    if (static_cast<size_t>(L.width) * L.height > 65536) return nullptr;  // glyph pages and large art
    uint32_t key = Pack(c.r, c.g, c.b, c.a);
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
        slot->opaque = slot->opaque && (slot->pixels[i] >> 24) == 255;
    }
    return slot;
}

void Fill(Target& t, PixelRect rect, Color32 c) {
    rect = rect.Intersect({0, 0, t.width, t.height});
    if (rect.empty()) return;
    uint32_t v = Pack(c.r, c.g, c.b, 255);
    for (int y = rect.y; y < rect.y + rect.h; ++y) {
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
        if (q.x0 > q.x1) { std::swap(q.x0, q.x1); std::swap(q.u0, q.u1); }
        if (q.y0 > q.y1) { std::swap(q.y0, q.y1); std::swap(q.v0, q.v1); }
        int ix0, ix1, iy0, iy1;
        Span(q.x0, q.x1, ix0, ix1);
        Span(q.y0, q.y1, iy0, iy1);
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

        // Pick the level whose texels come closest to one per pixel without going under.
        float qw = std::max(q.x1 - q.x0, 1e-3f), qh = std::max(q.y1 - q.y0, 1e-3f);
        const Mips::Level& base = tex->levels[0];
        float ratio = std::min(std::fabs(q.u1 - q.u0) * base.width / qw, std::fabs(q.v1 - q.v0) * base.height / qh);
        size_t level = 0;
        while (ratio >= 2.0f && level < 16) {
            ratio *= 0.5f;
            ++level;
        }
        if (level > 0) level = tex->Ensure(level);
        const Mips::Level& L = tex->levels[level];
        const float W = static_cast<float>(L.width), H = static_cast<float>(L.height);
        // Texel bounds of the quad's cut, so neighbours in the texture never bleed in.
        int tx0 = std::clamp(static_cast<int>(std::floor(std::min(q.u0, q.u1) * W + 1e-3f)), 0, L.width - 1);
        int tx1 = std::clamp(static_cast<int>(std::ceil(std::max(q.u0, q.u1) * W - 1e-3f)) - 1, tx0, L.width - 1);
        int ty0 = std::clamp(static_cast<int>(std::floor(std::min(q.v0, q.v1) * H + 1e-3f)), 0, L.height - 1);
        int ty1 = std::clamp(static_cast<int>(std::ceil(std::max(q.v0, q.v1) * H - 1e-3f)) - 1, ty0, L.height - 1);
        const float du = (q.u1 - q.u0) / qw * W, dv = (q.v1 - q.v0) / qh * H;
        auto& cols = tl_columns;
        cols.resize(static_cast<size_t>(w));
        for (int x = 0; x < w; ++x) {
            float u = q.u0 * W + ((px0 + x) + 0.5f - q.x0) * du;
            cols[static_cast<size_t>(x)] = std::clamp(static_cast<int>(std::floor(u)), tx0, tx1);
        }
        Tint tint(q.color);
        const uint32_t* src = L.pixels.data();
        bool opaque = tex->opaque;
        if (tint.kind != Tint::None)
            if (const Mips::Tinted* tl = tex->TintedLevel(level, q.color)) {
                src = tl->pixels.data();
                opaque = tl->opaque;
                tint = Tint(Color32{255, 255, 255, 255});
            }
        const bool copy = tint.kind == Tint::None && opaque;
        for (int y = py0; y < py1; ++y) {
            float v = q.v0 * H + (y + 0.5f - q.y0) * dv;
            int ty = std::clamp(static_cast<int>(std::floor(v)), ty0, ty1);
            const uint32_t* srow = src + static_cast<size_t>(ty) * L.width;
            uint32_t* row = t.pixels + static_cast<size_t>(y) * t.pitch + px0;
            if (copy) {
                for (int x = 0; x < w; ++x) row[x] = srow[cols[static_cast<size_t>(x)]];
            } else if (tint.kind == Tint::None) {
                for (int x = 0; x < w; ++x) {
                    uint32_t s = srow[cols[static_cast<size_t>(x)]];
                    if (s >> 24 == 255) row[x] = s;
                    else if (s) row[x] = Over(s, row[x]);
                }
            } else {
                for (int x = 0; x < w; ++x) {
                    uint32_t s = srow[cols[static_cast<size_t>(x)]];
                    if (!s) continue;
                    row[x] = Over(tint.Apply(s), row[x]);
                }
            }
        }
    }
}

}  // namespace engine::soft
