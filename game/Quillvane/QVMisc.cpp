// The kit's static helpers.
#include "Quillvane/QVMisc.h"

#include <chrono>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/storage/Files.h"
#include "engine/text/Base64.h"
#include "engine/text/Format.h"
#include "engine/text/Utf.h"

namespace {

// Collects stateless helpers for text encodings, number texts, random draws and files. Base64 and
// byte conversions pass their text through ToValidUtf8, so broken sequences are replaced and not
// handed on. Malformed Base64, hex and escapes throw QVFormatError, whereas the integer parsers
// return an empty optional. The one setting kept between calls is the picture base address.
int HexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

bool IsAsciiAlnum(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The picture endpoint's base address is a setting of the build.
const std::string& PictureBaseUrl() {
    // Filled on the first call and kept for the rest of the run. A missing setting is kept as
    // well, so the error is logged once and a settings file added later is not noticed.
    static const std::string url = [] {
        const auto path = std::filesystem::path(engine::Application::dataPath()) / "settings" / "QVMisc.json";
        if (auto text = engine::files::ReadAll(path)) {
            // Parsing without exceptions gives a discarded value for malformed text, which then
            // fails the is_object test. That test must come first, as the key lookup needs an
            // object.
            auto json = nlohmann::json::parse(*text, nullptr, false);
            if (json.is_object() && json.contains("FacebookPictureBaseUrl") && json["FacebookPictureBaseUrl"].is_string())
                return json["FacebookPictureBaseUrl"].get<std::string>();
        }
        engine::Log::Error("QVMisc: settings/QVMisc.json has no FacebookPictureBaseUrl");
        return std::string();
    }();
    return url;
}

const char* PictureTypeName(FBPictureType type) {
    switch (type) {
        case FBPictureType::Normal: return "Normal";
        case FBPictureType::Large: return "Large";
        case FBPictureType::Square: return "Square";
    }
    // Reached only by a value outside the named enumerators.
    return "Normal";
}

void RefuseRoot(const std::filesystem::path& path) {
    if (path.empty() || path == path.root_path())
        throw std::invalid_argument("refusing to remove an empty path or a file-system root");
}

}  // namespace

std::string QVMisc::ToValidUtf8(std::string_view text) {
    if (engine::IsValidUtf8(text)) return std::string(text);
    // The trip through UTF-16 replaces broken sequences with U+FFFD. Binary data therefore does
    // not survive this function unchanged.
    return engine::Utf16ToUtf8(engine::Utf8ToUtf16(text));
}

std::string QVMisc::EncodeBase64(std::string_view text) { return engine::Base64Encode(ToValidUtf8(text)); }

std::string QVMisc::DecodeBase64(std::string_view text) {
    auto bytes = engine::Base64Decode(text);
    if (!bytes) throw QVFormatError("The input is not a valid Base-64 string.");
    return ToValidUtf8(*bytes);
}

std::string QVMisc::byte2Hex(std::span<const uint8_t> bytes) {
    // The last argument asks for upper-case digits; hex2Byte accepts both cases.
    return engine::HexEncode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), true);
}

std::vector<uint8_t> QVMisc::hex2Byte(std::string_view hex) {
    // Checked before the loop, which reads two characters at a time and relies on the second one
    // being there.
    if (hex.size() % 2 != 0) throw QVFormatError("hexadecimal text of odd length");
    std::vector<uint8_t> out;
    out.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int hi = HexValue(static_cast<unsigned char>(hex[i]));
        const int lo = HexValue(static_cast<unsigned char>(hex[i + 1]));
        if (hi < 0 || lo < 0) throw QVFormatError("hexadecimal text with a character that is not a hex digit");
        // The text "3F" gives 3 * 16 + 15 = 63.
        out.push_back(static_cast<uint8_t>(hi * 16 + lo));
    }
    return out;
}

std::string QVMisc::ByteToString(std::span<const uint8_t> bytes) {
    return ToValidUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::vector<uint8_t> QVMisc::StringToByte(std::string_view text) {
    const std::string valid = ToValidUtf8(text);
    return std::vector<uint8_t>(valid.begin(), valid.end());
}

std::string QVMisc::EncodeNonAsciiCharacters(std::string_view text) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (char16_t unit : engine::Utf8ToUtf16(text)) {
        if (unit < 128) {
            out.push_back(static_cast<char>(unit));
            continue;
        }
        out += "\\u";
        // Takes four bits at a time from the top, so the unit 0x00E9 is written as 00e9. A
        // character beyond the 16-bit range arrives as two surrogate units and so yields two
        // escapes.
        for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kDigits[(unit >> shift) & 0xF]);
    }
    return out;
}

std::string QVMisc::DecodeEncodedNonAsciiCharacters(std::string_view text) {
    const std::u16string in = engine::Utf8ToUtf16(text);
    std::u16string out;
    out.reserve(in.size());
    size_t i = 0;
    while (i < in.size()) {
        // A match is a backslash, 'u' and four ASCII letters or digits; matches are fixed-length,
        // so trying each position in turn finds them left to right without overlap.
        const bool match = in[i] == u'\\' && i + 5 < in.size() && in[i + 1] == u'u' && IsAsciiAlnum(in[i + 2]) &&
                           IsAsciiAlnum(in[i + 3]) && IsAsciiAlnum(in[i + 4]) && IsAsciiAlnum(in[i + 5]);
        if (!match) {
            out.push_back(in[i++]);
            continue;
        }
        unsigned value = 0;
        for (size_t k = 2; k < 6; ++k) {
            const int d = HexValue(in[i + k]);
            // The match above accepts any ASCII letter, so an escape ending in 00zz gets this far
            // and throws. One with fewer than four letters or digits is no match and is copied as
            // it stands.
            if (d < 0) throw QVFormatError("escape with a character that is not a hex digit");
            value = value * 16 + static_cast<unsigned>(d);
        }
        out.push_back(static_cast<char16_t>(value));
        i += 6;
    }
    // Escaped surrogate pairs join here; a lone one becomes U+FFFD.
    return engine::Utf16ToUtf8(out);
}

std::string QVMisc::GetOrdinalSuffix(int32_t number) {
    if (number < 0) return "";
    // The teens come before the last digit: 111 leaves 11 and takes "th", while 121 leaves 21 and
    // goes on to take "st".
    switch (number % 100) {
        case 11:
        case 12:
        case 13: return "th";
        default: break;
    }
    switch (number % 10) {
        case 1: return "st";
        case 2: return "nd";
        case 3: return "rd";
        default: return "th";
    }
}

std::string QVMisc::ToOrdinal(int32_t number) { return std::to_string(number) + GetOrdinalSuffix(number); }

std::string QVMisc::ToTimeString(int32_t seconds) {
    // Hours are not wrapped at a day: 3725 gives 01:02:05 and 90000 gives 25:00:00.
    return engine::Format("{0:D2}:{1:D2}:{2:D2}", seconds / 3600, (seconds % 3600) / 60, seconds % 60);
}

std::string QVMisc::ToNumberString(int32_t number) { return engine::FormatNumber(number, "#,##0"); }

bool QVMisc::IsLatinString(std::string_view text) {
    // A UTF-16 unit below 128 is exactly a UTF-8 byte below 128; any other byte belongs to
    // a unit of 128 or more (or to a broken sequence, which reads as U+FFFD).
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 128) return false;
    return true;
}

int32_t QVMisc::RandomRange(int32_t minimum, int32_t maximum) {
    if (minimum > maximum) throw std::out_of_range("RandomRange: minimum is above maximum");
    engine::RandomSource rng;
    return rng.Range(minimum, maximum);
}

int32_t QVMisc::SafeRandom() {
    engine::RandomSource rng;
    constexpr uint32_t kNonNegative = INT32_MAX;  // [0, 2^31 - 1), as a non-negative draw
    const uint32_t a = rng.NextBelow(kNonNegative);
    const uint32_t b = rng.NextBelow(kNonNegative);
    const uint32_t c = rng.NextBelow(kNonNegative);
    // The third draw normally decides, giving 0 to 999999. Only when the first two draws coincide
    // does the code go on to a fourth draw mixed with the clock's milliseconds, reduced to the
    // same range.
    if (a != b) return static_cast<int32_t>(c % 1000000u);
    const uint32_t d = rng.NextBelow(kNonNegative);
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now).count() % 1000;
    // 64-bit sum: d plus the milliseconds could pass the 32-bit range.
    return static_cast<int32_t>((static_cast<int64_t>(d) + millis) % 1000000);
}

std::string QVMisc::GetFacebookPictureURL(std::string_view userId, FBPictureType type) {
    return PictureBaseUrl() + engine::Format("/{0}/picture?type={1}", userId, PictureTypeName(type));
}

std::string QVMisc::GetFacebookPictureURL(int64_t userId, FBPictureType type) {
    return GetFacebookPictureURL(std::to_string(userId), type);
}

int64_t QVMisc::GetFileSize(const std::string& path) {
    auto size = engine::files::Size(path);
    // A size that cannot be read comes back as 0, so the caller cannot tell it from an empty file.
    return size ? static_cast<int64_t>(*size) : 0;
}

void QVMisc::RemoveDirecotry(const std::string& path) {
    const std::filesystem::path p(path);
    RefuseRoot(p);
    // A missing path or a path to a plain file is left alone without an error. A removal that
    // fails throws std::filesystem::filesystem_error.
    if (std::filesystem::is_directory(p)) std::filesystem::remove_all(p);
}

void QVMisc::RemoveFile(const std::string& path) {
    const std::filesystem::path p(path);
    RefuseRoot(p);
    // Directories and missing paths are passed over silently here, too.
    if (std::filesystem::is_regular_file(p)) std::filesystem::remove(p);
}

bool QVMisc::BetweenInt(int32_t target, int32_t minimum, int32_t maximum, bool includeMinimum, bool includeMaximum) {
    const bool aboveMin = includeMinimum ? target >= minimum : target > minimum;
    const bool belowMax = includeMaximum ? target <= maximum : target < maximum;
    return aboveMin && belowMax;
}

std::optional<int64_t> QVMisc::ParseInt64(std::string_view text) {
    size_t b = 0, e = text.size();
    while (b < e && IsSpace(text[b])) ++b;
    while (e > b && IsSpace(text[e - 1])) --e;
    bool negative = false;
    // At most one sign is taken; in "+-5" the minus then fails the digit test.
    if (b < e && (text[b] == '+' || text[b] == '-')) negative = text[b++] == '-';
    // Covers empty text, text of spaces alone and a sign without digits.
    if (b == e) return std::nullopt;
    // Accumulate the magnitude in unsigned 64 bits, refusing anything past 2^63.
    constexpr uint64_t kLimit = static_cast<uint64_t>(INT64_MAX) + 1;
    uint64_t magnitude = 0;
    for (size_t i = b; i < e; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        const auto digit = static_cast<uint64_t>(c - '0');
        // Tested before multiplying, so the magnitude cannot wrap. After 922337203685477580 a
        // final digit 8 is accepted, giving exactly 2^63, and a 9 is refused.
        if (magnitude > (kLimit - digit) / 10) return std::nullopt;
        magnitude = magnitude * 10 + digit;
    }
    // The magnitude 2^63 has no positive counterpart in int64_t, so it is mapped straight to
    // INT64_MIN instead of being cast and negated.
    if (negative) return magnitude == kLimit ? INT64_MIN : -static_cast<int64_t>(magnitude);
    // Without a minus sign 2^63 is one past INT64_MAX.
    if (magnitude == kLimit) return std::nullopt;
    return static_cast<int64_t>(magnitude);
}

std::optional<int32_t> QVMisc::ParseInt32(std::string_view text) {
    auto v = ParseInt64(text);
    // Parsed in 64 bits first, so 2147483648 is seen at its true value and refused instead of
    // wrapping to a negative number.
    if (!v || *v < INT32_MIN || *v > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(*v);
}
