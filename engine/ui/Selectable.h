// The base of widgets the player presses: interactable state and the pressed / disabled look.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine {

struct ColorBlock {
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
};

// The look follows the state: normal, pressed (pointer down on it), disabled (not interactable,
// or a canvas group above is not). ColorTint writes the target graphic's tintColor; Scale scales
// the target graphic's transform by pressedScale while pressed and puts the scale back after.
class Selectable : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
public:
    enum class Transition { None, ColorTint, Scale };

    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    float pressedScale = 0.94f;
    Ref<Graphic> targetGraphic;  // taken from the same object at creation when not set

    bool interactable() const { return m_interactable; }
    void SetInteractable(bool value);
    // Interactable itself and under no canvas group that forbids interaction.
    bool IsInteractable() const;
    bool isPressed() const { return m_pressed; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Re-applies the look of every selectable (the canvas update runs it, so that canvas group
    // changes show).
    static void RefreshAll();
    void UpdateVisual();

private:
    void ApplyScale(bool pressed);
    bool m_interactable = true;
    bool m_pressed = false;
    bool m_scaled = false;
    Vec3 m_baseScale{1, 1, 1};
};

}  // namespace engine
