// Pointer dispatch for the UI: raycasting across canvases and the down / up / click / drag cycle.
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"

namespace engine {
namespace {

// Turns the frame's pointer events into calls on UI handlers. ProcessFrame passes them in order to
// Press, Move and Release, which share one PointerEventData and a pressed flag, so one press is
// tracked at a time. Press picks the objects that take the press and the drag, Move may turn the
// press into a drag and cancel the click, and Release sends the up, a click if still due, and the
// end of the drag. Targets come from RaycastAll, and calls go through Execute, which logs standard
// exceptions so that the remaining handlers still run.
struct DispatchState {
    std::vector<Ref<EventSystem>> systems;
    PointerEventData data;
    bool pressed = false;
};

DispatchState& D() {
    static DispatchState d;
    return d;
}

// `toWorld` is the object's local-to-world matrix, built up along the walk so each object costs
// one multiply rather than a walk to the root (the board holds thousands of cells).
bool Hits(const Graphic& g, const RectTransform& rt, const Affine2D& toWorld, Vec2 world) {
    if (!g.isActiveAndEnabled() || !g.raycastTarget) return false;
    Vec2 local = toWorld.Inverse().Apply(world);
    Rect r = rt.rect();
    if (local.x < r.xMin() || local.x > r.xMax() || local.y < r.yMin() || local.y > r.yMax()) return false;
    // The group check climbs the hierarchy, so it waits until the cheaper rectangle test has
    // passed.
    return Mask::PassesClip(g, world) && CanvasGroup::AllowsRaycasts(g);
}

// Appends hits in the reverse of drawing order: children before their parent, later siblings
// first, and the last graphic on an object first. An inactive object cuts off its whole subtree.
void Collect(GameObject* go, const Affine2D& parentToWorld, Canvas* canvas, Vec2 world, Vec2 screen, bool isRoot,
             std::vector<RaycastResult>& out) {
    if (!go->activeInHierarchy()) return;
    // The starting canvas is exempt, since its own overrideSorting flag would otherwise end the
    // walk at once.
    if (!isRoot)
        for (Canvas* c : go->GetComponents<Canvas>())
            if (c->isActiveAndEnabled() && c->overrideSorting) return;  // drawn, and hit, as its own canvas
    Affine2D toWorld = parentToWorld * go->transform()->LocalMatrix();
    for (size_t i = go->childCount(); i-- > 0;) Collect(go->child(i), toWorld, canvas, world, screen, false, out);
    RectTransform* rt = go->rectTransform();
    // An object without a RectTransform cannot be hit itself, but its children have already been
    // searched.
    if (!rt) return;
    auto graphics = go->GetComponents<Graphic>();
    for (size_t i = graphics.size(); i-- > 0;)
        if (Hits(*graphics[i], *rt, toWorld, world))
            out.push_back({Ref<GameObject>(go), Ref<Graphic>(graphics[i]), Ref<Canvas>(canvas), world, screen});
}

// Runs `call` on every active handler of type H on `go`; returns whether there was one.
template <class H, class F>
bool Execute(GameObject* go, F&& call) {
    if (!go || !go->activeInHierarchy()) return false;
    // Handlers are gathered before the first call because a call may change the object's
    // components. The Ref beside each pointer tells whether an earlier handler destroyed that
    // component.
    std::vector<std::pair<H*, Ref<Component>>> handlers;
    for (auto& c : go->components()) {
        auto* h = dynamic_cast<H*>(c.get());
        if (!h) continue;
        auto* b = dynamic_cast<Behaviour*>(c.get());
        // A component that is not a Behaviour has no enabled state to test and counts as active.
        if (b && !b->isActiveAndEnabled()) continue;
        handlers.push_back({h, Ref<Component>(c.get())});
    }
    for (auto& [h, ref] : handlers) {
        if (!ref) continue;
        try {
            call(*h);
        } catch (const std::exception& e) {
            Log::Error(std::string("exception in a pointer handler: ") + e.what());
        }
    }
    return !handlers.empty();
}

// Delivers to the nearest object, from `start` upwards, that has an active H, and returns that
// object; ancestors further up are not called.
template <class H, class F>
GameObject* ExecuteHierarchy(GameObject* start, F&& call) {
    GameObject* target = start ? EventSystem::GetEventHandler<H>(start) : nullptr;
    if (target) Execute<H>(target, call);
    return target;
}

int ThresholdPixels() {
    EventSystem* es = EventSystem::current();
    // ProcessFrame checks for a current system once, so a handler may have disabled it before a
    // later move; the fallback below uses the same formula as dragThresholdPixels.
    if (es) return es->dragThresholdPixels();
    return std::max(4, static_cast<int>(std::lround(Application::dpi() / 25.4f * 1.6f)));
}

void Press(Vec2 pos) {
    DispatchState& s = D();
    PointerEventData& d = s.data;
    // Starts from a blank record, so nothing from an earlier press or drag carries over.
    d = PointerEventData{};
    d.position = d.pressPosition = pos;
    d.eligibleForClick = true;
    d.pointerCurrentRaycast = d.pointerPressRaycast = EventSystem::Raycast(pos);
    GameObject* hit = d.pointerCurrentRaycast.gameObject.get();
    s.pressed = true;
    GameObject* pressed = ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    // With no down handler, the nearest click handler becomes the press target, so that Release
    // can still match it and click.
    if (!pressed && hit) pressed = EventSystem::GetEventHandler<IPointerClickHandler>(hit);
    d.pointerPress = Ref<GameObject>(pressed);
    d.rawPointerPress = Ref<GameObject>(hit);
    // The drag target is fixed at the press and stays the same when the pointer later leaves it.
    GameObject* drag = hit ? EventSystem::GetEventHandler<IDragHandler>(hit) : nullptr;
    d.pointerDrag = Ref<GameObject>(drag);
    if (drag) Execute<IInitializePotentialDragHandler>(drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void Move(Vec2 pos) {
    DispatchState& s = D();
    PointerEventData& d = s.data;
    d.delta = pos - d.position;
    d.position = pos;
    // Without a press only the position and delta are kept up to date; no raycast is made.
    if (!s.pressed) return;
    d.pointerCurrentRaycast = EventSystem::Raycast(pos);
    // The limit is inclusive: with a threshold of 21, a move of 20 pixels can still click and one
    // of 21 cannot.
    if (!d.dragging && d.eligibleForClick && (pos - d.pressPosition).Length() >= static_cast<float>(ThresholdPixels())) {
        // Cleared even when nothing takes the drag, so returning to the starting point does not
        // bring the click back.
        d.eligibleForClick = false;
        if (GameObject* drag = d.pointerDrag.get()) {
            Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
            // Set after the begin call, so OnBeginDrag still sees `dragging` as false.
            d.dragging = true;
            // The press turns into a drag: whatever took the down lets go.
            GameObject* press = d.pointerPress.get();
            // An object that takes both the press and the drag keeps its press and hears the up in
            // Release instead.
            if (press && press != drag) {
                Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
                d.pointerPress.reset();
                d.rawPointerPress.reset();
            }
        }
    }
    if (d.dragging && (d.delta.x != 0 || d.delta.y != 0))
        if (GameObject* drag = d.pointerDrag.get()) Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(d); });
}

void Release(Vec2 pos) {
    DispatchState& s = D();
    PointerEventData& d = s.data;
    // An up at a new position first runs as a move, so the threshold test and the last drag step
    // see the final position.
    if (pos != d.position) Move(pos);
    d.delta = {};
    d.pointerCurrentRaycast = EventSystem::Raycast(pos);
    GameObject* hit = d.pointerCurrentRaycast.gameObject.get();
    GameObject* press = d.pointerPress.get();
    if (press) Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    GameObject* upHandler = hit ? EventSystem::GetEventHandler<IPointerClickHandler>(hit) : nullptr;
    press = d.pointerPress.get();  // an up handler may have destroyed it
    // Handler objects are compared, not the graphics hit, so a press on a button's label and a
    // release on its background still click.
    if (press && press == upHandler && d.eligibleForClick)
        Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    if (d.dragging)
        if (GameObject* drag = d.pointerDrag.get()) Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    // Reset after the end call, so OnEndDrag still sees `dragging` as true.
    d.dragging = false;
    d.eligibleForClick = false;
    d.pointerPress.reset();
    d.rawPointerPress.reset();
    d.pointerDrag.reset();
    s.pressed = false;
}

}  // namespace

namespace detail {
// The type-independent half of GetEventHandler; `test` does the cast. It skips inactive components
// as Execute does, so an object found here has a handler to call.
bool HasActiveHandler(GameObject& go, bool (*test)(Component*)) {
    if (!go.activeInHierarchy()) return false;
    for (auto& c : go.components()) {
        if (!test(c.get())) continue;
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (!b || b->isActiveAndEnabled()) return true;
    }
    return false;
}
}  // namespace detail

EventSystem* EventSystem::current() {
    auto& v = D().systems;
    for (size_t i = v.size(); i-- > 0;)
        if (EventSystem* es = v[i].get(); es && es->isActiveAndEnabled()) return es;
    return nullptr;
}

void EventSystem::OnEnable() {
    Input::EnsureInstalled();
    auto& v = D().systems;
    // Removing before appending moves a re-enabled system to the end, where current() looks first.
    v.erase(std::remove_if(v.begin(), v.end(), [this](const Ref<EventSystem>& e) { return !e || e.get() == this; }), v.end());
    v.emplace_back(this);
}

void EventSystem::OnDisable() {
    auto& v = D().systems;
    v.erase(std::remove_if(v.begin(), v.end(), [this](const Ref<EventSystem>& e) { return !e || e.get() == this; }), v.end());
}

int EventSystem::dragThresholdPixels() const {
    if (pixelDragThreshold >= 0) return pixelDragThreshold;
    // At 326 dpi this is 326 / 25.4 * 1.6 = 20.5, rounded to 21 pixels; a very low dpi falls back
    // to 4.
    return std::max(4, static_cast<int>(std::lround(Application::dpi() / 25.4f * 1.6f)));
}

bool EventSystem::IsPointerOverGameObject() const { return Raycast(Input::mousePosition()).isValid(); }
const PointerEventData& EventSystem::pointerData() const { return D().data; }

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screen) {
    std::vector<RaycastResult> out;
    std::vector<Canvas*> canvases = Canvas::DrawOrder();
    for (size_t i = canvases.size(); i-- > 0;) {
        Canvas* c = canvases[i];
        // A nested canvas with its own sorting also obeys its root's switch, so turning off the
        // root silences both.
        if (!c->raycastEnabled || !c->rootCanvas()->raycastEnabled) continue;
        if (!c->isScreenSpace() && !c->eventCamera()) continue;
        Vec2 world = c->ScreenToCanvasWorld(screen);
        Transform* parent = c->transform()->parent();
        // Starts from the parent's matrix because Collect multiplies in the canvas's own local
        // matrix.
        Affine2D parentToWorld = parent ? parent->LocalToWorld() : Affine2D{};
        Collect(c->gameObject(), parentToWorld, c, world, screen, true, out);
    }
    return out;
}

RaycastResult EventSystem::Raycast(Vec2 screen) {
    auto all = RaycastAll(screen);
    return all.empty() ? RaycastResult{} : all.front();
}

void EventSystem::ProcessFrame() {
    DispatchState& s = D();
    if (!current()) {
        // Without an event system the UI hears nothing; a press in flight is dropped.
        s.pressed = false;
        // No up or end-drag call goes out for the dropped press, so handlers may not hear its end.
        s.data = PointerEventData{};
        return;
    }
    // Copy: handlers may inject more input (queued for the next frame anyway).
    std::vector<PointerEvent> events = Input::pointerEvents();
    for (const PointerEvent& e : events) {
        switch (e.phase) {
            case PointerPhase::Down: Press(e.position); break;
            case PointerPhase::Move: Move(e.position); break;
            case PointerPhase::Up: Release(e.position); break;
        }
    }
    Vec2 scroll = Input::mouseScrollDelta();
    if (scroll.x != 0 || scroll.y != 0) {
        // Scrolling uses its own record, which leaves a press or drag in progress untouched.
        PointerEventData d;
        d.position = Input::mousePosition();
        d.scrollDelta = scroll;
        d.pointerCurrentRaycast = Raycast(d.position);
        ExecuteHierarchy<IScrollHandler>(d.pointerCurrentRaycast.gameObject.get(), [&](IScrollHandler& h) { h.OnScroll(d); });
    }
}

// Forgets the pointer state only; the registered event systems stay.
void EventSystem::ResetState() {
    D().data = PointerEventData{};
    D().pressed = false;
}

}  // namespace engine
