// Selectable state and transitions.
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <vector>

#include "engine/ui/CanvasGroup.h"

namespace engine {
namespace {
// Keeps a widget's look in step with its state: pointer and setter calls change the pressed or
// interactable flag, then UpdateVisual works out the look again and writes it to the target
// graphic. Enabling puts the widget in the shared list this function returns and disabling takes
// it out. RefreshAll walks that list to pick up changes made outside the widget, such as a canvas
// group's.
std::vector<Ref<Selectable>>& All() {
    static std::vector<Ref<Selectable>> v;
    return v;
}
}  // namespace

void Selectable::SetInteractable(bool value) {
    if (m_interactable == value) return;
    m_interactable = value;
    if (!value) m_pressed = false;
    UpdateVisual();
}

bool Selectable::IsInteractable() const { return m_interactable && CanvasGroup::AllowsInteraction(*this); }

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    m_pressed = true;
    UpdateVisual();
}

// Doesn't ask IsInteractable, so a press still ends when interaction was forbidden while the
// pointer was down.
void Selectable::OnPointerUp(PointerEventData&) {
    m_pressed = false;
    UpdateVisual();
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = Ref<Graphic>(GetComponent<Graphic>());
}

void Selectable::OnEnable() {
    auto& v = All();
    // Dropping its own entry first keeps one per widget; dead references go in the same pass.
    std::erase_if(v, [this](const Ref<Selectable>& s) { return !s || s.get() == this; });
    v.emplace_back(this);
    UpdateVisual();
}

void Selectable::OnDisable() {
    std::erase_if(All(), [this](const Ref<Selectable>& s) { return !s || s.get() == this; });
    m_pressed = false;
    ApplyScale(false);
    if (Graphic* g = targetGraphic.get(); g && transition == Transition::ColorTint) g->tintColor = Color::White();
}

void Selectable::ApplyScale(bool pressed) {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    Transform* t = g->transform();
    // m_scaled keeps the base from being captured twice: a second capture at 0.94 would shrink to
    // 0.8836 and lose the real scale.
    if (pressed && !m_scaled) {
        m_baseScale = t->localScale();
        t->SetLocalScale({m_baseScale.x * pressedScale, m_baseScale.y * pressedScale, m_baseScale.z});
        m_scaled = true;
    } else if (!pressed && m_scaled) {
        t->SetLocalScale(m_baseScale);
        m_scaled = false;
    }
}

void Selectable::UpdateVisual() {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    bool interactable = IsInteractable();
    switch (transition) {
        case Transition::None: break;
        case Transition::ColorTint: {
            Color c = !interactable ? colors.disabledColor : m_pressed ? colors.pressedColor : colors.normalColor;
            float m = colors.colorMultiplier;
            // Alpha is multiplied too: with multiplier 2 the default disabled alpha 0.5 becomes 1.
            g->tintColor = {std::min(1.0f, c.r * m), std::min(1.0f, c.g * m), std::min(1.0f, c.b * m), std::min(1.0f, c.a * m)};
            break;
        }
        case Transition::Scale: ApplyScale(m_pressed && interactable); break;
    }
}

void Selectable::RefreshAll() {
    std::vector<Ref<Selectable>> v = All();
    for (auto& s : v)
        if (Selectable* p = s.get(); p && p->isActiveAndEnabled()) p->UpdateVisual();
}

}  // namespace engine
