// Input state: queued injections applied once per frame, and the frame hooks of the input and UI
// modules.
#include "engine/input/Input.h"

#include <algorithm>
#include <unordered_set>

#include "engine/input/Gestures.h"
#include "engine/loop/Player.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace engine {
namespace {

// Collects injected key, pointer and scroll events in a queue and turns them into the state the
// Input getters answer from. The Inject calls only append; ApplyQueue, hooked to the platform
// phase, clears the last frame's results and replays the queue in order through ApplyKey and
// ApplyPointer. Everything sits in one shared InputState, and the frame's results hold until the
// next platform phase unless UseKey or a reset removes them. Later in the frame DispatchFrame lets
// canvases, the event system and gestures act on them.
struct Queued {
    enum Kind { Key, Pointer, Scroll, ReleaseAll } kind = Key;
    KeyCode key = KeyCode::None;
    bool down = false;
    PointerPhase phase = PointerPhase::Move;
    Vec2 v;
};

struct InputState {
    std::vector<Queued> queue;
    std::unordered_set<int> held, downs, ups;
    bool pointerDown = false, pointerWentDown = false, pointerWentUp = false;
    Vec2 pointer, delta, scroll;
    std::vector<PointerEvent> events;
    bool installed = false;

    void ClearFrame() {
        downs.clear();
        ups.clear();
        events.clear();
        pointerWentDown = pointerWentUp = false;
        delta = scroll = {};
    }
    // Reports no releases: keys and pointer simply stop being down, whereas ReleaseAll goes
    // through the usual up path. The installed flag is left alone because the hooks outlast a
    // reset.
    void ClearAll() {
        queue.clear();
        held.clear();
        ClearFrame();
        pointerDown = false;
        pointer = {};
    }
};

InputState& S() {
    static InputState s;
    return s;
}

// Records real changes only: erase returns 0 for a key that is not held, so a stray release
// reports nothing. Down, down, up in one batch leaves the key in downs and ups but not in held.
void ApplyKey(InputState& s, int key, bool down) {
    if (down) {
        if (s.held.insert(key).second) s.downs.insert(key);  // repeats of a held key are not new presses
    } else if (s.held.erase(key)) {
        s.ups.insert(key);
    }
}

void ApplyPointer(InputState& s, PointerPhase phase, Vec2 p) {
    // Tested before anything is stored, so a second Down does not set pointerWentDown again.
    if (phase == PointerPhase::Down && s.pointerDown) phase = PointerPhase::Move;
    if (!s.pointerDown && phase != PointerPhase::Down) {
        s.pointer = p;  // hovering, or a release already seen: only the position changes
        return;
    }
    s.pointer = p;
    if (phase == PointerPhase::Down) {
        s.pointerDown = true;
        s.pointerWentDown = true;
    } else if (phase == PointerPhase::Up) {
        s.pointerDown = false;
        s.pointerWentUp = true;
    }
    s.events.push_back({phase, p});
}

void ApplyQueue() {
    InputState& s = S();
    s.ClearFrame();
    Vec2 before = s.pointer;
    std::vector<Queued> queue;
    queue.swap(s.queue);
    for (const Queued& q : queue) {
        switch (q.kind) {
            case Queued::Key: ApplyKey(s, static_cast<int>(q.key), q.down); break;
            case Queued::Pointer: ApplyPointer(s, q.phase, q.v); break;
            case Queued::Scroll: s.scroll += q.v; break;
            case Queued::ReleaseAll: {
                // Copied because ApplyKey erases from held, which would invalidate an iterator
                // over it.
                std::vector<int> keys(s.held.begin(), s.held.end());
                for (int k : keys) ApplyKey(s, k, false);
                if (s.pointerDown) ApplyPointer(s, PointerPhase::Up, s.pointer);
                break;
            }
        }
    }
    // Net movement over the whole batch: going from x = 10 to 50 and back to 30 gives 20, not 60.
    s.delta = s.pointer - before;
}

// Runs after the fixed steps and before Update. Canvases come first so that pointer events meet
// the current layout.
void DispatchFrame() {
    Canvas::ForceUpdateCanvases();
    EventSystem::ProcessFrame();
    Gestures::ProcessFrame();
}

}  // namespace

bool Input::GetKey(KeyCode k) { return S().held.count(static_cast<int>(k)) > 0; }
bool Input::GetKeyDown(KeyCode k) { return S().downs.count(static_cast<int>(k)) > 0; }
bool Input::GetKeyUp(KeyCode k) { return S().ups.count(static_cast<int>(k)) > 0; }
bool Input::anyKey() { return !S().held.empty() || S().pointerDown; }
bool Input::anyKeyDown() { return !S().downs.empty() || S().pointerWentDown; }
bool Input::BackKeyPressed() { return GetKeyUp(KeyCode::Escape); }
// Leaves held untouched, so GetKey still answers true while the key is down. BackKeyPressed reads
// ups and therefore turns false for Escape.
void Input::UseKey(KeyCode k) {
    S().downs.erase(static_cast<int>(k));
    S().ups.erase(static_cast<int>(k));
}

Vec2 Input::mousePosition() { return S().pointer; }
Vec2 Input::mouseDelta() { return S().delta; }
bool Input::GetMouseButton(int b) { return b == 0 && S().pointerDown; }
bool Input::GetMouseButtonDown(int b) { return b == 0 && S().pointerWentDown; }
bool Input::GetMouseButtonUp(int b) { return b == 0 && S().pointerWentUp; }
int Input::touchCount() { return S().pointerDown ? 1 : 0; }
Vec2 Input::mouseScrollDelta() { return S().scroll; }
// Refers to the live list, which the next platform phase empties; copy it to keep events longer.
const std::vector<PointerEvent>& Input::pointerEvents() { return S().events; }

void Input::InjectKey(KeyCode key, bool down) {
    EnsureInstalled();
    Queued q;
    q.kind = Queued::Key;
    q.key = key;
    q.down = down;
    S().queue.push_back(q);
}

void Input::InjectPointer(PointerPhase phase, Vec2 screenPixels) {
    EnsureInstalled();
    Queued q;
    q.kind = Queued::Pointer;
    q.phase = phase;
    q.v = screenPixels;
    S().queue.push_back(q);
}

void Input::InjectScroll(Vec2 delta) {
    EnsureInstalled();
    Queued q;
    q.kind = Queued::Scroll;
    q.v = delta;
    S().queue.push_back(q);
}

void Input::InjectReleaseAll() {
    EnsureInstalled();
    Queued q;
    q.kind = Queued::ReleaseAll;
    S().queue.push_back(q);
}

void Input::EnsureInstalled() {
    InputState& s = S();
    if (s.installed) return;
    // Stays set across Player::Reset, which keeps hooks. Installing twice would run ApplyQueue
    // twice a frame, and the second run would clear what the first had just recorded.
    s.installed = true;
    Player::AddHook(FramePhase::PlatformEvents, ApplyQueue);
    Player::AddHook(FramePhase::InputDispatch, DispatchFrame);
    // Layouts and list rows settle again after LateUpdate, before anything is drawn.
    Player::AddHook(FramePhase::Render, [] { Canvas::ForceUpdateCanvases(); });
    Player::AddResetHandler([] {
        S().ClearAll();
        EventSystem::ResetState();
        Gestures::ResetState();
    });
}

}  // namespace engine
