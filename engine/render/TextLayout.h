// Lays text runs out in a box: faces per glyph (Korean falls back to the Korean-capable font),
// kerning, word wrap, alignment, line spacing, truncation and best fit. All in pixels.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/Text.h"

namespace engine {

class Texture;

struct TextLayoutSettings {
    std::string fontName;
    int size = 14;  // pixels; runs carry their own sizes, this one sizes empty lines and best fit
    FontStyle style = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontal = HorizontalWrapMode::Wrap;
    VerticalWrapMode vertical = VerticalWrapMode::Truncate;
    float lineSpacing = 1;
    float width = 0, height = 0;  // the box; width <= 0 never wraps
    bool bestFit = false;
    int bestFitMin = 10, bestFitMax = 40;  // pixels
    bool render = true;                    // false: measure only, no glyph images
};

struct LaidGlyph {
    // Pixels from the box's top-left, y down, on whole pixels.
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
    Texture* page;
    int run;  // index into the runs laid out
};

struct TextLayout {
    std::vector<LaidGlyph> glyphs;
    float width = 0;   // widest line
    float height = 0;  // all lines kept
    int lineCount = 0;
    float scale = 1;   // best fit's size over the given one
};

// Lays out `runs` (sizes in pixels); a best fit scales every run's size by the same factor.
void LayoutText(const std::vector<TextRun>& runs, const TextLayoutSettings& settings, TextLayout& out);

// UTF-8 to code points; malformed bytes become U+FFFD.
void DecodeUtf8(const std::string& text, std::vector<char32_t>& out);

}  // namespace engine
