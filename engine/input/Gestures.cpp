// The gesture recogniser over the frame's pointer events.
#include "engine/input/Gestures.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <unordered_set>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/Physics2D.h"
#include "engine/loop/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"

namespace engine {
namespace {

// Turns the frame's pointer events into gesture events for subscribers. ProcessFrame feeds downs,
// moves and ups in order to handlers that update the single touch held in the shared state, and
// Emit then calls the subscribers synchronously. Moves during a drag are only noted and flushed as
// one Drag at the end of the frame or before the release. Listeners use the same subscription list
// as plain handlers, but under negative ids, which a reset keeps.
struct Subscription {
    int id;
    bool filtered;
    // Read only when filtered is set; otherwise it is a placeholder.
    GestureType type;
    Gestures::Handler fn;
};

struct Touch {
    bool active = false;
    bool dragging = false;
    // The pointer has moved during a drag and no Drag has reported it yet.
    bool pendingMove = false;
    // lastEmitted is the base for the next event's delta; anchor is the trailing point that recent
    // swipes are measured from.
    Vec2 start, current, lastEmitted, anchor;
    double startTime = 0;
    Ref<GameObject> picked;
    std::string tag;
    bool pickedUI = false;
};

struct GestureState {
    std::vector<Subscription> subs;
    // Ids still subscribed. Emit walks a copy of subs, so this set tells it which entries have
    // been dropped meanwhile.
    std::unordered_set<int> live;
    int nextId = 0;
    float thresholdMm = 2.0f;
    Touch touch;
};

GestureState& G() {
    static GestureState g;
    return g;
}

// Each side is at least 1, so Fraction never divides by zero.
Vec2 ScreenSize() {
    return {static_cast<float>(std::max(1, Application::screenWidth())),
            static_cast<float>(std::max(1, Application::screenHeight()))};
}

Vec2 Fraction(Vec2 px) {
    Vec2 s = ScreenSize();
    return {px.x / s.x, px.y / s.y};
}

void Emit(GestureType type, SwipeDirection swipe) {
    GestureState& g = G();
    Touch& t = g.touch;
    GestureEvent e;
    e.type = type;
    e.pickedObject = t.picked;
    e.pickedTag = t.tag;
    e.pickedUI = t.pickedUI;
    e.screenPosition = t.current;
    e.position = Fraction(t.current);
    e.startPosition = Fraction(t.start);
    e.delta = Fraction(t.current) - Fraction(t.lastEmitted);
    e.swipe = swipe;
    e.duration = static_cast<float>(Time::unscaledTimeAsDouble() - t.startTime);
    // Updated before the handlers run, so the Drag that directly follows a DragStart carries a
    // zero delta.
    t.lastEmitted = t.current;
    std::vector<Subscription> subs = g.subs;  // handlers may subscribe and unsubscribe
    for (auto& s : subs) {
        if (!G().live.count(s.id)) continue;  // dropped by an earlier handler of this event
        if (s.filtered && s.type != type) continue;
        // A std::exception from one handler is logged and the remaining handlers still get the
        // event.
        try {
            s.fn(e);
        } catch (const std::exception& ex) {
            Log::Error(std::string("exception in a gesture handler: ") + ex.what());
        }
    }
}

SwipeDirection RecentSwipe() {
    Touch& t = G().touch;
    return Gestures::ClassifySwipe(t.current - t.anchor, Gestures::dragThresholdPixels());
}

void Track(Vec2 pos) {
    Touch& t = G().touch;
    t.current = pos;
    // The anchor trails the pointer by at most the window, so the classification follows turns.
    Vec2 v = pos - t.anchor;
    float len = v.Length(), window = Gestures::swipeWindowPixels();
    // Pulls the anchor along the line to the pointer until it is exactly one window away: anchor
    // 0, pointer 40 and window 30 move it to 10.
    if (len > window && len > 0) t.anchor = pos - v * (window / len);
}

void OnDown(Vec2 pos) {
    Touch& t = G().touch;
    t = Touch{};
    t.active = true;
    t.start = t.current = t.lastEmitted = t.anchor = pos;
    t.startTime = Time::unscaledTimeAsDouble();
    bool ui = false;
    GameObject* picked = Gestures::Pick(pos, &ui);
    t.picked = Ref<GameObject>(picked);
    // Copied as text, so later events keep the tag from the touch start even if the object
    // changes.
    t.tag = picked ? picked->tag() : std::string();
    t.pickedUI = ui;
    Emit(GestureType::TouchStart, SwipeDirection::None);
}

void OnMove(Vec2 pos) {
    Touch& t = G().touch;
    // Moves with no button or finger down are ignored.
    if (!t.active) return;
    Track(pos);
    if (!t.dragging) {
        if ((pos - t.start).Length() >= Gestures::dragThresholdPixels()) {
            t.dragging = true;
            // The first swipe is measured from the touch start again; Track then trims it to the
            // window.
            t.anchor = t.start;
            Track(pos);
            Emit(GestureType::DragStart, Gestures::ClassifySwipe(pos - t.start, Gestures::dragThresholdPixels()));
            Emit(GestureType::Drag, RecentSwipe());
            t.pendingMove = false;
        }
    } else if (pos != t.lastEmitted) {
        // Emission waits for FlushDrag, so several moves in one frame make one Drag.
        t.pendingMove = true;
    }
}

void FlushDrag() {
    Touch& t = G().touch;
    if (t.active && t.dragging && t.pendingMove) {
        t.pendingMove = false;
        Emit(GestureType::Drag, RecentSwipe());
    }
}

void OnUp(Vec2 pos) {
    Touch& t = G().touch;
    if (!t.active) return;
    // A release at a new position counts as a move first, so a fast flick can still give DragStart
    // and Drag before DragEnd and TouchUp.
    if (pos != t.current) OnMove(pos);
    FlushDrag();
    if (t.dragging) Emit(GestureType::DragEnd, RecentSwipe());
    Emit(GestureType::TouchUp, t.dragging ? RecentSwipe() : SwipeDirection::None);
    // Cleared after the last event, so isTouching() is still true inside TouchUp handlers.
    t = Touch{};
}

}  // namespace

int Gestures::Subscribe(Handler handler) {
    Input::EnsureInstalled();
    GestureState& g = G();
    int id = ++g.nextId;
    g.subs.push_back({id, false, GestureType::TouchStart, std::move(handler)});
    g.live.insert(id);
    return id;
}

int Gestures::Subscribe(GestureType type, Handler handler) {
    int id = Subscribe(std::move(handler));
    // Relies on the call above having just appended the new entry at the back.
    G().subs.back().filtered = true;
    G().subs.back().type = type;
    return id;
}

void Gestures::Unsubscribe(int id) {
    GestureState& g = G();
    // Removing the id here also stops a call still due in an Emit that is under way. An unknown id
    // changes nothing.
    g.live.erase(id);
    std::erase_if(g.subs, [id](const Subscription& s) { return s.id == id; });
}

float Gestures::dragThresholdMillimetres() { return G().thresholdMm; }
void Gestures::SetDragThresholdMillimetres(float mm) { G().thresholdMm = std::max(0.0f, mm); }
float Gestures::dragThresholdPixels() {
    float dpi = Application::dpi() > 0 ? Application::dpi() : 96.0f;
    // At 96 dpi, 2 mm is 2 * 96 / 25.4, about 7.6 pixels.
    return G().thresholdMm * dpi / 25.4f;
}
// The floor of one pixel keeps the window positive when the threshold is 0.
float Gestures::swipeWindowPixels() { return std::max(1.0f, 3 * dragThresholdPixels()); }

SwipeDirection Gestures::ClassifySwipe(Vec2 v, float minLength) {
    float len = v.Length();
    // A zero vector has no direction, so it is None even when minLength is 0.
    if (len <= 0 || len < minLength) return SwipeDirection::None;
    float deg = std::atan2(v.y, v.x) * kRad2Deg;  // (-180, 180]
    if (deg < 0) deg += 360;                       // [0, 360)
    // Half a sector is added so that sectors centre on their directions, and the modulo wraps the
    // top: 350 gives 372.5 / 45, floor 8, sector 0, Right.
    int sector = static_cast<int>(std::floor((deg + 22.5f) / 45.0f)) % 8;
    // Counter-clockwise from Right, which is not the enum's order; sector indexes this table
    // directly.
    static constexpr SwipeDirection kSectors[8] = {
        SwipeDirection::Right, SwipeDirection::UpRight, SwipeDirection::Up, SwipeDirection::UpLeft,
        SwipeDirection::Left, SwipeDirection::DownLeft, SwipeDirection::Down, SwipeDirection::DownRight,
    };
    return kSectors[sector];
}

const char* Gestures::ToString(SwipeDirection d) {
    switch (d) {
        case SwipeDirection::None: return "None";
        case SwipeDirection::Left: return "Left";
        case SwipeDirection::Right: return "Right";
        case SwipeDirection::Up: return "Up";
        case SwipeDirection::Down: return "Down";
        case SwipeDirection::UpLeft: return "UpLeft";
        case SwipeDirection::UpRight: return "UpRight";
        case SwipeDirection::DownLeft: return "DownLeft";
        case SwipeDirection::DownRight: return "DownRight";
    }
    return "None";
}

GameObject* Gestures::Pick(Vec2 screen, bool* fromUI) {
    // Cleared first, so a collider hit or a miss reports false.
    if (fromUI) *fromUI = false;
    RaycastResult hit = EventSystem::Raycast(screen);
    if (GameObject* go = hit.gameObject.get()) {
        if (fromUI) *fromUI = true;
        return go;
    }
    if (Camera* cam = Camera::main()) {
        Vec2 world = cam->ScreenToWorldPoint(Vec3(screen.x, screen.y, 0)).xy();
        if (Collider2D* c = Physics2D::OverlapPoint(world)) return c->gameObject();
    }
    return nullptr;
}

bool Gestures::isTouching() { return G().touch.active; }

void Gestures::ProcessFrame() {
    // Iterates a local list, so handlers cannot disturb the loop by changing the input state.
    std::vector<PointerEvent> events = Input::pointerEvents();
    for (const PointerEvent& e : events) {
        switch (e.phase) {
            case PointerPhase::Down: OnDown(e.position); break;
            case PointerPhase::Move: OnMove(e.position); break;
            case PointerPhase::Up: OnUp(e.position); break;
        }
    }
    FlushDrag();
}

// Drops a touch in progress without DragEnd or TouchUp. The id counter runs on, so an old id
// cannot match a later subscription.
void Gestures::ResetState() {
    GestureState& g = G();
    g.touch = Touch{};
    // Subscriptions of listeners live with their components; plain subscriptions end with the run.
    std::erase_if(g.subs, [&](const Subscription& s) {
        bool keep = s.id < 0;
        if (!keep) g.live.erase(s.id);
        return !keep;
    });
    g.thresholdMm = 2.0f;
}

// --- GestureListener ---
// Listeners subscribe for their whole life (negative ids survive resets) and filter by their own
// state, so subclasses need not call a base OnEnable.

GestureListener::GestureListener() {
    Input::EnsureInstalled();
    GestureState& g = G();
    // Shares the counter with plain subscriptions; the negative sign is what ResetState tests.
    m_subscription = -(++g.nextId);
    Ref<GestureListener> self(this);
    g.subs.push_back({m_subscription, false, GestureType::TouchStart, [self](const GestureEvent& e) {
                          GestureListener* l = self.get();
                          // A disabled listener stays subscribed but hears nothing, and may start
                          // hearing a touch halfway through once enabled.
                          if (!l || !l->isActiveAndEnabled()) return;
                          switch (e.type) {
                              case GestureType::TouchStart: l->OnTouchStart(e); break;
                              case GestureType::DragStart: l->OnDragStart(e); break;
                              case GestureType::Drag: l->OnDrag(e); break;
                              case GestureType::DragEnd: l->OnDragEnd(e); break;
                              case GestureType::TouchUp: l->OnTouchUp(e); break;
                          }
                      }});
    g.live.insert(m_subscription);
}

GestureListener::~GestureListener() { Gestures::Unsubscribe(m_subscription); }

}  // namespace engine
