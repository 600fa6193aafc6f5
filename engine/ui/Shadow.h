// Drop shadow and outline effects on a Graphic of the same object.
#pragma once

#include "engine/ui/UiDrawKind.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {

// The renderer draws the graphic once more, offset by effectDistance (canvas units, y up), in
// effectColor (its alpha times the graphic's), before the graphic itself.
class Shadow : public Behaviour {
public:
    Shadow() { SetDrawKind(static_cast<uint8_t>(UiDrawKind::Shadow)); }
    Color effectColor{0, 0, 0, 0.5f};
    Vec2 effectDistance{1, -1};
    bool useGraphicAlpha = true;
};

// Four shadows at (+-x, +-y).
class Outline : public Shadow {
public:
    Outline() { SetDrawKind(static_cast<uint8_t>(UiDrawKind::Outline)); }
};

}  // namespace engine
