// Polyline geometry: bands per segment, square or round corners, tiled or stretched texture.
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

// Turns a list of points into textured or coloured bands, one or more per segment, and sends them
// to the draw list. Draw copies the points, measures the running distance at each, and derives
// width, colour and texture position from that distance, so they change evenly whatever the
// spacing of the points. Setters and getters with an index outside the list do nothing or return a
// zero point.
void LineRenderer::SetPositionCount(int count) { m_points.resize(static_cast<size_t>(std::max(0, count))); }

void LineRenderer::SetPosition(int index, Vec3 p) {
    if (index >= 0 && index < positionCount()) m_points[static_cast<size_t>(index)] = p;
}

Vec3 LineRenderer::GetPosition(int index) const {
    if (index >= 0 && index < positionCount()) return m_points[static_cast<size_t>(index)];
    return {};
}

bool LineRenderer::WorldBounds(Rect& out) const {
    if (m_points.empty()) return false;
    Affine2D m = useWorldSpace ? Affine2D{} : transform()->LocalToWorld();
    // For world-space points a full width covers the 0.71 of a width that a squared corner reaches
    // diagonally.
    float pad = std::max(startWidth, endWidth) * std::fabs(widthMultiplier);
    Vec2 p0 = m.Apply(m_points[0].xy());
    float x0 = p0.x, x1 = p0.x, y0 = p0.y, y1 = p0.y;
    for (const Vec3& p : m_points) {
        Vec2 w = m.Apply(p.xy());
        x0 = std::min(x0, w.x); x1 = std::max(x1, w.x);
        y0 = std::min(y0, w.y); y1 = std::max(y1, w.y);
    }
    out = {x0 - pad, y0 - pad, x1 - x0 + 2 * pad, y1 - y0 + 2 * pad};
    return true;
}

void LineRenderer::Draw(DrawContext& ctx) {
    const size_t n = m_points.size();
    if (n < 2) return;
    const Affine2D m = useWorldSpace ? ctx.toScreen : ctx.toScreen * transform()->LocalToWorld();
    // These buffers are refilled on each call and keep their capacity, so drawing stops allocating
    // once they have grown.
    static thread_local std::vector<Vec2> pts;
    static thread_local std::vector<float> dist;
    pts.clear();
    for (const Vec3& p : m_points) pts.push_back(p.xy());
    if (loop) pts.push_back(m_points[0].xy());
    dist.assign(pts.size(), 0.0f);
    for (size_t i = 1; i < pts.size(); ++i) dist[i] = dist[i - 1] + (pts[i] - pts[i - 1]).Length();
    const float total = dist.back();
    // A line whose points all coincide stops here, before total is used as a divisor.
    if (total <= 0) return;

    auto widthAt = [&](float d) { return (startWidth + (endWidth - startWidth) * (d / total)) * widthMultiplier; };
    auto colorAt = [&](float d) { return Color32::From(Color::Lerp(startColor, endColor, d / total)); };
    Texture* tex = texture.get();
    const bool tiled = tex && textureMode == LineTextureMode::Tile && textureScale > 0;
    const bool squareCorners = !tex && numCornerVertices <= 0;
    const size_t segs = pts.size() - 1;

    for (size_t i = 0; i < segs; ++i) {
        Vec2 a = pts[i], b = pts[i + 1];
        float da = dist[i], db = dist[i + 1];
        float len = db - da;
        if (len <= 0) continue;
        Vec2 dir = (b - a) / len;
        if (tiled) {
            // One band per repetition so that texture coordinates stay inside the texture.
            float period = 1.0f / textureScale;
            float d = da;
            while (d < db - 1e-6f) {
                float tileStart = std::floor(d / period) * period;
                float e = std::min(db, tileStart + period);
                // Rounding can put the tile's end at or before d; stepping a whole period keeps
                // the loop moving.
                if (e <= d) e = std::min(db, d + period);
                Vec2 pa = a + dir * (d - da), pb = a + dir * (e - da);
                EmitSegment(*ctx.list, m, pa, pb, widthAt(d) / 2, widthAt(e) / 2, tex, (d - tileStart) / period,
                            std::min(1.0f, (e - tileStart) / period), colorAt(d), colorAt(e));
                d = e;
            }
            continue;
        }
        // Square corners: each band reaches half a width past an inner point, so turns close.
        bool innerStart = i > 0 || loop, innerEnd = i + 1 < segs || loop;
        // At width 0.2 a band reaches 0.1 past the shared point, while its width and colour stay
        // those at the point.
        float ea = squareCorners && innerStart ? widthAt(da) / 2 : 0;
        float eb = squareCorners && innerEnd ? widthAt(db) / 2 : 0;
        float u0 = tex ? da / total : 0, u1 = tex ? db / total : 0;
        EmitSegment(*ctx.list, m, a - dir * ea, b + dir * eb, widthAt(da) / 2, widthAt(db) / 2, tex, u0, u1,
                    colorAt(da), colorAt(db));
    }
    if (!tex && numCornerVertices > 0)
        for (size_t i = 1; i < segs; ++i)
            EmitDisc(*ctx.list, m, pts[i], widthAt(dist[i]) / 2, numCornerVertices * 4, colorAt(dist[i]));
    // A loop has no free ends to cap.
    if (!tex && numCapVertices > 0 && !loop) {
        EmitDisc(*ctx.list, m, pts.front(), widthAt(0) / 2, numCapVertices * 4, colorAt(0));
        EmitDisc(*ctx.list, m, pts.back(), widthAt(total) / 2, numCapVertices * 4, colorAt(total));
    }
}

}  // namespace engine
