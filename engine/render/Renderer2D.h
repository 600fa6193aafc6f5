// The base of components drawn in the world through cameras (sprites, lines, discrete lines), and
// the context they draw into.
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/SortingLayerName.h"

namespace engine {

class Camera;
class Texture;

// Maps one drawing space (a camera's world, or a canvas's pixel space) onto screen pixels.
struct DrawContext {
    DrawList* list = nullptr;
    // Space to screen pixels, y down from the top-left of the game screen.
    Affine2D toScreen;
    // The visible part of the space, for culling (bounding box).
    Rect visible;
    PixelRect viewport;
    Camera* camera = nullptr;  // none for screen-space canvases

    bool Visible(const Rect& bounds) const {
        return bounds.xMax() >= visible.xMin() && bounds.xMin() <= visible.xMax() &&
               bounds.yMax() >= visible.yMin() && bounds.yMin() <= visible.yMax();
    }
    // Screen pixels per unit of the space along x (scale of the mapping).
    float PixelScale() const;
    // The part of the space that a screen pixel rectangle shows (bounding box).
    Rect ScreenToSpaceBox(PixelRect r) const;
};

// A rectangle of a texture (uMin..uMax left to right, vTop..vBottom top to bottom, in 0..1).
struct UVRect {
    float uMin = 0, vTop = 0, uMax = 1, vBottom = 1;
};

// Draw helpers shared by world renderers and UI: a rectangle in a space mapped by `m` (local to
// screen). Axis-aligned results become quads, rotated ones meshes.
void EmitRect(DrawList& list, const Affine2D& m, Rect local, Texture* texture, UVRect uv, Color32 color);
// A convex polygon (fan from its first point), with texture coordinates per point.
void EmitFan(DrawList& list, const Affine2D& m, const Vec2* points, const Vec2* uvs, int count, Texture* texture,
             Color32 color);

// A straight band from a to b (in the space `m` maps), half widths h0 at a and h1 at b, colours c0
// and c1, texture u running u0..u1 along it and v 0..1 across. Plain axis-aligned bands become
// quads; the rest meshes.
void EmitSegment(DrawList& list, const Affine2D& m, Vec2 a, Vec2 b, float h0, float h1, Texture* texture, float u0,
                 float u1, Color32 c0, Color32 c1);
// A filled disc (round corners and caps).
void EmitDisc(DrawList& list, const Affine2D& m, Vec2 centre, float radius, int segments, Color32 color);

class Renderer2D : public Behaviour {
public:
    // See SortingLayer.h for the names.
    SortingLayerName sortingLayerName = "Default";
    int sortingOrder = 0;

    // Draws into the context; called only while active and enabled.
    virtual void Draw(DrawContext& ctx) = 0;
    // World-space bounding box; false when there is nothing to draw.
    virtual bool WorldBounds(Rect& out) const = 0;

    void OnEnable() override;
    void OnDisable() override;
    // Enabled renderers, in the order they were enabled.
    static const std::vector<Ref<Renderer2D>>& Enabled();
};

}  // namespace engine
