// Polyline overlay.
#include "_Scripts/_Utils/PolylineOverlay.h"

#include <cmath>
#include <limits>

#include "engine/core/Application.h"
#include "engine/render/Color32.h"

using namespace engine;

// Turns stored point lists into thin segments or wide quads and draws them in one camera's pass.
// Awake takes the camera on its own object and adds a Pass that points back here. Each Pass::Draw
// asks BuildFrame for fresh primitives and emits them, so a change to the points, width or camera
// shows at the next draw.
void PolylineOverlay::Awake() {
    cam = GetComponent<Camera>();
    if (!GetComponent<Pass>()) {
        Pass* pass = gameObject()->AddComponent<Pass>();
        pass->owner = this;
        pass->sortingLayerName = "Top";
        pass->sortingOrder = std::numeric_limits<int>::max();
    }
}

void PolylineOverlay::InitializeLines(const std::vector<std::vector<Vec2>>& /*newPointsList*/) {}

PolylineOverlay::Frame PolylineOverlay::BuildFrame() const {
    Frame out;
    const Camera* c = cam.get();
    if (!c) return out;
    const float screenW = static_cast<float>(Application::screenWidth());
    for (const auto& points : linePoints) {
        // This leaves the whole loop, not just one polyline: with lists of 3, 1 and 5 points, only
        // the first is drawn.
        if (!drawLines || points.size() < 2) break;
        if (lineWidth == 1) {
            for (size_t k = 1; k < points.size(); ++k) out.lines.push_back({points[k - 1], points[k]});
            continue;
        }
        // Wide lines are built in viewport units at the near plane, as quads across each segment.
        const float depth = c->nearClipPlane + 0.00001f;
        // Half the line width as a fraction of the screen width. Width 4 on an 800-pixel screen
        // gives 0.0025; a vertical segment is widened by that on both sides, 0.005 in all, or 4
        // pixels when the camera fills the screen.
        const float h = screenW > 0 ? static_cast<float>(lineWidth) / screenW * 0.5f : 0.0f;
        auto world = [&](Vec2 v) { return c->ViewportToWorldPoint({v.x, v.y, depth}).xy(); };
        for (size_t k = 1; k < points.size(); ++k) {
            const Vec2 p = points[k - 1], q = points[k];
            const Vec2 d = q - p;
            const float len = d.Length();
            // A unit normal to the segment. Coinciding points have no direction, so the zero
            // normal avoids a division by zero and the quad collapses to no area.
            const Vec2 m = len > 0.00001f ? Vec2{d.y, -d.x} / len : Vec2{0, 0};
            out.quads.push_back({world(p - m * h), world(p + m * h), world(q + m * h), world(q - m * h)});
        }
    }
    return out;
}

void PolylineOverlay::Pass::Draw(DrawContext& ctx) {
    PolylineOverlay* o = owner.get();
    if (!o || !ctx.list || ctx.camera != o->cam.get()) return;
    const Frame frame = o->BuildFrame();
    if (frame.empty()) return;
    const Color32 color = Color32::From(o->lineColor);
    Texture* texture = o->lineMaterial.get();
    const float scale = ctx.PixelScale();
    const float half = scale > 0 ? 0.5f / scale : 0.0f;
    for (const auto& s : frame.lines) EmitSegment(*ctx.list, ctx.toScreen, s[0], s[1], half, half, texture, 0, 1, color, color);
    static const Vec2 uvs[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    for (const auto& q : frame.quads) EmitFan(*ctx.list, ctx.toScreen, q.data(), uvs, 4, texture, color);
}

bool PolylineOverlay::Pass::WorldBounds(Rect& out) const {
    const PolylineOverlay* o = owner.get();
    if (!o || !o->drawLines || o->linePoints.empty()) return false;
    // Wide lines are placed through the camera each frame; never culled.
    const float big = 1e7f;
    out = Rect(-big, -big, 2 * big, 2 * big);
    return true;
}
