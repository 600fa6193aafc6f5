// Fonts through SDL2_ttf: families of files (a Latin font with a Korean-capable fallback), faces
// per pixel size, and glyphs rasterised once into shared atlas textures.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

class Texture;

namespace fonts {

struct Face;

struct Metrics {
    int ascent = 0;    // pixels above the baseline
    int descent = 0;   // pixels below it (positive)
    int lineSkip = 0;  // baseline to baseline
};

// A glyph in an atlas page; x, y of its image relative to the pen on the baseline (y down).
struct GlyphImage {
    Texture* page = nullptr;  // none for blank glyphs (spaces)
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    int x = 0, y = 0, width = 0, height = 0;
};

// Font names: "" (and any unknown name) is the default family, DejaVu Sans with NanumGothic for
// what it lacks; a name containing "Nanum" puts NanumGothic first. Missing files are looked for
// in the usual font folders.
bool Available();
// The face of the family that has `cp` (its first face when none has it).
Face* FaceFor(const std::string& fontName, bool bold, bool italic, int pixelSize, char32_t cp);
Metrics MetricsOf(Face* face);
float Advance(Face* face, char32_t cp);
int Kerning(Face* face, char32_t previous, char32_t cp);
const GlyphImage& Glyph(Face* face, char32_t cp);
// Glyph atlas pages made so far (for tests and memory figures).
int AtlasPageCount();
// Closes every font; glyph pages stay valid.
void Shutdown();

}  // namespace fonts
}  // namespace engine
