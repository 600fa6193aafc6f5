// A text label: UTF-8 text laid out in its rectangle with a named font, size, alignment and
// optional rich-text tags.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/UiDrawKind.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

// A stretch of text with one look, as rich-text tags leave it. Line breaks stay in `text`.
struct TextRun {
    std::string text;
    Color color;
    int size = 0;
    bool bold = false;
    bool italic = false;
    bool operator==(const TextRun&) const = default;
};

// What the renderer reads: text, fontName, fontSize, fontStyle, color (EffectiveColor), alignment,
// the overflow modes, lineSpacing, the best-fit fields, and supportRichText (then it draws the runs
// of ParseRichText(text, colour, size) instead of the plain text). Sizes are in canvas units
// (reference pixels on a screen-space canvas); the renderer rasterises at units x the canvas's
// scaleFactor so text stays sharp.
class Text : public Graphic {
public:
    Text() { SetDrawKind(static_cast<uint8_t>(UiDrawKind::Text)); }
    std::string text;
    // "" is the default Latin font; the renderer maps other names to font files (a Korean-capable
    // font among them) and falls back to the default for unknown names.
    std::string fontName;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool supportRichText = true;
    float lineSpacing = 1;  // multiple of the font's line height
    // Best fit: the largest size in [min, max] at which the text fits the rectangle.
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    void SetText(std::string value) {
        if (value != text) { text = std::move(value); SetVerticesDirty(); }
    }

    // Splits rich text into runs. Tags: <color=#RRGGBB>, <color=#RRGGBBAA>, <color=name> (the usual
    // colour names, case-insensitive, optionally quoted; an unknown name gives the base colour),
    // <size=N>, <b>, <i>, each closed by its
    // </...>. Tags nest; a tag left open runs to the end; a closing tag that does not match the
    // innermost open tag, and anything that is not a well-formed tag, stays as literal text.
    // Adjacent runs with the same look are merged; empty runs are dropped.
    static std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor, int baseSize);
    // The text with its tags removed (what a plain-text reader sees).
    static std::string StripRichText(std::string_view text);

    // Measures text for layout: the size of the laid-out text in canvas units when wrapped at
    // `wrapWidth` (<= 0: no wrapping). The renderer installs the real one; until then a rough
    // estimate (0.55 em per character, 1.15 em lines) keeps layouts sensible in headless runs.
    using Measurer = std::function<Vec2(const Text& text, float wrapWidth)>;
    static void SetMeasurer(Measurer measurer);
    Vec2 Measure(float wrapWidth) const;

    float preferredWidth() const override;
    float preferredHeight() const override;
};

}  // namespace engine
