// Rectangular clipping by masks over an element.
#include "engine/ui/Mask.h"

#include <algorithm>

#include "engine/ui/Canvas.h"

namespace engine {
namespace {
// Works out the rectangle that clips an element by walking up its ancestors and intersecting the
// world boxes of their enabled masks, stopping after the root canvas. Hit tests use the same
// rectangle, so drawing limits and pointer limits agree.
Rect WorldBox(const RectTransform& rt, Rect insets) {
    Rect r = rt.rect();
    // A width of 100 with insets of 5 left and 10 right leaves 85.
    r = {r.x + insets.x, r.y + insets.y, r.width - insets.x - insets.width, r.height - insets.y - insets.height};
    return rt.LocalToWorld().BoundingBox(r);
}
}  // namespace

bool Mask::ClipRect(const Component& element, Rect& out) {
    bool any = false;
    Rect clip;
    // Starting at the parent keeps a mask from clipping its own object.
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
                // The first box is taken whole, as clip holds no real rectangle yet.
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
    // Points exactly on an edge pass.
    return world.x >= clip.xMin() && world.x <= clip.xMax() && world.y >= clip.yMin() && world.y <= clip.yMax();
}

}  // namespace engine
