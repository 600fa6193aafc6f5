// Image sizing from its sprite.
#include "engine/ui/Image.h"

#include "engine/ui/Canvas.h"

namespace engine {

// Converts a sprite's pixel size to canvas units by dividing its rectangle by pixelsPerUnit(),
// which is the sprite's density over the canvas scaler's reference. A 200 pixel wide sprite at 200
// ppu under a reference of 100 has a ratio of 2 and is 100 units wide.
float Image::pixelsPerUnit() const {
    Sprite* s = sprite.get();
    float spritePpu = s ? s->pixelsPerUnit() : 100;
    float refPpu = 100;
    if (Canvas* c = canvas())
        if (auto* scaler = c->rootCanvas()->GetComponent<CanvasScaler>()) refPpu = scaler->referencePixelsPerUnit;
    return refPpu > 0 ? spritePpu / refPpu : 1;
}

void Image::SetNativeSize() {
    Sprite* s = sprite.get();
    RectTransform* rt = rectTransform();
    if (!s || !rt) return;
    float ppu = pixelsPerUnit();
    if (!(ppu > 0)) return;
    // Once both anchors share a point, sizeDelta is the whole size.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(s->rect().size() / ppu);
    SetAllDirty();
}

float Image::preferredWidth() const {
    Sprite* s = sprite.get();
    if (!s) return 0;
    float ppu = pixelsPerUnit();
    return ppu > 0 ? s->rect().width / ppu : 0;
}

float Image::preferredHeight() const {
    Sprite* s = sprite.get();
    if (!s) return 0;
    float ppu = pixelsPerUnit();
    return ppu > 0 ? s->rect().height / ppu : 0;
}

}  // namespace engine
