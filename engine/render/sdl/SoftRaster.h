// The software back end's own fill of axis-aligned quads: solid and textured, straight into the
// frame's pixels, far cheaper than general triangles for the board's thousands of small quads.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/DrawList.h"

namespace engine::soft {

// Pixels as RGBA bytes in memory (little-endian uint32: A<<24 | B<<16 | G<<8 | R).
struct Target {
    uint32_t* pixels;
    int width, height;
    int pitch;  // in pixels
};

// One texture prepared for sampling: premultiplied alpha, halved levels for strong reductions.
struct Mips {
    struct Level {
        int width = 0, height = 0;
        std::vector<uint32_t> pixels;
    };
    std::vector<Level> levels;  // level 0 always; smaller ones made when first needed
    bool opaque = false;
    // Levels with a tint already applied, for small textures drawn many times in one colour
    // (a board's cells): sampling them is a plain copy or blend.
    struct Tinted {
        size_t level = 0;
        uint32_t tint = 0;
        bool opaque = false;
        uint64_t lastUse = 0;
        std::vector<uint32_t> pixels;
    };
    std::vector<Tinted> tinted;
    uint64_t uses = 0;
    const Tinted* TintedLevel(size_t level, Color32 tint);
    // From straight-alpha RGBA pixels.
    void Build(const uint32_t* rgba, int width, int height);
    // Makes levels up to `level` (or as many as the size allows); returns the last one made.
    size_t Ensure(size_t level);
};

void Fill(Target& t, PixelRect rect, Color32 color);
// Draws quads in order, each clipped to `clip`; nearest sampling of `tex` (none: plain colour).
void DrawQuads(Target& t, const DrawQuad* quads, size_t count, PixelRect clip, Mips* tex);
// Draws parallelograms (four corners each, in order round it) in order, each clipped to `clip`:
// the pixels whose centres lie inside, nearest sampling of `tex` mapped affinely from corners 0, 1
// and 3, tinted by corner 0's colour (no texture: plain colour).
void DrawTurned(Target& t, const DrawVertex* corners, size_t quadCount, PixelRect clip, Mips* tex);

}  // namespace engine::soft
