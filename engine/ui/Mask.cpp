// Rectangular clipping by masks over an element.
#include "engine/ui/Mask.h"

#include <algorithm>

#include "engine/ui/Canvas.h"

namespace engine {
namespace {
Rect WorldBox(const RectTransform& rt, Rect insets) {
    Rect r = rt.rect();
    r = {r.x + insets.x, r.y + insets.y, r.width - insets.x - insets.width, r.height - insets.y - insets.height};
    Affine2D m = rt.LocalToWorld();
    Vec2 c[4] = {m.Apply(r.min()), m.Apply({r.xMin(), r.yMax()}), m.Apply(r.max()), m.Apply({r.xMax(), r.yMin()})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c) {
        x0 = std::min(x0, p.x); x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y); y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect Intersect(Rect a, Rect b) {
    float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}
}  // namespace

bool Mask::ClipRect(const Component& element, Rect& out) {
    bool any = false;
    Rect clip;
    for (GameObject* g = element.gameObject()->parent(); g; g = g->parent()) {
        RectTransform* rt = g->rectTransform();
        if (rt) {
            for (auto& comp : g->components()) {
                Rect box;
                if (auto* m = dynamic_cast<Mask*>(comp.get()); m && m->isActiveAndEnabled()) {
                    box = WorldBox(*rt, {});
                } else if (auto* m2 = dynamic_cast<RectMask2D*>(comp.get()); m2 && m2->isActiveAndEnabled()) {
                    box = WorldBox(*rt, m2->padding);
                } else {
                    continue;
                }
                clip = any ? Intersect(clip, box) : box;
                any = true;
            }
        }
        // Clipping does not reach across a canvas root.
        if (auto* c = g->GetComponent<Canvas>(); c && c->isActiveAndEnabled() && c->isRootCanvas()) break;
    }
    if (any) out = clip;
    return any;
}

bool Mask::PassesClip(const Component& element, Vec2 world) {
    Rect clip;
    if (!ClipRect(element, clip)) return true;
    return world.x >= clip.xMin() && world.x <= clip.xMax() && world.y >= clip.yMin() && world.y <= clip.yMax();
}

}  // namespace engine
