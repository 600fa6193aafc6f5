// See-through holes in a shadow: the plain-colour image on the same object is drawn everywhere
// but inside round holes that follow other objects.
#pragma once

#include <vector>

#include "engine/ui/UiDrawKind.h"
#include "engine/core/GameObject.h"

namespace engine {

// Each hole is the circle inscribed in a hole object's rectangle as it stands on screen (its
// scale included, so a hole opens as its object grows); holes on inactive objects cut nothing,
// and where holes overlap both cut. Only a plain-colour image (no sprite) is cut; the shadow
// must not be turned.
class ShadowHoles : public Behaviour {
public:
    ShadowHoles() { SetDrawKind(static_cast<uint8_t>(UiDrawKind::ShadowHoles)); }
    std::vector<Ref<RectTransform>> holes;
    // The outer share of a hole's radius over which the shadow fades back in (0: a hard edge).
    float softness = 0.35f;

    // How much of the shadow stays at `d`, the distance from a hole's centre over its radius:
    // 0 inside, 1 outside, smooth in between.
    static float Cover(float d, float softness);
};

}  // namespace engine
