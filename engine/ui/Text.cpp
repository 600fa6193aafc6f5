// Rich-text parsing and the layout measure of text labels.
#include "engine/ui/Text.h"

#include <cctype>
#include <cmath>
#include <optional>

namespace engine {
namespace {

// Turns tagged text into runs of one look each and estimates how much room a label takes.
// ParseRichText scans byte by byte, asks ReadTag at each '<', and keeps a stack of the styles to
// go back to; text gathers in a pending string that is flushed whenever the style is about to
// change. StripRichText joins the text of those runs, and the estimate measures the result.
// Measure uses the installed measurer if there is one and the estimate otherwise, and both
// preferred sizes go through it.
struct NamedColor {
    const char* name;
    uint32_t rgb;
};
constexpr NamedColor kNamedColors[] = {
    {"aqua", 0x00ffff}, {"black", 0x000000}, {"blue", 0x0000ff}, {"brown", 0xa52a2a},
    {"cyan", 0x00ffff}, {"darkblue", 0x0000a0}, {"fuchsia", 0xff00ff}, {"green", 0x008000},
    {"grey", 0x808080}, {"gray", 0x808080}, {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},
    {"magenta", 0xff00ff}, {"maroon", 0x800000}, {"navy", 0x000080}, {"olive", 0x808000},
    {"orange", 0xffa500}, {"purple", 0x800080}, {"red", 0xff0000}, {"silver", 0xc0c0c0},
    {"teal", 0x008080}, {"white", 0xffffff}, {"yellow", 0xffff00},
};

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Takes off one pair of equal quotes. The size check leaves a lone quote as it is, since it would
// otherwise count as both its own start and end.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '\'' || v.front() == '"') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Empty means no usable colour: a '#' value must have exactly six or eight hex digits, and
// anything else must match the table after lowercasing.
std::optional<Color> ParseColor(std::string_view v) {
    v = Unquote(v);
    if (!v.empty() && v[0] == '#') {
        std::string_view hex = v.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        // The fourth byte starts at 255, so six digits give an opaque colour: #ff8000 fills in
        // 255, 128, 0 and leaves alpha at 1.
        uint32_t bytes[4] = {0, 0, 0, 255};
        for (size_t i = 0; i < hex.size(); i += 2) {
            int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            bytes[i / 2] = static_cast<uint32_t>(hi * 16 + lo);
        }
        return Color(bytes[0] / 255.0f, bytes[1] / 255.0f, bytes[2] / 255.0f, bytes[3] / 255.0f);
    }
    std::string name = Lower(v);
    for (const auto& n : kNamedColors)
        if (name == n.name) return Color::FromRGB(n.rgb);
    return std::nullopt;
}

// A colour given by a name of letters, known or not.
bool IsColorName(std::string_view v) {
    v = Unquote(v);
    if (v.empty()) return false;
    for (char c : v)
        if (!std::isalpha(static_cast<unsigned char>(c))) return false;
    return true;
}

std::optional<int> ParseSize(std::string_view v) {
    v = Unquote(v);
    // Six digits at most keep n at or below 999999, so the sum can't overflow an int.
    if (v.empty() || v.size() > 6) return std::nullopt;
    int n = 0;
    for (char c : v) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    // Zero is refused here; a minus sign already failed the digit check.
    if (n <= 0) return std::nullopt;
    return n;
}

enum class Tag { Bold, Italic, Color, Size };

struct Style {
    Color color;
    int size;
    bool bold = false, italic = false;
};

// Holds the whole style from before the tag, so closing it restores colour, size, bold and italic
// together, whatever the nesting.
struct Open {
    Tag tag;
    Style before;
};

// Reads the tag starting at text[pos] == '<'. On success returns its length and fills the
// fields; a closing tag sets `closing`.
size_t ReadTag(std::string_view text, size_t pos, Tag& tag, bool& closing, std::string_view& value) {
    size_t end = text.find('>', pos + 1);
    if (end == std::string_view::npos) return 0;
    std::string_view body = text.substr(pos + 1, end - pos - 1);
    closing = !body.empty() && body[0] == '/';
    if (closing) body.remove_prefix(1);
    std::string_view name = body, arg;
    bool hasArg = false;
    if (size_t eq = body.find('='); eq != std::string_view::npos) {
        name = body.substr(0, eq);
        arg = body.substr(eq + 1);
        hasArg = true;
    }
    // Only case is forgiven: a space inside the brackets, as in "<b >", makes the name match
    // nothing and the tag stays text.
    std::string lname = Lower(name);
    if (lname == "b") tag = Tag::Bold;
    else if (lname == "i") tag = Tag::Italic;
    else if (lname == "color") tag = Tag::Color;
    else if (lname == "size") tag = Tag::Size;
    else return 0;
    // A closing tag takes no value; an opening one must have a value for colour and size and must
    // not for bold and italic.
    if (closing) {
        if (hasArg) return 0;
    } else if ((tag == Tag::Color || tag == Tag::Size) != hasArg) {
        return 0;
    }
    value = arg;
    // The length counts both brackets, so "<b>" gives 3. A real tag is never 0 long, which leaves
    // 0 free to mean that this is no tag.
    return end - pos + 1;
}

}  // namespace

std::vector<TextRun> Text::ParseRichText(std::string_view text, Color baseColor, int baseSize) {
    std::vector<TextRun> runs;
    Style style{baseColor, baseSize};
    std::vector<Open> stack;
    std::string pending;

    // Has to run before style changes, because the pending text belongs to the old style.
    // Comparing with the last run merges equal neighbours: "a<b></b>b" ends as the single run
    // "ab".
    auto flush = [&] {
        if (pending.empty()) return;
        if (!runs.empty()) {
            TextRun& last = runs.back();
            if (last.color == style.color && last.size == style.size && last.bold == style.bold &&
                last.italic == style.italic) {
                last.text += pending;
                pending.clear();
                return;
            }
        }
        runs.push_back({pending, style.color, style.size, style.bold, style.italic});
        pending.clear();
    };

    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            Tag tag = Tag::Bold;
            bool closing = false;
            std::string_view value;
            if (size_t len = ReadTag(text, i, tag, closing, value)) {
                bool applied = false;
                if (closing) {
                    // Only the innermost open tag can be closed. In "<b><i>x</b>" the italic is on
                    // top, so "</b>" stays as text and the run is "x</b>", bold and italic.
                    if (!stack.empty() && stack.back().tag == tag) {
                        flush();
                        style = stack.back().before;
                        stack.pop_back();
                        applied = true;
                    }
                } else {
                    Style next = style;
                    switch (tag) {
                        case Tag::Bold: next.bold = true; applied = true; break;
                        case Tag::Italic: next.italic = true; applied = true; break;
                        case Tag::Color:
                            // A malformed value such as "#12" is neither a colour nor a name of
                            // letters, so nothing is applied and the tag is kept as text.
                            if (auto c = ParseColor(value)) { next.color = *c; applied = true; }
                            // A name we do not know still works as a tag, in the text's own colour.
                            else if (IsColorName(value)) { next.color = baseColor; applied = true; }
                            break;
                        case Tag::Size:
                            if (auto s = ParseSize(value)) { next.size = *s; applied = true; }
                            break;
                    }
                    if (applied) {
                        flush();
                        stack.push_back({tag, style});
                        style = next;
                    }
                }
                if (applied) {
                    i += len;
                    continue;
                }
            }
        }
        // A refused tag adds just its '<' and the scan goes on with the next byte, so a good tag
        // inside is still found: "<<b>x" gives a plain "<" and a bold "x".
        pending += text[i];
        ++i;
    }
    flush();
    return runs;
}

std::string Text::StripRichText(std::string_view text) {
    std::string out;
    // Colour and size are placeholders here, as only the text of the runs is used.
    for (const TextRun& r : ParseRichText(text, Color::White(), 1)) out += r.text;
    return out;
}

namespace {
// A static inside the function is built on first use, so a measurer can be set even during static
// initialisation.
Text::Measurer& MeasurerSlot() {
    static Text::Measurer m;
    return m;
}

// Rough measure for headless runs: a fixed advance per code point and greedy wrapping.
Vec2 EstimateSize(const Text& t, float wrapWidth) {
    std::string plain = t.supportRichText ? Text::StripRichText(t.text) : t.text;
    float em = static_cast<float>(t.fontSize);
    // At font size 20 and line spacing 1 a character advances 11 units and a line is 23 high.
    float advance = 0.55f * em, lineHeight = 1.15f * em * t.lineSpacing;
    int lines = 1;
    float lineWidth = 0, widest = 0;
    for (size_t i = 0; i < plain.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(plain[i]);
        // UTF-8 bytes of the form 10xxxxxx continue a code point, so a three-byte Korean syllable
        // advances once.
        if ((c & 0xC0) == 0x80) continue;  // continuation byte
        if (c == '\n') {
            widest = std::max(widest, lineWidth);
            lineWidth = 0;
            ++lines;
            continue;
        }
        // Breaks fall between characters, not words. At advance 11 and wrap 30, two fit (22) and
        // the third (33) starts a new line. The small tolerance absorbs float rounding, and the
        // lineWidth check lets a character wider than the wrap stand alone instead of leaving an
        // empty line before it.
        if (wrapWidth > 0 && lineWidth + advance > wrapWidth + 1e-3f && lineWidth > 0) {
            widest = std::max(widest, lineWidth);
            lineWidth = 0;
            ++lines;
        }
        lineWidth += advance;
    }
    // The last line has no break after it to record its width.
    widest = std::max(widest, lineWidth);
    if (plain.empty()) return {0, 0};
    return {widest, lines * lineHeight};
}
}  // namespace

void Text::SetMeasurer(Measurer measurer) { MeasurerSlot() = std::move(measurer); }

Vec2 Text::Measure(float wrapWidth) const {
    if (auto& m = MeasurerSlot()) return m(*this, wrapWidth);
    return EstimateSize(*this, wrapWidth);
}

float Text::preferredWidth() const { return Measure(0).x; }

// Height depends on the rectangle's current width when wrapping, so that width must be settled
// first. With overflow, or without a rectangle, wrap stays 0 and only line breaks in the text
// start new lines.
float Text::preferredHeight() const {
    float wrap = 0;
    if (horizontalOverflow == HorizontalWrapMode::Wrap)
        if (RectTransform* rt = rectTransform()) wrap = rt->rect().width;
    return Measure(wrap).y;
}

}  // namespace engine
