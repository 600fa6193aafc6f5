// Pointer events for the UI: picks the topmost raycast target under the pointer and delivers
// down, up, click, drag and scroll to the handlers on it or its nearest ancestor.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas;
class Graphic;

struct RaycastResult {
    Ref<GameObject> gameObject;  // the object of the graphic hit
    Ref<Graphic> graphic;
    Ref<Canvas> canvas;          // the canvas whose draw list holds it
    Vec2 worldPosition;          // the pointer in that canvas's world space
    Vec2 screenPosition;
    bool isValid() const { return static_cast<bool>(gameObject); }
};

struct PointerEventData {
    Vec2 position;       // screen pixels, origin bottom-left
    Vec2 delta;          // since the previous pointer event
    Vec2 pressPosition;  // where the pointer went down
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Ref<GameObject> pointerPress;     // the object that took the down (or would take the click)
    Ref<GameObject> rawPointerPress;  // the object hit at the down
    Ref<GameObject> pointerDrag;      // the object that takes drag events
    bool eligibleForClick = false;
    bool dragging = false;
    int button = 0;
    Vec2 scrollDelta;
    bool used = false;
    void Use() { used = true; }
};

// Handler interfaces; a Behaviour implements the ones it wants. Delivery needs the behaviour to be
// active and enabled. Down, click, scroll and the potential-drag step bubble from the hit object
// to the first ancestor that handles them; up goes to whatever took the down; begin drag, drag and
// end drag go to the first ancestor of the hit that handles drag.
struct IPointerDownHandler { virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(PointerEventData&) = 0; };
struct IPointerUpHandler { virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(PointerEventData&) = 0; };
struct IPointerClickHandler { virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(PointerEventData&) = 0; };
struct IInitializePotentialDragHandler {
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData&) = 0;
};
struct IBeginDragHandler { virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(PointerEventData&) = 0; };
struct IDragHandler { virtual ~IDragHandler() = default; virtual void OnDrag(PointerEventData&) = 0; };
struct IEndDragHandler { virtual ~IEndDragHandler() = default; virtual void OnEndDrag(PointerEventData&) = 0; };
struct IScrollHandler { virtual ~IScrollHandler() = default; virtual void OnScroll(PointerEventData&) = 0; };

// One per scene (or kept across loads). The most recently enabled one is current; it processes
// the frame's pointer events at FramePhase::InputDispatch, in order, so a down and an up inside
// one frame still click. A click needs the down and the up on the same handler with the pointer
// never having moved the drag threshold away from where it went down.
class EventSystem : public Behaviour {
public:
    static EventSystem* current();

    // In screen pixels; -1 derives it from the screen's dpi (about 1.6 mm, at least 4 px).
    int pixelDragThreshold = -1;
    int dragThresholdPixels() const;

    // Whether the pointer (its last known position) is over a UI raycast target.
    bool IsPointerOverGameObject() const;
    // The state of the pointer as last processed.
    const PointerEventData& pointerData() const;

    // Every raycast target under a screen point, topmost first: canvases in reverse draw order
    // (Canvas::DrawOrder), inside a canvas later siblings and children before their parents. A
    // target counts when it is active and enabled, raycastTarget is set, the point lies in its
    // rectangle and inside every mask over it, and no canvas group over it stops raycasts.
    // Canvases with raycastEnabled off are skipped.
    static std::vector<RaycastResult> RaycastAll(Vec2 screen);
    static RaycastResult Raycast(Vec2 screen);  // the topmost, or an invalid result

    // The handler object a given event would reach from `hit` (the bubbling lookup).
    template <class Handler>
    static GameObject* GetEventHandler(GameObject* hit);

    // Frame loop side.
    static void ProcessFrame();
    static void ResetState();

    void OnEnable() override;
    void OnDisable() override;
};

namespace detail {
bool HasActiveHandler(GameObject& go, bool (*test)(Component*));
}

template <class Handler>
GameObject* EventSystem::GetEventHandler(GameObject* hit) {
    for (GameObject* g = hit; g; g = g->parent())
        if (detail::HasActiveHandler(*g, [](Component* c) { return dynamic_cast<Handler*>(c) != nullptr; }))
            return g;
    return nullptr;
}

}  // namespace engine
