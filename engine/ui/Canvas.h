// Canvases (the roots that UI is drawn under) and the scaler that fits a screen-space canvas
// to the phone's 750 x 1334 reference screen.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/UiDrawKind.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/SortingLayerName.h"

namespace engine {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

// Coordinate convention.
//
// Screen-space canvases (ScreenSpaceOverlay and ScreenSpaceCamera): the canvas's WORLD space is
// screen pixels, origin at the bottom-left of the screen, y up, the same space as
// Input::mousePosition() and Camera::pixelRect(). The root RectTransform is set every canvas update:
//   localScale      = (s, s, 1)             s = the scaler's factor (1 without a scaler)
//   sizeDelta       = screen size / s       (so rect() is the layout size in reference units)
//   anchoredPosition= pivot * screen size   (the rect's lower-left corner lands on pixel (0, 0))
//   rotation 0; anchors and pivot are left as the scene set them. (Under a parent transform the
//   same world placement is reached through the parent.)
// So GetWorldCorners() of any element under the canvas gives screen pixels directly, and a
// 750 x 1334 layout fills a 1080 x 1920 screen at s ~ 1.44.
// ScreenSpaceCamera canvases use the same pixel space (the game's cameras are orthographic and the
// canvases face them); with a worldCamera they are drawn in that camera's pass.
//
// World-space canvases: the root RectTransform is placed by the scene like any transform, and
// GetWorldCorners() gives world units, seen through `worldCamera` (Camera::main() when unset).
//
// Draw order (the renderer and the event system share it, see DrawOrder()): canvases drawn with a
// camera (world space; screen space camera with a worldCamera) first, then overlay canvases (a
// screen-space-camera canvas without a camera counts as one); within each group by sortingOrder
// ascending, then by creation order (instance id). Inside a canvas the hierarchy is drawn
// depth-first in sibling order, a parent before its children, so later siblings are on top.
// A nested Canvas with overrideSorting is drawn as a canvas of its own (its subtree is skipped by
// its parent's walk); a nested Canvas without it is just part of its parent's tree.
class Canvas : public Behaviour {
public:
    Canvas() { SetDrawKind(static_cast<uint8_t>(UiDrawKind::Canvas)); }
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    SortingLayerName sortingLayerName = "Default";  // for world-space canvases sorted among sprites
    bool overrideSorting = false;               // nested canvases only
    Ref<Camera> worldCamera;
    float planeDistance = 100;
    // Whether the event system looks for pointer targets on this canvas.
    bool raycastEnabled = true;

    RectTransform* rectTransform() const { return gameObject()->rectTransform(); }
    // The outermost enabled canvas above (or this one). A nested canvas with overrideSorting is
    // its own sorting root but still takes its pixel space from the root.
    Canvas* rootCanvas() const;
    // The first enabled canvas on `go` itself, or none.
    static Canvas* EnabledOn(const GameObject& go);
    bool isRootCanvas() const { return rootCanvas() == this; }
    // Reference units to screen pixels (1 for world-space canvases and canvases without a scaler).
    float scaleFactor() const;
    // The camera that sees a world-space canvas (worldCamera, else Camera::main()); null otherwise.
    Camera* eventCamera() const;
    // A screen pixel (origin bottom-left) in this canvas's world space.
    Vec2 ScreenToCanvasWorld(Vec2 screen) const;
    bool isScreenSpace() const { return renderMode != RenderMode::WorldSpace; }
    // Drawn over everything the cameras draw.
    bool drawsAsOverlay() const {
        return renderMode == RenderMode::ScreenSpaceOverlay ||
               (renderMode == RenderMode::ScreenSpaceCamera && !worldCamera);
    }

    // Enabled canvases that start a draw list (root canvases and overrideSorting ones), in draw order.
    static std::vector<Canvas*> DrawOrder();
    // Fits every screen-space root to the current screen, refreshes list views and rebuilds dirty
    // layouts. The frame loop runs it before input dispatch and before drawing; the renderer should
    // call it at the start of each frame's drawing too (it is cheap when nothing changed).
    static void ForceUpdateCanvases();

    void OnEnable() override;
    void OnDisable() override;

    // Places the root rectangle of a screen-space root canvas (see the convention above). A canvas
    // switched to WorldSpace after it was placed gets back the placement it had before, for every
    // value nobody has changed since.
    void UpdateRootRect();

private:
    struct Placement {
        Vec2 anchoredPosition, sizeDelta;
        Vec3 scale;
        float rotation = 0;
    };
    bool m_driven = false;
    Placement m_original, m_applied;
};

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

// Sits next to a root Canvas. With ScaleWithScreenSize the factor blends the width ratio and the
// height ratio to the reference in log space: s = 2^lerp(log2(W/refW), log2(H/refH), match).
class CanvasScaler : public Behaviour {
public:
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{750, 1334};
    float matchWidthOrHeight = 0;  // 0 fits the width, 1 the height
    float scaleFactor = 1;         // ConstantPixelSize's factor
    float referencePixelsPerUnit = 100;

    // The factor for the current screen.
    float ComputedScaleFactor() const;
    static float ScaleFor(Vec2 screen, Vec2 reference, float match);

    void OnEnable() override;
};

}  // namespace engine
