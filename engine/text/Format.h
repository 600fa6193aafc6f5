// .NET-style composite formatting ("{0:N0} fish") with the invariant culture.
#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

// One argument of Format: an integer, a floating-point number or a text. A float keeps its
// single precision so that it prints as the shortest text that reads back as that float.
// bool prints "True"/"False" and char prints as a character, as they do in .NET.
class FormatArg {
public:
    enum class Kind : uint8_t { Integer, Double, Float, String };

    template <std::integral T>
    FormatArg(T value) {  // NOLINT(google-explicit-constructor)
        if constexpr (std::is_same_v<T, bool>) {
            m_kind = Kind::String;
            m_text = value ? "True" : "False";
        } else if constexpr (std::is_same_v<T, char>) {
            m_kind = Kind::String;
            m_text.assign(1, value);
        } else {
            m_kind = Kind::Integer;
            m_bytes = sizeof(T);
            if constexpr (std::is_signed_v<T>) {
                m_negative = value < 0;
                // Widen before negating so that the minimum value does not overflow.
                const auto wide = static_cast<int64_t>(value);
                m_magnitude = m_negative ? 0 - static_cast<uint64_t>(wide) : static_cast<uint64_t>(wide);
            } else {
                m_magnitude = static_cast<uint64_t>(value);
            }
        }
    }
    FormatArg(double value) : m_kind(Kind::Double), m_double(value) {}  // NOLINT
    FormatArg(float value) : m_kind(Kind::Float), m_double(value) {}    // NOLINT
    FormatArg(const char* text) : m_kind(Kind::String), m_text(text ? text : "") {}  // NOLINT
    FormatArg(std::string text) : m_kind(Kind::String), m_text(std::move(text)) {}  // NOLINT
    FormatArg(std::string_view text) : m_kind(Kind::String), m_text(text) {}        // NOLINT

    Kind kind() const { return m_kind; }
    bool negative() const { return m_negative; }        // Integer
    uint64_t magnitude() const { return m_magnitude; }  // Integer: absolute value
    int byteWidth() const { return m_bytes; }           // Integer: size of the source type
    double number() const { return m_double; }          // Double and Float
    const std::string& text() const { return m_text; }  // String

private:
    Kind m_kind;
    bool m_negative = false;
    int m_bytes = 8;
    uint64_t m_magnitude = 0;
    double m_double = 0;
    std::string m_text;
};

// Replaces "{index[,alignment][:format]}" items; "{{" and "}}" are literal braces. Numeric
// formats: standard D, N, F, E, G, R, P, X (with an optional precision) and custom ones built
// from 0 # . , % and quoted literals, with up to three ';' sections. Rounding is half away
// from zero; a result that rounds to zero carries no minus sign. Throws std::invalid_argument
// for a malformed pattern, an index past the arguments or an unsupported format.
std::string Format(std::string_view pattern, const std::vector<FormatArg>& args);

template <class... A>
std::string Format(std::string_view pattern, const A&... args) {
    return Format(pattern, std::vector<FormatArg>{FormatArg(args)...});
}

// One value with one format string, as in value.ToString(fmt). An empty fmt is "G".
std::string FormatNumber(const FormatArg& value, std::string_view fmt);
inline std::string FormatNumber(double value, std::string_view fmt) { return FormatNumber(FormatArg(value), fmt); }
inline std::string FormatNumber(float value, std::string_view fmt) { return FormatNumber(FormatArg(value), fmt); }
template <std::integral T>
std::string FormatNumber(T value, std::string_view fmt) {
    return FormatNumber(FormatArg(value), fmt);
}

}  // namespace engine
