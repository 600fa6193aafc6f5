// Registry of world renderers and the rectangle and fan emitters.
#include "engine/render/Renderer2D.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// Keeps a process-wide list of enabled renderers and turns rectangles, fans, bands and discs into
// quads or indexed meshes on a DrawList. The emitters map their points through `m` before writing,
// so what they store is in screen pixels, and shapes that are empty or fully clear return before
// anything is added. EmitSegment passes an untextured straight band on to EmitRect. OnEnable and
// OnDisable edit the shared list, and Enabled drops dead references before handing it out.
std::vector<Ref<Renderer2D>>& Registry() {
    static std::vector<Ref<Renderer2D>> r;
    return r;
}
// The limit is absolute, while EmitRect's grows with the map's scale, so a strongly magnifying map
// can fail here and still count as straight there.
bool AxisAligned(const Affine2D& m) { return std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f; }
}  // namespace

float DrawContext::PixelScale() const { return std::sqrt(toScreen.a * toScreen.a + toScreen.b * toScreen.b); }

Rect DrawContext::ScreenToSpaceBox(PixelRect r) const {
    Affine2D inv = toScreen.Inverse();
    // All four corners are mapped because under a turned or mirrored map any of them can hold an
    // extreme of the box.
    Vec2 c[4] = {inv.Apply({float(r.x), float(r.y)}), inv.Apply({float(r.x + r.w), float(r.y)}),
                 inv.Apply({float(r.x), float(r.y + r.h)}), inv.Apply({float(r.x + r.w), float(r.y + r.h)})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c) {
        x0 = std::min(x0, p.x); x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y); y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

void EmitRect(DrawList& list, const Affine2D& m, Rect r, Texture* texture, UVRect uv, Color32 color) {
    if (color.a == 0 || r.width == 0 || r.height == 0) return;
    // Tolerances relative to the map's scale: a world-to-screen map multiplies float noise.
    const float scale = std::max(std::fabs(m.a) + std::fabs(m.b), std::fabs(m.c) + std::fabs(m.d));
    // At 100 pixels per unit the limit is about 0.001, so a stray 0.0005 in b still yields a quad.
    const float eps = 1e-5f * scale;
    if (std::fabs(m.b) <= eps && std::fabs(m.c) <= eps) {
        // The corners are not sorted: p0 comes from the minimum corner and keeps uMin and vBottom,
        // so a flip that puts p0.x right of p1.x mirrors the picture too.
        Vec2 p0 = m.Apply(r.min()), p1 = m.Apply(r.max());
        list.AddQuad(texture, {p0.x, p0.y, p1.x, p1.y, uv.uMin, uv.vBottom, uv.uMax, uv.vTop, color});
        return;
    }
    // Turned: a parallelogram on screen, drawn by the back end's own affine fill.
    const Vec2 pts[4] = {r.min(), {r.xMax(), r.yMin()}, r.max(), {r.xMin(), r.yMax()}};
    // Texture coordinates follow the order of pts: minimum corner, along x, maximum corner, back
    // along x.
    const float us[4] = {uv.uMin, uv.uMax, uv.uMax, uv.uMin};
    const float vs[4] = {uv.vBottom, uv.vBottom, uv.vTop, uv.vTop};
    DrawVertex corners[4];
    for (int i = 0; i < 4; ++i) {
        Vec2 s = m.Apply(pts[i]);
        corners[i] = {s.x, s.y, color, us[i], vs[i]};
    }
    list.AddTurned(texture, corners);
}

void EmitFan(DrawList& list, const Affine2D& m, const Vec2* points, const Vec2* uvs, int count, Texture* texture,
             Color32 color) {
    // Fewer than three points would make count - 2 zero or negative, and the cast to unsigned
    // would turn a negative into a huge index count.
    if (count < 3 || color.a == 0) return;
    auto span = list.AddMesh(texture, static_cast<uint32_t>(count), static_cast<uint32_t>(3 * (count - 2)));
    for (int i = 0; i < count; ++i) {
        Vec2 s = m.Apply(points[i]);
        span.vertices[i] = {s.x, s.y, color, uvs ? uvs[i].x : 0.0f, uvs ? uvs[i].y : 0.0f};
    }
    // Five points give three triangles, (0,1,2), (0,2,3) and (0,3,4), which fill the 3 * (5 - 2) =
    // 9 indices asked for.
    for (int i = 0; i + 2 < count; ++i) {
        span.indices[3 * i] = span.base;
        span.indices[3 * i + 1] = span.base + static_cast<uint32_t>(i + 1);
        span.indices[3 * i + 2] = span.base + static_cast<uint32_t>(i + 2);
    }
}

void EmitSegment(DrawList& list, const Affine2D& m, Vec2 a, Vec2 b, float h0, float h1, Texture* texture, float u0,
                 float u1, Color32 c0, Color32 c1) {
    Vec2 d = b - a;
    float len = d.Length();
    // The length test also guards the divisions by len below. A band with one clear end goes on,
    // since it fades between its colours.
    if (len <= 0 || (c0.a == 0 && c1.a == 0)) return;
    if (!texture && c0 == c1 && h0 == h1 && AxisAligned(m) && (d.x == 0 || d.y == 0)) {
        // The half width becomes a full side: a (0,0) to b (0,5) with h0 0.5 gives the rectangle
        // -0.5, 0, 1, 5.
        Rect r = d.x == 0 ? Rect{a.x - h0, std::min(a.y, b.y), 2 * h0, std::fabs(d.y)}
                          : Rect{std::min(a.x, b.x), a.y - h0, std::fabs(d.x), 2 * h0};
        EmitRect(list, m, r, nullptr, {}, c0);
        return;
    }
    if (texture && c0 == c1 && h0 == h1 && AxisAligned(m) && (d.x == 0 || d.y == 0)) {
        // A textured band along an axis is a quad: u runs along the band, v across it from the
        // side left of the way a to b; an upright band turns the texture (a transposed quad).
        Vec2 n{-d.y / len, d.x / len};
        // Opposite corners define the quad: for a (0,0), b (4,0) and half width 1, n is (0,1), so
        // s0 comes from (0,1) and s2 from (4,-1).
        Vec2 s0 = m.Apply(a + n * h0), s2 = m.Apply(b - n * h1);
        DrawQuad q{s0.x, s0.y, s2.x, s2.y, u0, 0, u1, 1, c0};
        if (d.x == 0) q.flags = DrawQuad::kTransposed;
        list.AddQuad(texture, q);
        return;
    }
    Vec2 n{-d.y / len, d.x / len};
    auto span = list.AddMesh(texture, 4, 6);
    // Corners go round the band: left of a, right of a, right of b, left of b. us, vs and cs use
    // the same order, and the two triangles share the diagonal 0 to 2.
    Vec2 p[4] = {a + n * h0, a - n * h0, b - n * h1, b + n * h1};
    float us[4] = {u0, u0, u1, u1};
    float vs[4] = {0, 1, 1, 0};
    Color32 cs[4] = {c0, c0, c1, c1};
    for (int i = 0; i < 4; ++i) {
        Vec2 s = m.Apply(p[i]);
        span.vertices[i] = {s.x, s.y, cs[i], us[i], vs[i]};
    }
    const uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i) span.indices[i] = span.base + idx[i];
}

void EmitDisc(DrawList& list, const Affine2D& m, Vec2 centre, float radius, int segments, Color32 color) {
    if (radius <= 0 || color.a == 0) return;
    segments = std::clamp(segments, 6, 64);
    // One centre vertex plus one per segment: 8 segments take 9 vertices and 24 indices.
    auto span = list.AddMesh(nullptr, static_cast<uint32_t>(segments + 1), static_cast<uint32_t>(3 * segments));
    Vec2 c = m.Apply(centre);
    span.vertices[0] = {c.x, c.y, color, 0, 0};
    for (int i = 0; i < segments; ++i) {
        float t = 6.28318530718f * static_cast<float>(i) / static_cast<float>(segments);
        Vec2 s = m.Apply(centre + Vec2{std::cos(t), std::sin(t)} * radius);
        span.vertices[i + 1] = {s.x, s.y, color, 0, 0};
        span.indices[3 * i] = span.base;
        span.indices[3 * i + 1] = span.base + static_cast<uint32_t>(i + 1);
        // The remainder closes the ring: with 8 segments, i = 7 gives 8 % 8 + 1 = 1, the first rim
        // vertex again.
        span.indices[3 * i + 2] = span.base + static_cast<uint32_t>((i + 1) % segments + 1);
    }
}

void Renderer2D::OnEnable() {
    auto& r = Registry();
    // The search keeps a renderer from being listed, and so handed out, twice.
    if (std::find(r.begin(), r.end(), Ref<Renderer2D>(this)) == r.end()) r.emplace_back(this);
}

void Renderer2D::OnDisable() {
    auto& r = Registry();
    r.erase(std::remove_if(r.begin(), r.end(), [this](const Ref<Renderer2D>& c) { return !c || c.get() == this; }),
            r.end());
}

// The result is the registry itself, so enabling or disabling a renderer while walking it can
// invalidate the caller's iterators.
const std::vector<Ref<Renderer2D>>& Renderer2D::Enabled() {
    auto& r = Registry();
    r.erase(std::remove_if(r.begin(), r.end(), [](const Ref<Renderer2D>& c) { return !c; }), r.end());
    return r;
}

}  // namespace engine
