// Toggles and toggle groups.
#include "engine/ui/Toggle.h"

#include <algorithm>

namespace engine {

// Switches toggles and keeps a group to one on at a time. Both setters and clicks end in Set,
// which may refuse a switch-off on the group's behalf, updates the check mark, has the group turn
// the others off through their own Set, and then notifies. The group holds references that toggles
// add and remove through SetGroup and OnDestroy.
void Toggle::SetIsOn(bool value) { Set(value, true); }
void Toggle::SetIsOnWithoutNotify(bool value) { Set(value, false); }

void Toggle::Set(bool value, bool notify) {
    if (value == m_isOn) return;
    ToggleGroup* g = m_group.get();
    if (!value && g && g->isActiveAndEnabled() && !g->allowSwitchOff) {
        bool otherOn = false;
        for (Toggle* t : g->ActiveToggles())
            if (t != this) otherOn = true;
        if (!otherOn) return;  // the group keeps one on
    }
    // Set before the group is told, so listeners of the toggles being turned off already see this
    // one on. Their notifications come before this one's.
    m_isOn = value;
    UpdateCheck();
    if (value && g && g->isActiveAndEnabled()) g->NotifyToggleOn(this, notify);
    if (notify) onValueChanged.Invoke(m_isOn);
}

void Toggle::UpdateCheck() {
    if (Graphic* c = graphic.get()) c->rendererAlpha = m_isOn ? 1.0f : 0.0f;
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = m_group.get()) old->Unregister(this);
    m_group = Ref<ToggleGroup>(group);
    if (group) {
        group->Register(this);
        // A toggle that joins while on wins: the members already on go off, with notification.
        if (m_isOn) group->NotifyToggleOn(this, true);
    }
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!m_isOn);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    UpdateCheck();
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = m_group.get()) g->Unregister(this);
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

// Being on is the only test here; whether the toggle is enabled plays no part.
std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto& r : m_toggles)
        if (Toggle* t = r.get(); t && t->isOn()) out.push_back(t);
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    bool old = allowSwitchOff;
    allowSwitchOff = true;
    // Walks a copy, because listeners run by Set may change the group's membership.
    std::vector<Ref<Toggle>> toggles = m_toggles;
    for (auto& r : toggles)
        if (Toggle* t = r.get()) t->Set(false, sendCallback);
    allowSwitchOff = old;
}

void ToggleGroup::Register(Toggle* t) {
    std::erase_if(m_toggles, [](const Ref<Toggle>& r) { return !r; });
    if (std::find(m_toggles.begin(), m_toggles.end(), Ref<Toggle>(t)) == m_toggles.end()) m_toggles.emplace_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
    std::erase_if(m_toggles, [t](const Ref<Toggle>& r) { return !r || r.get() == t; });
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool sendCallback) {
    std::vector<Ref<Toggle>> toggles = m_toggles;
    bool old = allowSwitchOff;
    // Restored after the loop.
    allowSwitchOff = true;  // turning the others off must not be refused
    for (auto& r : toggles)
        if (Toggle* t = r.get(); t && t != on) t->Set(false, sendCallback);
    allowSwitchOff = old;
}

}  // namespace engine
