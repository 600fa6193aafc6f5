// Canvas group walks up the hierarchy.
#include "engine/ui/CanvasGroup.h"

namespace engine {
namespace {
// Calls f(group) for every enabled group over `c`, nearest first, honouring ignoreParentGroups.
// Groups are found by their kind tag: every selectable and canvas asks this each frame.
template <class F>
void ForGroups(const Component& c, F&& f) {
    for (GameObject* g = c.gameObject(); g; g = g->parent()) {
        bool stop = false;
        for (const auto& cp : g->components()) {
            if (cp->drawKind() != static_cast<uint8_t>(UiDrawKind::CanvasGroup)) continue;
            auto* grp = static_cast<CanvasGroup*>(cp.get());
            if (!grp->isActiveAndEnabled()) continue;
            f(*grp);
            stop = stop || grp->ignoreParentGroups;
        }
        if (stop) return;
    }
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const Component& c) {
    float a = 1;
    ForGroups(c, [&](const CanvasGroup& g) { a *= g.alpha; });
    return a;
}

bool CanvasGroup::AllowsInteraction(const Component& c) {
    bool ok = true;
    ForGroups(c, [&](const CanvasGroup& g) { ok = ok && g.interactable; });
    return ok;
}

bool CanvasGroup::AllowsRaycasts(const Component& c) {
    bool ok = true;
    ForGroups(c, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
    return ok;
}

}  // namespace engine
