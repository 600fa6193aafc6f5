// Transform composition and the rectangle model.
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

// Placement is computed on demand: each world query walks the parent links upward and combines
// local values, and nothing is cached, so a change to an ancestor shows in the next query. Setters
// take the opposite route, bringing a world value into the parent's space before storing it.
// RectTransform joins the same path by overriding the local position, which it derives from the
// parent's rectangle, so the composition code serves both kinds. Hierarchy calls are passed to the
// game object.
Affine2D Affine2D::TRS(Vec2 t, float degrees, Vec2 s) {
    float r = degrees * kDeg2Rad;
    float cs = std::cos(r), sn = std::sin(r);
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
}

Affine2D Affine2D::Inverse() const {
    float det = a * d - b * c;
    // A zero determinant means an axis has been scaled to nothing; undoing the translation alone
    // avoids the division by zero.
    if (det == 0) return {1, 0, 0, 1, -tx, -ty};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    // The negated translation goes through the inverse linear part. With scale 2 and tx 10, ia is
    // 0.5 and the new tx is -5, so 14 maps back to 2.
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

Rect Affine2D::BoundingBox(const Rect& r) const {
    // Under rotation any corner can become the extreme one, so all four are mapped before taking
    // the minimum and maximum.
    Vec2 c[4] = {Apply(r.min()), Apply({r.xMax(), r.yMin()}), Apply(r.max()), Apply({r.xMin(), r.yMax()})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Transform* Component::transform() const { return m_gameObject ? m_gameObject->transform() : nullptr; }
// Unlike transform(), this and the two tag calls need an attached object.
const std::string& Component::name() const { return m_gameObject->name(); }
const std::string& Component::tag() const { return m_gameObject->tag(); }
bool Component::CompareTag(const std::string& t) const { return m_gameObject->CompareTag(t); }

Affine2D Transform::LocalMatrix() const {
    Vec3 p = localPosition();
    return Affine2D::TRS(p.xy(), m_localRotation, m_localScale.xy());
}

Affine2D Transform::LocalToWorld() const {
    Affine2D m = LocalMatrix();
    // Ancestors multiply on the left, so a point passes through the child's matrix first and the
    // root's last.
    for (Transform* p = parent(); p; p = p->parent()) m = p->LocalMatrix() * m;
    return m;
}

Vec3 Transform::position() const {
    Vec3 lp = localPosition();
    Transform* p = parent();
    if (!p) return lp;
    Vec2 xy = p->LocalToWorld().Apply(lp.xy());
    Vec3 pp = p->position();
    // Depth bypasses the 2D matrix: parent z 5, z scale 2 and local z 3 give 11.
    return {xy.x, xy.y, pp.z + lp.z * p->lossyScale().z};
}

void Transform::SetPosition(Vec3 world) {
    Transform* p = parent();
    if (!p) {
        SetLocalPosition(world);
        return;
    }
    Vec2 xy = p->LocalToWorld().Inverse().Apply(world.xy());
    float sz = p->lossyScale().z;
    // Solves position() for the local z: (11 - 5) / 2 = 3. A zero scale cannot be divided out, so
    // the world z is stored as it is.
    SetLocalPosition({xy.x, xy.y, sz != 0 ? (world.z - p->position().z) / sz : world.z});
}

// Angles are summed without wrapping, so 350 under a parent at 20 reads 370.
float Transform::rotation() const {
    float r = m_localRotation;
    for (Transform* p = parent(); p; p = p->parent()) r += p->m_localRotation;
    return r;
}

void Transform::SetRotation(float worldDegrees) {
    Transform* p = parent();
    m_localRotation = worldDegrees - (p ? p->rotation() : 0);
}

Vec3 Transform::lossyScale() const {
    Vec3 s = m_localScale;
    for (Transform* p = parent(); p; p = p->parent()) s = s * p->m_localScale;
    return s;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec2 xy = LocalToWorld().Apply(local.xy());
    return {xy.x, xy.y, position().z + local.z};
}

// Mirrors TransformPoint, where z is a plain offset from position() with no scale applied.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Vec2 xy = LocalToWorld().Inverse().Apply(world.xy());
    return {xy.x, xy.y, world.z - position().z};
}

Transform* Transform::parent() const {
    GameObject* p = gameObject()->parent();
    return p ? p->transform() : nullptr;
}
void Transform::SetParent(Transform* p, bool stays) { gameObject()->SetParent(p ? p->gameObject() : nullptr, stays); }
size_t Transform::childCount() const { return gameObject()->childCount(); }
Transform* Transform::GetChild(size_t i) const {
    GameObject* c = gameObject()->child(i);
    return c ? c->transform() : nullptr;
}
Transform* Transform::Find(const std::string& path) const {
    GameObject* g = gameObject()->Find(path);
    return g ? g->transform() : nullptr;
}
int Transform::GetSiblingIndex() const { return gameObject()->siblingIndex(); }
void Transform::SetSiblingIndex(int i) { gameObject()->SetSiblingIndex(i); }
void Transform::SetAsLastSibling() { gameObject()->SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { gameObject()->SetSiblingIndex(0); }
// The walk starts at this transform, so it counts as its own child; a null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == ancestor) return true;
    return false;
}

// --- RectTransform ---

void RectTransform::SetOffsetMin(Vec2 v) {
    // Moves the lower-left corner and leaves offsetMax alone. With pivot 0.5, size 100 and
    // position 0, setting -30 gives change 20, size 80 and position 10, so the upper corner stays
    // at 50.
    Vec2 change = v - offsetMin();
    m_sizeDelta -= change;
    m_anchoredPosition += change * (Vec2{1, 1} - m_pivot);
}

void RectTransform::SetOffsetMax(Vec2 v) {
    Vec2 change = v - offsetMax();
    m_sizeDelta += change;
    m_anchoredPosition += change * m_pivot;
}

// A parent that is a plain Transform also yields the empty rectangle, so anchors then add nothing.
Rect RectTransform::ParentRect() const {
    Transform* p = parent();
    if (RectTransform* pr = p ? p->AsRectTransform() : nullptr) return pr->rect();
    return {};
}

Rect RectTransform::rect() const {
    Rect pr = ParentRect();
    // Parent width 800, anchors 0.25 to 0.75 and size delta -20 give 400 - 20 = 380.
    Vec2 size = (m_anchorMax - m_anchorMin) * pr.size() + m_sizeDelta;
    return {-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
}

Vec2 RectTransform::ReferencePoint() const {
    Rect pr = ParentRect();
    Vec2 aMin = pr.min() + pr.size() * m_anchorMin;
    Vec2 aMax = pr.min() + pr.size() * m_anchorMax;
    // The pivot picks the point between the anchors: from -200 to 200, pivot 0 gives -200 and
    // pivot 0.5 gives 0.
    return Vec2::Lerp(aMin, aMax, 0) + (aMax - aMin) * m_pivot;
}

Vec3 RectTransform::localPosition() const {
    Vec2 p = ReferencePoint() + m_anchoredPosition;
    return {p.x, p.y, m_localPosition.z};
}

// Inverse of localPosition(). Only z is kept in m_localPosition; x and y live in the anchored
// position.
void RectTransform::SetLocalPosition(Vec3 p) {
    m_anchoredPosition = p.xy() - ReferencePoint();
    m_localPosition.z = p.z;
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
    Rect r = rect();
    Affine2D m = LocalToWorld();
    float z = position().z;
    Vec2 c[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    for (int i = 0; i < 4; ++i) {
        Vec2 w = m.Apply(c[i]);
        out[i] = {w.x, w.y, z};
    }
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    Rect pr = ParentRect();
    // Solves the size formula of rect(): 300 wide in a parent of 800 with anchor span 0.5 needs a
    // delta of -100.
    if (axis == 0) m_sizeDelta.x = size - pr.width * (m_anchorMax.x - m_anchorMin.x);
    else m_sizeDelta.y = size - pr.height * (m_anchorMax.y - m_anchorMin.y);
}

}  // namespace engine
