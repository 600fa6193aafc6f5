// The nine anchor points of a box, shared by text alignment and layout child alignment.
#pragma once

namespace engine {

// Row-major from the top-left: value / 3 is the row (0 top), value % 3 the column (0 left).
enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

// 0, 0.5 or 1 along x (left to right).
inline float AnchorX(TextAnchor a) { return static_cast<int>(a) % 3 * 0.5f; }
// 0, 0.5 or 1 along y measured from the top (0 top, 1 bottom), as layout groups count.
inline float AnchorFromTop(TextAnchor a) { return static_cast<int>(a) / 3 * 0.5f; }

}  // namespace engine
