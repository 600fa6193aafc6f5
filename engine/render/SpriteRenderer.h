// A sprite drawn in the world at its object's placement.
#pragma once

#include "engine/render/Renderer2D.h"
#include "engine/render/Texture.h"

namespace engine {

// The sprite's size in world units is its pixel size over its pixels per unit, placed by its
// pivot at the object's origin; flips mirror it about that origin.
class SpriteRenderer : public Renderer2D {
public:
    Ref<Sprite> sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;

    void Draw(DrawContext& ctx) override;
    bool WorldBounds(Rect& out) const override;
    // The sprite's rectangle in local units (origin at the pivot).
    Rect LocalRect() const;
};

}  // namespace engine
