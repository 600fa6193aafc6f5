// Scroll view dragging, inertia and elastic edges.
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/loop/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Scrolls by moving the content's anchoredPosition, from pointer events and from LateUpdate. View
// and content are compared as boxes in the view's local space, and CalculateOffset turns a
// proposed move into the correction that closes a gap at an edge. A drag records its start in
// OnBeginDrag, and OnDrag works from that; LateUpdate samples the velocity meanwhile, then glides
// or springs once the drag ends. The m_prev values serve both the velocity and change detection,
// so they are updated last.
RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.get()) return v;
    return gameObject()->rectTransform();
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
    RectTransform* v = viewRect();
    if (!v) return {};
    Rect r = v->rect();
    return {r.min(), r.max()};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
    RectTransform* c = content.get();
    RectTransform* v = viewRect();
    if (!c || !v) return {};
    Affine2D m = v->LocalToWorld().Inverse() * c->LocalToWorld();
    Rect r = c->rect();
    // All four corners are needed, since rotation or a negative scale can make any of them the
    // extreme one.
    Vec2 pts[4] = {m.Apply(r.min()), m.Apply({r.xMin(), r.yMax()}), m.Apply(r.max()), m.Apply({r.xMax(), r.yMin()})};
    Bounds b{pts[0], pts[0]};
    for (Vec2 p : pts) {
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    // Content smaller than the view sits at the side its pivot names.
    Bounds view = ViewBounds();
    Vec2 size = b.size(), center = (b.min + b.max) * 0.5f;
    Vec2 excess = view.size() - size;
    Vec2 pivot = c->pivot();
    // Grows the box to the view's size so that small content counts as filling it. In a view of
    // 0..100, content at 0..60 with pivot 0 has centre 30 and excess 40; the centre moves to 50
    // and the box becomes 0..100, which needs no correction.
    if (excess.x > 0) {
        center.x -= excess.x * (pivot.x - 0.5f);
        size.x = view.size().x;
    }
    if (excess.y > 0) {
        center.y -= excess.y * (pivot.y - 0.5f);
        size.y = view.size().y;
    }
    return {center - size * 0.5f, center + size * 0.5f};
}

// Returns what to add to the move so that no gap shows. With the view at 0..100 and content at
// 0..300, a delta of 20 puts the left edge at 20, so offset.x is -20. Differences up to 0.001 are
// ignored as rounding.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset{};
    if (movementType == MovementType::Unrestricted) return offset;
    Bounds view = ViewBounds(), cb = ContentBounds();
    Vec2 min = cb.min + delta, max = cb.max + delta;
    if (horizontal) {
        float maxOffset = view.max.x - max.x, minOffset = view.min.x - min.x;
        if (minOffset < -0.001f) offset.x = minOffset;
        else if (maxOffset > 0.001f) offset.x = maxOffset;
    }
    if (vertical) {
        float maxOffset = view.max.y - max.y, minOffset = view.min.y - min.y;
        if (maxOffset > 0.001f) offset.y = maxOffset;
        else if (minOffset < -0.001f) offset.y = minOffset;
    }
    return offset;
}

float ScrollRect::RubberDelta(float over, float viewSize) {
    if (viewSize <= 0) return 0;
    float sign = over < 0 ? -1.0f : 1.0f;
    // Resistance grows with distance and the result stays below viewSize: 100 past the edge of a
    // 400 view gives about 48.
    return (1 - 1 / (std::abs(over) * 0.55f / viewSize + 1)) * viewSize * sign;
}

float ScrollRect::SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    if (dt <= 0) return current;
    // Keeps omega finite when the smoothing time is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    float exp = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    target = current - change;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // True when the step reached or passed the target; the value then lands on it and the velocity
    // becomes 0.
    if ((originalTo - current > 0) == (output > originalTo)) {
        output = originalTo;
        velocity = (output - originalTo) / dt;
    }
    return output;
}

void ScrollRect::SetContentAnchoredPosition(Vec2 position) {
    RectTransform* c = content.get();
    if (!c) return;
    Vec2 cur = c->anchoredPosition();
    // A locked axis keeps its current value, so callers can compute both axes freely.
    if (!horizontal) position.x = cur.x;
    if (!vertical) position.y = cur.y;
    if (position != cur) c->SetAnchoredPosition(position);
}

bool ScrollRect::LocalCursor(Vec2 screen, Vec2& out) const {
    RectTransform* v = viewRect();
    if (!v) return false;
    Vec2 world = screen;
    // The nearest enabled canvas, this object's own included, does the conversion. Without one the
    // screen point is used as a world point.
    for (GameObject* g = gameObject(); g; g = g->parent())
        if (auto* cv = g->GetComponent<Canvas>(); cv && cv->isActiveAndEnabled()) {
            world = cv->ScreenToCanvasWorld(screen);
            break;
        }
    out = v->LocalToWorld().Inverse().Apply(world);
    return true;
}

// Drops any remaining glide so that it does not mix into the new drag.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { m_velocity = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content) return;
    // From where the press began, so the content keeps up with the finger exactly.
    if (!LocalCursor(e.pressPosition, m_pointerStartLocal)) return;
    m_contentStartPosition = content->anchoredPosition();
    m_dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!m_dragging || !isActiveAndEnabled() || !content) return;
    Vec2 local;
    if (!LocalCursor(e.position, local)) return;
    // Measured from the start of the drag, not from the last event, so edge corrections do not add
    // up over time.
    Vec2 position = m_contentStartPosition + (local - m_pointerStartLocal);
    // CalculateOffset measures the content where it is now, so it gets the move from there.
    Vec2 offset = CalculateOffset(position - content->anchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        Vec2 view = ViewBounds().size();
        // The position is already back at the edge, and this lets it out again by the damped
        // amount. Pulled 100 past the left edge of a 400 view, the offset is -100 and the content
        // ends about 48 past it.
        if (offset.x != 0) position.x -= RubberDelta(offset.x, view.x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, view.y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) { m_dragging = false; }

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content) return;
    Vec2 delta = e.scrollDelta;
    delta.y *= -1;  // wheel away from the user moves the content down the list
    // A view that scrolls on one axis also accepts the wheel's other axis when that one is
    // stronger.
    if (vertical && !horizontal && std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
    if (horizontal && !vertical && std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
    Vec2 position = content->anchoredPosition() + delta * scrollSensitivity;
    // Elastic content may overshoot here; LateUpdate springs it back.
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - content->anchoredPosition());
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnDisable() {
    // Without this, a drag cut short by disabling would still count as active after enabling
    // again.
    m_dragging = false;
    m_velocity = {};
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    float dt = Time::unscaledDeltaTime();
    Vec2 offset = CalculateOffset({});
    if (!m_dragging && dt > 0 && (offset != Vec2{} || m_velocity != Vec2{})) {
        Vec2 position = c->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            float& pos = axis == 0 ? position.x : position.y;
            float& vel = axis == 0 ? m_velocity.x : m_velocity.y;
            float off = axis == 0 ? offset.x : offset.y;
            if (movementType == MovementType::Elastic && off != 0) {
                float speed = vel;
                // The current velocity feeds the spring, so a flick past the edge slows down
                // before it returns.
                pos = SmoothDamp(pos, pos + off, speed, elasticity, dt);
                if (std::abs(speed) < 1) speed = 0;
                vel = speed;
            } else if (inertia) {
                // Raising to the power dt makes the decay independent of frame rate: at 0.135, a
                // speed of 1000 falls to about 367 after half a second.
                vel *= std::pow(decelerationRate, dt);
                if (std::abs(vel) < 1) vel = 0;
                pos += vel * dt;
            } else {
                vel = 0;
            }
        }
        if (movementType == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition());
        SetContentAnchoredPosition(position);
    }
    if (m_dragging && inertia && dt > 0) {
        // Must run before m_prevPosition is updated below, or the difference would be zero.
        Vec2 newVelocity = (c->anchoredPosition() - m_prevPosition) / dt;
        // Blending evens out jumpy frames: a dt of 0.016 takes in 16% of the new velocity, and
        // from 0.1 up it replaces the old one.
        m_velocity = Vec2::Lerp(m_velocity, newVelocity, std::min(1.0f, dt * 10));
    }
    Bounds view = ViewBounds(), cb = ContentBounds();
    if (!m_hasPrev || view != m_prevViewBounds || cb != m_prevContentBounds || c->anchoredPosition() != m_prevPosition) {
        // The first pass only records the state and raises no event.
        if (m_hasPrev) onValueChanged.Invoke(normalizedPosition());
        m_prevViewBounds = view;
        m_prevContentBounds = cb;
        m_prevPosition = c->anchoredPosition();
        m_hasPrev = true;
    }
}

Vec2 ScrollRect::normalizedPosition() const {
    Bounds view = ViewBounds(), cb = ContentBounds();
    Vec2 out;
    for (int axis = 0; axis < 2; ++axis) {
        float vmin = axis == 0 ? view.min.x : view.min.y, cmin = axis == 0 ? cb.min.x : cb.min.y;
        float hidden = (axis == 0 ? cb.size().x - view.size().x : cb.size().y - view.size().y);
        // With the view at 0..100 and content at -50..250, 200 is hidden and the result is 50 /
        // 200 = 0.25. If nothing is hidden the answer is 0 or 1, which avoids dividing by almost
        // zero.
        float v = std::abs(hidden) < 0.001f ? (vmin > cmin ? 1.0f : 0.0f) : (vmin - cmin) / hidden;
        (axis == 0 ? out.x : out.y) = v;
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(Vec2 value) {
    SetNormalizedPosition(value.x, 0);
    SetNormalizedPosition(value.y, 1);
}

// Inverts normalizedPosition: 0.25 with 200 hidden puts the content's minimum 50 below the view's.
// Values outside 0..1 are not limited, and a locked axis moves too, because
// SetContentAnchoredPosition is bypassed.
void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* c = content.get();
    if (!c) return;
    Bounds view = ViewBounds(), cb = ContentBounds();
    float hidden = axis == 0 ? cb.size().x - view.size().x : cb.size().y - view.size().y;
    float vmin = axis == 0 ? view.min.x : view.min.y, cmin = axis == 0 ? cb.min.x : cb.min.y;
    float targetMin = vmin - value * hidden;
    float delta = targetMin - cmin;
    if (std::abs(delta) < 0.01f) return;
    Vec2 ap = c->anchoredPosition();
    (axis == 0 ? ap.x : ap.y) += delta;
    c->SetAnchoredPosition(ap);
    // Stops both axes, so a glide does not undo the jump.
    m_velocity = {};
}

}  // namespace engine
