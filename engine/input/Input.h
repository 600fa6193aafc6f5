// Keys and the pointer as the game reads them each frame, and the injection side the platform
// back end and tests feed.
#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Printable keys carry their ASCII code (letters lower-case), as SDL's key codes do.
enum class KeyCode : int {
    None = 0,
    Backspace = 8, Tab = 9, Return = 13, Escape = 27, Space = 32,
    Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Delete = 127,
    UpArrow = 273, DownArrow, RightArrow, LeftArrow,
    F1 = 282, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    LeftShift = 304, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
};

enum class PointerPhase { Down, Move, Up };

// One pointer change of the frame, in screen pixels (origin bottom-left, y up).
struct PointerEvent {
    PointerPhase phase;
    Vec2 position;
};

// Frame state: what happened between the previous frame's platform phase and this one's.
// Injected events are queued and applied together at FramePhase::PlatformEvents of the next
// frame, in order, so a press and release inside one frame are both seen (GetKeyDown and
// GetKeyUp are then both true in that frame; the event system still gets the click).
class Input {
public:
    static bool GetKey(KeyCode key);      // held at the end of the frame's events
    static bool GetKeyDown(KeyCode key);  // went down this frame
    static bool GetKeyUp(KeyCode key);    // went up this frame
    static bool anyKey();
    static bool anyKeyDown();
    // The phone's back key: Escape, reported in the frame it is released.
    static bool BackKeyPressed();
    // Takes this frame's press and release of the key from everything that reads them later in
    // the frame (a screen of the platform over the game took the key).
    static void UseKey(KeyCode key);

    // One pointer: the mouse, or the first finger. Only button 0 exists.
    static Vec2 mousePosition();  // screen pixels, origin bottom-left
    static Vec2 mouseDelta();     // movement since the previous frame
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static int touchCount();            // 1 while the pointer is down, else 0
    static Vec2 mouseScrollDelta();     // wheel this frame (y > 0: away from the user)
    // The pointer changes of this frame, in order. A Down while already down reads as a Move;
    // moves and ups while the pointer is up (a hovering mouse) only update mousePosition().
    static const std::vector<PointerEvent>& pointerEvents();

    // Injection (platform back end, tests). Applied at the next frame's platform phase.
    static void InjectKey(KeyCode key, bool down);
    static void InjectPointer(PointerPhase phase, Vec2 screenPixels);
    static void InjectScroll(Vec2 delta);
    // Releases every held key and the pointer at the next platform phase (focus loss).
    static void InjectReleaseAll();

    // Installs the frame hooks (platform events, input dispatch). Safe to call often; every
    // entry point above that needs them calls it.
    static void EnsureInstalled();
};

}  // namespace engine
