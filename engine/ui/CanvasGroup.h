// Group settings over a subtree: an opacity, and whether its elements take the pointer and react.
#pragma once

#include "engine/ui/UiDrawKind.h"
#include "engine/core/GameObject.h"

namespace engine {

// Applies to its object and every descendant. Groups multiply down the hierarchy; a group with
// ignoreParentGroups stops the walk at itself. Disabled groups (or ones on inactive objects) count
// for nothing.
class CanvasGroup : public Behaviour {
public:
    CanvasGroup() { SetDrawKind(static_cast<uint8_t>(UiDrawKind::CanvasGroup)); }
    float alpha = 1;
    bool interactable = true;     // false: buttons and toggles below do not react (hits still land)
    bool blocksRaycasts = true;   // false: the pointer passes through to what lies beneath
    bool ignoreParentGroups = false;

    // The product of the alphas of the groups over `c` (its own object included).
    static float EffectiveAlpha(const Component& c);
    // False when a group over `c` is not interactable.
    static bool AllowsInteraction(const Component& c);
    // False when a group over `c` lets the pointer through.
    static bool AllowsRaycasts(const Component& c);
};

}  // namespace engine
