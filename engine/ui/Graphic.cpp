// Graphic: canvas lookup, effective colour and the rectangle hit test.
#include "engine/ui/Graphic.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

// Finds a graphic's canvas by climbing its parents, combines its final colour, and tests a point
// by mapping it back into the rectangle's local space.
Canvas* Graphic::canvas() const {
    for (GameObject* g = gameObject(); g; g = g->parent())
        if (Canvas* c = Canvas::EnabledOn(*g)) return c;
    return nullptr;
}

Color Graphic::EffectiveColor() const {
    Color c = color * tintColor;
    // Opacities multiply: a colour alpha of 0.8, a rendererAlpha of 0.5 and one group at 0.5 give
    // 0.2.
    c.a *= rendererAlpha * CanvasGroup::EffectiveAlpha(*this);
    return c;
}

bool Graphic::ContainsWorldPoint(Vec2 world) const {
    RectTransform* rt = rectTransform();
    if (!rt) return false;
    Vec2 local = rt->LocalToWorld().Inverse().Apply(world);
    Rect r = rt->rect();
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

}  // namespace engine
