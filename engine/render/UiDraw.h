// Drawing of canvases: the hierarchy under a canvas walked once, parent before children, with
// canvas-group alpha and mask clips carried down.
#pragma once

#include "engine/render/Renderer2D.h"

namespace engine {

class Canvas;
class Text;

namespace uidraw {

struct Counters {
    int graphics = 0;  // drawn
    int culled = 0;    // skipped as off the clip
    int replayed = 0;  // runs of siblings drawn from their recordings
};

// Draws `canvas` (a root, or a nested one that sorts on its own) into ctx, whose space is the
// canvas's world space.
void DrawCanvas(Canvas& canvas, DrawContext& ctx, Counters& counters);
// The size of a text's laid-out lines in canvas units when wrapped at wrapWidth (<= 0: none).
Vec2 MeasureText(const Text& text, float wrapWidth);
// Forgets cached text layouts and runs not used for a while (run once a frame).
void EndFrame();
void ClearCaches();

}  // namespace uidraw
}  // namespace engine
