// Text layout over font faces.
#include "engine/render/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Font.h"

namespace engine {
namespace {

// Breaks styled text into lines and places a glyph rectangle for each visible character. Build
// decodes the runs into items with face and advance, cuts those into lines, and measures them.
// LayoutText may call it many times to search for a best-fit size, then once more for the final
// scale, and reads the items and lines that last call left in thread-local buffers. Glyph
// positions are pixels from the box's top-left corner, y down.
struct Item {
    char32_t cp;
    fonts::Face* face;
    int run;
    float advance;  // including kerning against the previous item
    bool space, newline, cjk;
};

// A line may break after any of these characters without a space.
bool IsCjk(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

struct Line {
    size_t start, end;  // items [start, end)
    float width;
    fonts::Metrics m;
};

// Kept between calls to reuse their memory, one set per thread. Lines index into tl_items, so both
// hold until the next Build on that thread.
thread_local std::vector<Item> tl_items;
thread_local std::vector<Line> tl_lines;
thread_local std::vector<char32_t> tl_cps;

// Lays out at `scale`; fills lines and returns the total height.
void Build(const std::vector<TextRun>& runs, const TextLayoutSettings& s, float scale, float& widest, float& total,
           int& kept) {
    auto& items = tl_items;
    auto& lines = tl_lines;
    items.clear();
    lines.clear();
    bool bold = s.style == FontStyle::Bold || s.style == FontStyle::BoldAndItalic;
    bool italic = s.style == FontStyle::Italic || s.style == FontStyle::BoldAndItalic;
    // Gives a line without items its height; lines with items take their metrics from their own
    // faces.
    fonts::Face* baseFace =
        fonts::FaceFor(s.fontName, bold, italic, std::max(1, static_cast<int>(std::lround(s.size * scale))), U'A');
    for (size_t r = 0; r < runs.size(); ++r) {
        const TextRun& run = runs[r];
        int px = std::max(1, static_cast<int>(std::lround(run.size * scale)));
        DecodeUtf8(run.text, tl_cps);
        for (char32_t cp : tl_cps) {
            // Dropped so that a CR LF pair counts as one newline.
            if (cp == U'\r') continue;
            Item it{cp, nullptr, static_cast<int>(r), 0, cp == U' ' || cp == U'\t', cp == U'\n', IsCjk(cp)};
            if (!it.newline) {
                it.face = fonts::FaceFor(s.fontName, bold || run.bold, italic || run.italic, px, cp == U'\t' ? U' ' : cp);
                // A tab is as wide as four spaces of its face.
                it.advance = fonts::Advance(it.face, cp == U'\t' ? U' ' : cp) * (cp == U'\t' ? 4.0f : 1.0f);
                if (!items.empty() && items.back().face == it.face && !items.back().newline)
                    it.advance += static_cast<float>(fonts::Kerning(it.face, items.back().cp, cp));
            }
            items.push_back(it);
        }
    }
    const bool wrap = s.horizontal == HorizontalWrapMode::Wrap && s.width > 0;
    const size_t n = items.size();
    size_t i = 0;
    bool first = true;
    // `first` forces one pass for empty text, which then has one empty line and a height.
    while (i < n || first) {
        first = false;
        size_t start = i;
        float x = 0;
        long lastBreak = -1;
        size_t end = n;
        bool hardBreak = false;
        while (i < n) {
            const Item& it = items[i];
            if (it.newline) {
                end = i;
                ++i;
                hardBreak = true;
                break;
            }
            // The i > start test puts at least one item on each line, even one wider than the box;
            // without it the loop would not advance. Spaces do not trigger a break and may hang
            // past the edge.
            if (wrap && i > start && !it.space && x + it.advance > s.width + 0.01f) {
                // Steps back to just after the last break point, or splits the word if there is
                // none. With 10 pixel characters and width 50, "ab cdef" overflows at e, breaks
                // after the space and starts the next line at c.
                if (lastBreak >= static_cast<long>(start)) end = static_cast<size_t>(lastBreak) + 1;
                else end = i;
                i = end;
                break;
            }
            x += it.advance;
            if (it.space || it.cjk) lastBreak = static_cast<long>(i);
            ++i;
            end = i;
        }
        Line line{start, end, 0, fonts::MetricsOf(baseFace)};
        // Width without trailing spaces; metrics from the tallest face on the line.
        size_t last = end;
        while (last > start && items[last - 1].space) --last;
        // The first item replaces the base metrics instead of being compared with them, so a line
        // of small text is not held to the base height.
        bool any = false;
        for (size_t k = start; k < end; ++k) {
            if (k < last) line.width += items[k].advance;
            fonts::Metrics m = fonts::MetricsOf(items[k].face);
            if (!any) {
                line.m = m;
                any = true;
            } else {
                line.m.ascent = std::max(line.m.ascent, m.ascent);
                line.m.descent = std::max(line.m.descent, m.descent);
                line.m.lineSkip = std::max(line.m.lineSkip, m.lineSkip);
            }
        }
        lines.push_back(line);
        // A wrapped line's next one starts after the spaces it broke at.
        if (!hardBreak)
            while (i < n && items[i].space) ++i;
        if (hardBreak && i == n) first = true;  // a final newline opens an empty line
    }
    widest = 0;
    total = 0;
    kept = 0;
    for (const Line& l : lines) {
        // The truncation test adds the bare lineSkip, so spacing below a line does not count
        // against it. With skip 20, spacing 2 and height 60, the second line stays since 40 + 20
        // fits, and the third goes.
        float h = l.m.lineSkip * s.lineSpacing;
        // Truncation keeps lines that fit whole, and always the first.
        if (s.vertical == VerticalWrapMode::Truncate && kept > 0 && s.height > 0 &&
            total + static_cast<float>(l.m.lineSkip) > s.height + 0.5f)
            break;
        widest = std::max(widest, l.width);
        total += h;
        ++kept;
    }
}

}  // namespace

void DecodeUtf8(const std::string& text, std::vector<char32_t>& out) {
    out.clear();
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    size_t n = text.size(), i = 0;
    while (i < n) {
        unsigned char c = p[i];
        // The lead byte's top bits give the length: 0xE2 >> 4 is 14, so three bytes. A stray
        // continuation byte gives 0.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + static_cast<size_t>(len) > n) {
            out.push_back(0xFFFD);
            // Moves one byte, not the whole sequence, so decoding picks up again at the next valid
            // lead byte.
            ++i;
            continue;
        }
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            if ((p[i + static_cast<size_t>(k)] & 0xC0) != 0x80) ok = false;
            // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
            cp = (cp << 6) | (p[i + static_cast<size_t>(k)] & 0x3F);
        }
        if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(len);
    }
}

void LayoutText(const std::vector<TextRun>& runs, const TextLayoutSettings& s, TextLayout& out) {
    out.glyphs.clear();
    out.width = out.height = 0;
    out.lineCount = 0;
    out.scale = 1;
    // Without fonts the caller gets the cleared layout: no lines, no size.
    if (!fonts::Available()) return;
    float scale = 1;
    float widest = 0, total = 0;
    int kept = 0;
    if (s.bestFit && s.size > 0 && s.height > 0) {
        // The largest size in [min, max] whose lines all fit the box.
        int lo = std::max(1, s.bestFitMin), hi = std::max(lo, s.bestFitMax), best = lo;
        TextLayoutSettings probe = s;
        // Truncation would drop the lines that do not fit and make too large a size look right.
        probe.vertical = VerticalWrapMode::Overflow;
        while (lo <= hi) {
            int mid = (lo + hi) / 2;
            // Run sizes scale by the same factor: base size 20 tried at 30 gives 1.5, so a run of
            // 10 becomes 15.
            float sc = static_cast<float>(mid) / s.size;
            Build(runs, probe, sc, widest, total, kept);
            bool fits = total <= s.height + 0.5f && (s.horizontal == HorizontalWrapMode::Wrap || s.width <= 0 ||
                                                      widest <= s.width + 0.5f);
            if (fits) {
                // Bisection: from 10 to 40 it tries 25, and if that fits, 33. When no size fits,
                // best stays at the minimum.
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        scale = static_cast<float>(best) / s.size;
    }
    // Needed after the search too, because the last probe may not have been the best size and
    // ignored truncation.
    Build(runs, s, scale, widest, total, kept);
    out.width = widest;
    out.height = total;
    out.lineCount = kept;
    out.scale = scale;
    // A caller that only measures gets size and line count, with no glyphs.
    if (!s.render) return;
    const float ax = AnchorX(s.alignment), ay = AnchorFromTop(s.alignment);
    // Text taller than the box gives a negative top unless ay is 0, so it spills over the upper
    // edge as well.
    float top = std::round((s.height - total) * ay);
    for (int li = 0; li < kept; ++li) {
        const Line& l = tl_lines[static_cast<size_t>(li)];
        float baseline = top + static_cast<float>(l.m.ascent);
        float x = std::round((s.width - l.width) * ax);
        for (size_t k = l.start; k < l.end; ++k) {
            const Item& it = tl_items[k];
            const fonts::GlyphImage& g = fonts::Glyph(it.face, it.cp);
            // A character without a picture still moves x on by its advance.
            if (g.page && !it.space) {
                float gx = std::round(x + static_cast<float>(g.x)), gy = baseline + static_cast<float>(g.y);
                out.glyphs.push_back({gx, gy, gx + g.width, gy + g.height, g.u0, g.v0, g.u1, g.v1, g.page, it.run});
            }
            x += it.advance;
        }
        top += l.m.lineSkip * s.lineSpacing;
    }
}

}  // namespace engine
