// A scroll view: drags its content inside a viewport, with inertia and an elastic edge.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIEvent.h"

namespace engine {

// The content is moved through its anchoredPosition, in the viewport's local units. Bounds are the
// content rectangle and the viewport rectangle in viewport space; when the content is smaller than
// the viewport it is held at its pivot's side (normalized position 0 or 1 by pivot).
// normalizedPosition: (0, 0) shows the content's lower-left corner, (1, 1) its upper-right; a
// vertical list therefore starts at verticalNormalizedPosition 1 (top).
class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // none: this object's rectangle
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;         // seconds to spring back
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    float scrollSensitivity = 20;     // content units per wheel step
    UIEvent<Vec2> onValueChanged;     // the normalized position, whenever the content moved

    Vec2 velocity() const { return m_velocity; }
    void SetVelocity(Vec2 v) { m_velocity = v; }
    void StopMovement() { m_velocity = {}; }
    bool isDragging() const { return m_dragging; }

    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 value);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }

    RectTransform* viewRect() const;

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;
    void LateUpdate() override;
    void OnDisable() override;

    // Smooth spring towards a target (the classic critically damped form).
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);

private:
    struct Bounds {
        Vec2 min, max;
        Vec2 size() const { return max - min; }
        bool operator==(const Bounds&) const = default;
    };
    void SetNormalizedPosition(float value, int axis);
    bool LocalCursor(Vec2 screen, Vec2& out) const;
    Bounds ViewBounds() const;
    Bounds ContentBounds() const;
    Vec2 CalculateOffset(Vec2 delta) const;
    void SetContentAnchoredPosition(Vec2 position);
    static float RubberDelta(float overStretching, float viewSize);

    Vec2 m_velocity{};
    bool m_dragging = false;
    Vec2 m_pointerStartLocal{};
    Vec2 m_contentStartPosition{};
    Vec2 m_prevPosition{};
    Bounds m_prevContentBounds{}, m_prevViewBounds{};
    bool m_hasPrev = false;
};

}  // namespace engine
