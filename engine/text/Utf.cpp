// UTF-8 / UTF-16 conversion with the Unicode "maximal subpart" replacement rule.
#include "engine/text/Utf.h"

#include <cstdint>

namespace engine {
namespace {

// Converts text between UTF-8 and UTF-16 and checks UTF-8, walking the input one code point at a
// time. DecodeOne does the reading for both Utf8ToUtf16 and IsValidUtf8; it reports how many bytes
// to skip, at least one, so their loops advance on broken input too. The converter can ignore the
// `bad` flag because the replacement character is already the returned value, while the validator
// stops at the first flag. AppendUtf8 is the writing half of Utf16ToUtf8.
constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at text[pos]. On success returns it and sets `length`; on an
// ill-formed sequence returns kReplacement with `length` covering the bytes to skip (at
// least one) and sets `bad`.
char32_t DecodeOne(std::string_view text, size_t pos, size_t& length, bool& bad) {
    // Where char is signed, bytes from 0x80 up would be negative without this cast and pass for
    // ASCII.
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(pos);
    bad = false;
    length = 1;
    if (lead < 0x80) return lead;

    int trail;
    char32_t cp;
    // The allowed range of the second byte excludes overlongs, surrogates and > U+10FFFF.
    uint8_t lo = 0x80, hi = 0xBF;
    // C0 and C1 could only begin overlong two-byte forms, so they fall through to the last branch.
    if (lead >= 0xC2 && lead <= 0xDF) {
        trail = 1;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        trail = 2;
        cp = lead & 0x0F;
        if (lead == 0xE0) lo = 0xA0;
        if (lead == 0xED) hi = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        trail = 3;
        cp = lead & 0x07;
        if (lead == 0xF0) lo = 0x90;
        if (lead == 0xF4) hi = 0x8F;
    } else {
        bad = true;
        return kReplacement;
    }
    for (int i = 1; i <= trail; ++i) {
        if (pos + i >= text.size()) {
            bad = true;
            length = static_cast<size_t>(i);
            return kReplacement;
        }
        const uint8_t b = byte(pos + i);
        const bool ok = i == 1 ? (b >= lo && b <= hi) : (b >= 0x80 && b <= 0xBF);
        if (!ok) {
            bad = true;
            // The offending byte is not counted, so it is decoded afresh as a lead: E2 82 41 gives
            // one U+FFFD for two bytes, then 'A'.
            length = static_cast<size_t>(i);
            return kReplacement;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    length = static_cast<size_t>(trail) + 1;
    return cp;
}

// Expects a scalar value, since a surrogate would be encoded as it is; Utf16ToUtf8 filters those
// out first.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    // Enough for any input: no byte yields more than one unit, and four-byte forms yield two.
    out.reserve(utf8.size());
    size_t pos = 0;
    while (pos < utf8.size()) {
        size_t length;
        bool bad;
        const char32_t cp = DecodeOne(utf8, pos, length, bad);
        pos += length;
        if (cp < 0x10000) {
            out += static_cast<char16_t>(cp);
        } else {
            // U+1F600 leaves v = 0xF600, which splits into D83D and DE00.
            const char32_t v = cp - 0x10000;
            out += static_cast<char16_t>(0xD800 + (v >> 10));
            out += static_cast<char16_t>(0xDC00 + (v & 0x3FF));
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size(); ++i) {
        const char32_t unit = utf16[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
            // Skips the low half just consumed, which would otherwise come out as a lone
            // surrogate.
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            AppendUtf8(out, kReplacement);
        } else {
            AppendUtf8(out, unit);
        }
    }
    return out;
}

// Empty text is valid, and so is a properly encoded U+FFFD, because the flag is tested and not the
// value.
bool IsValidUtf8(std::string_view text) {
    size_t pos = 0;
    while (pos < text.size()) {
        size_t length;
        bool bad;
        DecodeOne(text, pos, length, bad);
        if (bad) return false;
        pos += length;
    }
    return true;
}

}  // namespace engine
