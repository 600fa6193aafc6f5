// The base of everything drawn on a canvas: a colour on a rectangle that can take the pointer.
#pragma once

#include <cstdint>

#include "engine/ui/UiDrawKind.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas;
class Camera;

// What the renderer draws for a Graphic: its RectTransform's rect() in local space, mapped by
// transform()->LocalToWorld() into its canvas's world space (see Canvas.h), in the colour
// EffectiveColor(), clipped by Mask::ClipRect. Nothing is drawn when the behaviour is not
// isActiveAndEnabled or when the effective alpha is 0.
class Graphic : public Behaviour {
public:
    Graphic() { SetDrawKind(static_cast<uint8_t>(UiDrawKind::Graphic)); }
    Color color = Color::White();
    // Takes pointer hits; a hit on it hides what lies beneath from the event system.
    bool raycastTarget = true;
    // Set by selectable transitions (pressed, disabled tints); multiplied into the colour.
    Color tintColor = Color::White();
    // Set by toggles for their check mark and by fades that should not touch `color`.
    float rendererAlpha = 1;

    RectTransform* rectTransform() const { return gameObject()->rectTransform(); }
    // The nearest enabled canvas on this object or above it.
    Canvas* canvas() const;
    // color x tintColor, with alpha also x rendererAlpha x the canvas groups' alpha.
    Color EffectiveColor() const;

    // Bumped whenever something the renderer may cache changes. Field writes do not bump it;
    // renderers compare the values they cache, so this is a hint, not a contract.
    uint64_t dirtyVersion() const { return m_dirty; }
    void SetAllDirty() { ++m_dirty; }
    void SetVerticesDirty() { ++m_dirty; }
    void SetMaterialDirty() { ++m_dirty; }

    // Whether a point in the canvas's world space falls inside this graphic's rectangle (edges
    // included), the test the event system makes.
    bool ContainsWorldPoint(Vec2 world) const;

    // Layout sizes a graphic asks for by itself (text measure, sprite size); -1 for none.
    virtual float preferredWidth() const { return -1; }
    virtual float preferredHeight() const { return -1; }

    void OnEnable() override { SetAllDirty(); }

private:
    uint64_t m_dirty = 1;
};

}  // namespace engine
