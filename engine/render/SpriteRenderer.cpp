// Sprite drawing.
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

#include "engine/core/Transform.h"

namespace engine {

// Places a sprite's rectangle around its pivot, mirrors it, and maps it to the world for bounds or
// to the screen for drawing. A 2 x 1 sprite with pivot (0.5, 0.5) has the local rectangle -1,
// -0.5, 2, 1. Without a sprite nothing is drawn and no bounds are reported.
Rect SpriteRenderer::LocalRect() const {
    Sprite* s = sprite.get();
    if (!s) return {};
    Vec2 size = s->bounds();
    Vec2 p = s->pivot();
    return {-p.x * size.x, -p.y * size.y, size.x, size.y};
}

namespace {
Affine2D FlipMatrix(bool fx, bool fy) { return {fx ? -1.0f : 1.0f, 0, 0, fy ? -1.0f : 1.0f, 0, 0}; }

UVRect SpriteUV(const Sprite& s) {
    Texture* t = s.texture();
    // The default UVRect avoids dividing by a zero texture size.
    if (!t || t->width() <= 0 || t->height() <= 0) return {};
    Rect r = s.rect();
    float w = static_cast<float>(t->width()), h = static_cast<float>(t->height());
    // A cut 32 pixels wide at x 16 of a 64 pixel texture gives u 0.25 to 0.75.
    return {r.x / w, r.y / h, (r.x + r.width) / w, (r.y + r.height) / h};
}
}  // namespace

bool SpriteRenderer::WorldBounds(Rect& out) const {
    Sprite* s = sprite.get();
    if (!s) return false;
    Rect r = LocalRect();
    Affine2D m = transform()->LocalToWorld() * FlipMatrix(flipX, flipY);
    Vec2 c[4] = {m.Apply(r.min()), m.Apply({r.xMax(), r.yMin()}), m.Apply(r.max()), m.Apply({r.xMin(), r.yMax()})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c) {
        x0 = std::min(x0, p.x); x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y); y1 = std::max(y1, p.y);
    }
    out = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

void SpriteRenderer::Draw(DrawContext& ctx) {
    Sprite* s = sprite.get();
    if (!s || color.a <= 0) return;
    // The flip stands rightmost so that it applies first, about the pivot, before the object's own
    // placement.
    Affine2D m = ctx.toScreen * transform()->LocalToWorld() * FlipMatrix(flipX, flipY);
    EmitRect(*ctx.list, m, LocalRect(), s->texture(), SpriteUV(*s), Color32::From(color));
}

}  // namespace engine
