// Discrete line segments: staging, bounds and band geometry.
#include "engine/render/DiscreteLines.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

// Keeps two copies of the segments: the setters edit the staged points and colours, and Draw()
// copies them to the drawn set and measures its bounds. Draw(ctx) and WorldBounds read only the
// drawn set, together with the live width and transform. Each frame, Draw(ctx) builds a key of its
// inputs and either replays the recorded geometry or records it afresh through DrawSegments.
// Changing the number of points resizes the colours too, so that there is one per whole pair.
void DiscreteLines::Resize(int pointCount) {
    m_points.resize(static_cast<size_t>(std::max(0, pointCount)));
    m_colors.resize(m_points.size() / 2, m_fill);
}

void DiscreteLines::SetPoint(int index, Vec2 p) {
    if (index >= 0 && index < pointCount()) m_points[static_cast<size_t>(index)] = p;
}

Vec2 DiscreteLines::point(int index) const {
    return index >= 0 && index < pointCount() ? m_points[static_cast<size_t>(index)] : Vec2{};
}

void DiscreteLines::SetPoints(std::vector<Vec2> points) {
    m_points = std::move(points);
    // Segments that remain keep their colours; only added ones get m_fill.
    m_colors.resize(m_points.size() / 2, m_fill);
}

void DiscreteLines::SetSegments(const std::array<Vec2, 2>* segments, size_t count) {
    m_points.resize(count * 2);
    for (size_t i = 0; i < count; ++i) {
        m_points[2 * i] = segments[i][0];
        m_points[2 * i + 1] = segments[i][1];
    }
    m_colors.resize(count, m_fill);
}

void DiscreteLines::SetColors(const std::vector<Color32>& colors) {
    size_t n = std::min(colors.size(), m_colors.size());
    // Bounded by the shorter list, so neither side is overrun.
    std::copy(colors.begin(), colors.begin() + static_cast<std::ptrdiff_t>(n), m_colors.begin());
}

void DiscreteLines::SetColor(Color32 color) {
    m_fill = color;
    std::fill(m_colors.begin(), m_colors.end(), color);
}

void DiscreteLines::SetSegmentColor(int segment, Color32 color) {
    if (segment >= 0 && segment < static_cast<int>(m_colors.size())) m_colors[static_cast<size_t>(segment)] = color;
}

Color32 DiscreteLines::segmentColor(int segment) const {
    return segment >= 0 && segment < static_cast<int>(m_colors.size()) ? m_colors[static_cast<size_t>(segment)]
                                                                       : Color32{};
}

void DiscreteLines::Draw() {
    // Stands for all drawn points and colours in the key, so Draw(ctx) need not compare them one
    // by one.
    ++m_drawnVersion;
    m_drawnPoints = m_points;
    // A last point without a partner is dropped: 5 staged points draw 2 segments.
    m_drawnPoints.resize(m_points.size() / 2 * 2);
    m_drawnColors = m_colors;
    if (m_drawnPoints.empty()) {
        m_drawnBounds = {};
        return;
    }
    float x0 = m_drawnPoints[0].x, x1 = x0, y0 = m_drawnPoints[0].y, y1 = y0;
    for (Vec2 p : m_drawnPoints) {
        x0 = std::min(x0, p.x); x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y); y1 = std::max(y1, p.y);
    }
    m_drawnBounds = {x0, y0, x1 - x0, y1 - y0};
}

bool DiscreteLines::WorldBounds(Rect& out) const {
    if (m_drawnPoints.empty()) return false;
    // Padded by a full width on each side, before the transform, so that a scaled object scales
    // its padding too.
    Rect b{m_drawnBounds.x - width, m_drawnBounds.y - width, m_drawnBounds.width + 2 * width,
           m_drawnBounds.height + 2 * width};
    if (!useWorldSpace) {
        Affine2D m = transform()->LocalToWorld();
        // All four corners are mapped, since under rotation any of them may become the outermost.
        Vec2 c[4] = {m.Apply(b.min()), m.Apply({b.xMax(), b.yMin()}), m.Apply(b.max()), m.Apply({b.xMin(), b.yMax()})};
        float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
        for (auto& p : c) {
            x0 = std::min(x0, p.x); x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y); y1 = std::max(y1, p.y);
        }
        b = {x0, y0, x1 - x0, y1 - y0};
    }
    out = b;
    return true;
}

void DiscreteLines::Draw(DrawContext& ctx) {
    const size_t segs = m_drawnPoints.size() / 2;
    if (segs == 0 || width <= 0) return;
    const Affine2D toWorld = useWorldSpace ? Affine2D{} : transform()->LocalToWorld();
    const Affine2D m = ctx.toScreen * toWorld;
    // Segments off the view are skipped (world-space lines only; local ones are few).
    const Rect view = ctx.visible;
    // The view is compared with the points as stored, which only works when those are world
    // positions.
    const bool cull = useWorldSpace;
    const float h = width / 2;
    Texture* tex = texture.get();
    const bool tiled = tex && textureMode == LineTextureMode::Tile && textureScale > 0;
    // The same segments, mapping, view and look as the frame before draw as they did then.
    DrawList& list = *ctx.list;
    static DrawKey key;  // storage reused; drawing runs on the main thread only
    key.Clear();
    key.Add(m_drawnVersion);
    key.Matrix(m);
    key.Box(view);
    key.Pixels(list.clip());
    key.Bits(width, textureScale);
    // The mode is shifted up by one to leave the lowest bit to useWorldSpace, so the two cannot be
    // confused.
    key.Add(static_cast<uint64_t>(textureMode) << 1 | (useWorldSpace ? 1u : 0u));
    key.Tex(tex);
    // SetColor changes m_fill at once, without a new version, and DrawSegments falls back on it,
    // so it is part of the key itself.
    key.Add((static_cast<uint64_t>(m_fill.r) << 24) | (static_cast<uint64_t>(m_fill.g) << 16) |
            (static_cast<uint64_t>(m_fill.b) << 8) | m_fill.a);
    // StartRecording would replace a recording already under way, so in that case the segments are
    // simply drawn into it.
    if (list.recording() || !list.replays()) {
        DrawSegments(list, m, view, cull, h, tex, tiled);
        return;
    }
    if (key.Same(m_recordedKey) && m_recording.valid) {
        list.Replay(m_recording);
        return;
    }
    list.StartRecording(&m_recording);
    list.BeginItem(this);  // inside the recording, so that its digest is kept with it
    DrawSegments(list, m, view, cull, h, tex, tiled);
    list.StopRecording();
}

void DiscreteLines::DrawSegments(DrawList& list, const Affine2D& m, const Rect& view, bool cull, float h, Texture* tex,
                                 bool tiled) const {
    const size_t segs = m_drawnPoints.size() / 2;
    for (size_t k = 0; k < segs; ++k) {
        Color32 c = k < m_drawnColors.size() ? m_drawnColors[k] : m_fill;
        if (c.a == 0) continue;
        Vec2 a = m_drawnPoints[2 * k], b = m_drawnPoints[2 * k + 1];
        // Each segment's box is widened by half the line width. With h 0.2 and the view starting
        // at x = 0, a wall at x = -0.3 reaches -0.1 and is skipped, while one at -0.1 reaches 0.1
        // and is drawn.
        if (cull && (std::max(a.x, b.x) + h < view.xMin() || std::min(a.x, b.x) - h > view.xMax() ||
                     std::max(a.y, b.y) + h < view.yMin() || std::min(a.y, b.y) - h > view.yMax()))
            continue;
        if (!tiled) {
            EmitSegment(list, m, a, b, h, h, tex, 0, 1, c, c);
            continue;
        }
        float len = (b - a).Length();
        // A segment without length has no direction, and the division below would give NaN.
        if (len <= 0) continue;
        Vec2 dir = (b - a) / len;
        float period = 1.0f / textureScale;
        // One piece per repetition, the last cut short: textureScale 2 gives a period of 0.5, so a
        // length of 1.2 yields two full pieces and one of 0.2 that ends at 0.4 of the texture. The
        // small margin keeps rounding in d from adding a sliver at the end.
        for (float d = 0; d < len - 1e-6f; d += period) {
            float e = std::min(len, d + period);
            EmitSegment(list, m, a + dir * d, a + dir * e, h, h, tex, 0, (e - d) / period, c, c);
        }
    }
}

}  // namespace engine
