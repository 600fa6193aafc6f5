// Placement of an object: local position, rotation about the screen axis and scale, composed up
// the hierarchy; the UI rectangle model on top of it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// 2D affine map with z carried through: (x, y) -> (a x + c y + tx, b x + d y + ty).
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine2D operator*(const Affine2D& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Affine2D Inverse() const;
    // The axis-aligned bounding box of a rectangle after this map.
    Rect BoundingBox(const Rect& r) const;
    static Affine2D TRS(Vec2 t, float degrees, Vec2 s);
};

class Transform : public Component {
public:
    Transform() = default;

    // Local placement. Rotation is in degrees about the screen (z) axis.
    virtual Vec3 localPosition() const { return m_localPosition; }
    virtual void SetLocalPosition(Vec3 p) { m_localPosition = p; }
    float localRotation() const { return m_localRotation; }
    void SetLocalRotation(float degrees) { m_localRotation = degrees; }
    Vec3 localScale() const { return m_localScale; }
    void SetLocalScale(Vec3 s) { m_localScale = s; }

    // World placement, composed through the parents.
    Vec3 position() const;
    void SetPosition(Vec3 world);
    float rotation() const;
    void SetRotation(float worldDegrees);
    Vec3 lossyScale() const;

    Affine2D LocalMatrix() const;
    Affine2D LocalToWorld() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    // Hierarchy (delegates to the game object, which owns its children).
    Transform* parent() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    size_t childCount() const;
    Transform* GetChild(size_t index) const;
    Transform* Find(const std::string& path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsChildOf(const Transform* ancestor) const;

protected:
    Vec3 m_localPosition{};
    float m_localRotation = 0;
    Vec3 m_localScale{1, 1, 1};
};

// The UI rectangle: anchors and pivot relative to the parent rectangle. Its local position follows
// from the parent's rectangle, the anchors, the pivot and the anchored position.
class RectTransform : public Transform {
public:
    RectTransform() = default;
    RectTransform* AsRectTransform() final { return this; }

    Vec2 anchorMin() const { return m_anchorMin; }
    Vec2 anchorMax() const { return m_anchorMax; }
    Vec2 pivot() const { return m_pivot; }
    Vec2 anchoredPosition() const { return m_anchoredPosition; }
    Vec2 sizeDelta() const { return m_sizeDelta; }
    void SetAnchorMin(Vec2 v) { m_anchorMin = v; }
    void SetAnchorMax(Vec2 v) { m_anchorMax = v; }
    void SetAnchors(Vec2 min, Vec2 max) { m_anchorMin = min; m_anchorMax = max; }
    void SetPivot(Vec2 v) { m_pivot = v; }
    void SetAnchoredPosition(Vec2 v) { m_anchoredPosition = v; }
    void SetSizeDelta(Vec2 v) { m_sizeDelta = v; }

    // Offsets of the lower-left and upper-right corners from their anchors.
    Vec2 offsetMin() const { return m_anchoredPosition - m_sizeDelta * m_pivot; }
    Vec2 offsetMax() const { return m_anchoredPosition + m_sizeDelta * (Vec2{1, 1} - m_pivot); }
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);

    // The rectangle in local space (origin at the pivot).
    Rect rect() const;
    Vec2 size() const { return rect().size(); }
    // The rectangle of the parent in the parent's local space; a root rectangle has no parent
    // and measures itself by its size delta alone.
    Rect ParentRect() const;

    Vec3 localPosition() const override;
    void SetLocalPosition(Vec3 p) override;
    // The four corners in world space: lower-left, upper-left, upper-right, lower-right.
    void GetWorldCorners(Vec3 out[4]) const;
    // Sets the size along one axis (0 horizontal, 1 vertical), keeping the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);

private:
    Vec2 ReferencePoint() const;
    Vec2 m_anchorMin{0.5f, 0.5f};
    Vec2 m_anchorMax{0.5f, 0.5f};
    Vec2 m_pivot{0.5f, 0.5f};
    Vec2 m_anchoredPosition{};
    Vec2 m_sizeDelta{100, 100};
};

}  // namespace engine
