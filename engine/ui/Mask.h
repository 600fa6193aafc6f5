// Clipping of a subtree to a rectangle.
#pragma once

#include "engine/ui/UiDrawKind.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {

// Clips the children to this object's rectangle (the mask's own graphic is drawn, unless
// showMaskGraphic is false; its sprite shape is not used, only the rectangle). Pointer hits
// outside the rectangle do not reach the children.
class Mask : public Behaviour {
public:
    Mask() { SetDrawKind(static_cast<uint8_t>(UiDrawKind::Mask)); }
    bool showMaskGraphic = true;

    // The clip for an element: the intersection of the world-space bounding boxes of the rectangles
    // of every enabled Mask / RectMask2D on a strict ancestor of `element`, up to its canvas.
    // Returns false (and leaves `out` alone) when nothing clips it. World space is the canvas's
    // (screen pixels on screen-space canvases, see Canvas.h). The intersection may be empty.
    static bool ClipRect(const Component& element, Rect& out);
    // Whether a canvas-world point survives every clip over `element`.
    static bool PassesClip(const Component& element, Vec2 world);
};

// The same clipping, without a graphic (the usual choice for scroll views).
class RectMask2D : public Behaviour {
public:
    RectMask2D() { SetDrawKind(static_cast<uint8_t>(UiDrawKind::RectMask2D)); }
    // Insets of the clip from the rectangle: x left, y bottom, width right, height top.
    Rect padding{};
};

}  // namespace engine
