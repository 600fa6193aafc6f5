// The kinds of component the canvas drawing deals with, tagged on each at its construction so the
// walk over a canvas reads a byte instead of trying casts.
#pragma once

#include <cstdint>

namespace engine {

enum class UiDrawKind : uint8_t {
    None = 0,  // anything else (transforms, scripts): not looked at
    Graphic,   // a graphic of another kind: nothing the drawing knows how to draw
    Image,
    RawImage,
    Text,
    CanvasGroup,
    Canvas,
    Mask,
    RectMask2D,
    Shadow,
    Outline,
    ShadowHoles,
};

}  // namespace engine
