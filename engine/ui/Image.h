// A sprite (or a plain colour) stretched, nine-sliced, tiled or partly filled over a rectangle.
#pragma once

#include "engine/ui/UiDrawKind.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

// What the renderer reads: sprite (none: a plain rectangle of `color`), type, the fill fields,
// preserveAspect, fillCenter, pixelsPerUnitMultiplier; the rectangle and colour from Graphic.
// Sliced: the sprite's border (texture pixels) keeps its size in canvas units times
// referencePixelsPerUnit / (sprite->pixelsPerUnit() * pixelsPerUnitMultiplier) (= 1 for the usual
// 100 ppu sprites): corners fixed, edges and centre stretched. Tiled: the sprite repeats at that
// same size from the lower-left corner. Filled: only fillAmount of the sprite is shown.
class Image : public Graphic {
public:
    Image() { SetDrawKind(static_cast<uint8_t>(UiDrawKind::Image)); }
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // fillOrigin values by method.
    enum OriginHorizontal { OriginLeft = 0, OriginRight = 1 };
    enum OriginVertical { OriginBottom = 0, OriginTop = 1 };
    enum Origin90 { Origin90BottomLeft = 0, Origin90TopLeft = 1, Origin90TopRight = 2, Origin90BottomRight = 3 };
    enum Origin180 { Origin180Bottom = 0, Origin180Left = 1, Origin180Top = 2, Origin180Right = 3 };
    enum Origin360 { Origin360Bottom = 0, Origin360Right = 1, Origin360Top = 2, Origin360Left = 3 };

    Ref<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    float fillAmount = 1;  // 0..1
    bool fillClockwise = true;
    bool fillCenter = true;  // sliced and tiled: draw the middle
    bool preserveAspect = false;  // simple and filled: letterbox the sprite inside the rectangle
    float pixelsPerUnitMultiplier = 1;

    void SetSprite(Ref<Sprite> s) { sprite = s; SetAllDirty(); }
    void SetFillAmount(float v) { fillAmount = Clamp01(v); SetVerticesDirty(); }
    // Sizes the rectangle to the sprite's pixel size (in canvas reference units).
    void SetNativeSize();
    // Sprite pixels per canvas unit (1 for a 100 ppu sprite).
    float pixelsPerUnit() const;

    float preferredWidth() const override;
    float preferredHeight() const override;
};

// A raw texture drawn over the rectangle (no sprite cut); uvRect in 0..1 of the texture.
class RawImage : public Graphic {
public:
    RawImage() { SetDrawKind(static_cast<uint8_t>(UiDrawKind::RawImage)); }
    Ref<Texture> texture;
    Rect uvRect{0, 0, 1, 1};
};

}  // namespace engine
