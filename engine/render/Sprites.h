// Art loading: SVG (or PNG) files from assets/art rasterised at the window's scale when first
// drawn, cached; and textures made from pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

class Sprites {
public:
    // assets/art/<name>.svg, else <name>.png. SVG art is rasterised at rasterScale() pixels per SVG
    // unit with 100 x that many pixels per world unit, so its size in world and canvas units stays
    // that of the SVG; nine-slice insets come from assets/art/slices.json. The pivot is the SVG's
    // origin when its viewBox starts elsewhere than (0, 0) (art drawn around its foot point), else
    // the centre. The sprite and its texture belong to Resources ("art/<name>", "art/<name>#texture").
    // The texture's pixels are made when a back end first needs them (art that is never drawn
    // costs no pixels), and again after it let them go. None for a missing file, art without a
    // size or a name that leaves the art folder; art that fails to rasterise draws clear.
    static Sprite* Load(const std::string& name);
    // Pixels per SVG unit for the current screen: the larger of its ratios to 750 x 1334.
    static float rasterScale();
    // Resizes loaded SVG art for a changed screen scale (rasterised again when next drawn);
    // sprites keep their identity.
    static void RefreshForScreen();
    // Nine-slice insets of an art file in SVG units (x left, y bottom, width right, height top).
    static Rect SliceInsets(const std::string& name);
};

class Textures {
public:
    // A texture of RGBA pixels (bytes R, G, B, A; straight alpha; top row first), owned by Resources
    // under "textures/<name>"; the same name again replaces the earlier texture.
    static Texture* FromPixels(const std::string& name, int width, int height, std::vector<uint32_t> rgba);
    // A sprite over a whole texture (owned by Resources under "textures/<name>#sprite").
    static Sprite* SpriteFor(Texture* texture, float pixelsPerUnit = 100, Rect border = {});
    // 1 x 1 white, for plain rectangles that must go through a texture.
    static Texture* White();
};

}  // namespace engine
