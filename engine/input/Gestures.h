// The touch-gesture stream: touch start, drag start, drag, drag end and touch up, each with the
// object picked under the finger and a swipe classification of the drag.
#pragma once

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {

enum class SwipeDirection { None, Left, Right, Up, Down, UpLeft, UpRight, DownLeft, DownRight };
enum class GestureType { TouchStart, DragStart, Drag, DragEnd, TouchUp };

struct GestureEvent {
    GestureType type = GestureType::TouchStart;
    // Picked once, where the touch started, and kept for the whole touch: the topmost UI raycast
    // target, else the 2D collider under the main camera's world point, else none.
    Ref<GameObject> pickedObject;
    std::string pickedTag;   // its tag at the touch start ("" when nothing was picked)
    bool pickedUI = false;   // the pick came from the UI rather than a collider
    Vec2 position;           // fraction of the screen, origin bottom-left (0..1 inside the screen)
    Vec2 screenPosition;     // pixels, origin bottom-left
    Vec2 startPosition;      // fraction of the screen where the touch started
    Vec2 delta;              // fraction of the screen moved since this touch's previous event
    // None below the drag threshold. TouchStart: None. DragStart: the direction from the touch
    // start. Drag, DragEnd, TouchUp: the direction of the recent movement (the last few
    // millimetres of the path, see Gestures), so a drag that turns reports its new way.
    SwipeDirection swipe = SwipeDirection::None;
    float duration = 0;      // unscaled seconds since the touch started
};

// Events come at FramePhase::InputDispatch, after the UI event system. A DragStart is followed at
// once by a Drag; then one Drag per frame in which the pointer moved. A quick tap inside a single
// frame still gives TouchStart then TouchUp.
class Gestures {
public:
    using Handler = std::function<void(const GestureEvent&)>;
    // Every event; the id unsubscribes.
    static int Subscribe(Handler handler);
    // Only events of one type.
    static int Subscribe(GestureType type, Handler handler);
    static void Unsubscribe(int id);

    // Distance the pointer must travel from the touch start before a drag starts, in millimetres
    // (through Application::dpi). Default 2 mm.
    static float dragThresholdMillimetres();
    static void SetDragThresholdMillimetres(float mm);
    static float dragThresholdPixels();
    // The recent-movement window that Drag events classify: 3 x the threshold.
    static float swipeWindowPixels();

    // 8 sectors of 45 degrees centred on the axes and diagonals (Right covers -22.5 up to 22.5,
    // UpRight 22.5 up to 67.5, and so on counter-clockwise; a boundary belongs to the sector
    // counter-clockwise from it). None when the vector is shorter than minLength.
    static SwipeDirection ClassifySwipe(Vec2 vector, float minLength);
    static const char* ToString(SwipeDirection d);

    // The object a touch at this screen point picks (see GestureEvent::pickedObject).
    static GameObject* Pick(Vec2 screen, bool* fromUI = nullptr);
    static bool isTouching();

    // Frame loop side.
    static void ProcessFrame();
    static void ResetState();
};

// A behaviour that hears the gesture stream while it is active and enabled.
class GestureListener : public Behaviour {
public:
    GestureListener();
    ~GestureListener() override;
    virtual void OnTouchStart(const GestureEvent&) {}
    virtual void OnDragStart(const GestureEvent&) {}
    virtual void OnDrag(const GestureEvent&) {}
    virtual void OnDragEnd(const GestureEvent&) {}
    virtual void OnTouchUp(const GestureEvent&) {}

private:
    int m_subscription = 0;
};

}  // namespace engine
