// Composite and numeric formatting: numbers become exact decimal digit strings first, so
// rounding is decided on the true value and never on a binary approximation of it.
#include "engine/text/Format.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace engine {
namespace {

[[noreturn]] void Fail(const std::string& what) { throw std::invalid_argument("Format: " + what); }

// value = (negative ? -1 : 1) * 0.DIGITS * 10^scale; digits carry no leading or trailing
// zeros, so zero is an empty digit string.
struct Decimal {
    bool negative = false;
    std::string digits;
    int scale = 0;

    bool IsZero() const { return digits.empty(); }
    // The digit `index` places right of the leading position, '0' outside the digit string.
    char DigitAt(int index) const {
        return index >= 0 && index < static_cast<int>(digits.size()) ? digits[static_cast<size_t>(index)] : '0';
    }
    // k-th digit after the decimal point.
    char FractionDigit(int k) const { return DigitAt(scale + k); }
    int IntegerDigitCount() const { return scale > 0 ? scale : 0; }
};

void Trim(Decimal& d) {
    size_t lead = 0;
    while (lead < d.digits.size() && d.digits[lead] == '0') ++lead;
    d.digits.erase(0, lead);
    d.scale -= static_cast<int>(lead);
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) d.scale = 0;
}

// Keeps the first `keep` digits, rounding half away from zero on the next one.
void RoundToDigits(Decimal& d, int keep) {
    if (keep >= static_cast<int>(d.digits.size())) return;
    if (keep < 0) {
        d.digits.clear();
        d.scale = 0;
        return;
    }
    const bool up = d.digits[static_cast<size_t>(keep)] >= '5';
    d.digits.resize(static_cast<size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9') d.digits[static_cast<size_t>(i--)] = '0';
        if (i >= 0) {
            ++d.digits[static_cast<size_t>(i)];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            ++d.scale;
        }
    }
    Trim(d);
}

void RoundToDecimals(Decimal& d, int decimals) {
    if (!d.IsZero()) RoundToDigits(d, d.scale + decimals);
}

Decimal FromInteger(bool negative, uint64_t magnitude) {
    Decimal d;
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, magnitude);
    d.digits.assign(buf, r.ptr);
    d.scale = static_cast<int>(d.digits.size());
    d.negative = negative;
    Trim(d);
    return d;
}

// Parses to_chars output ("123.45" or "1.2345e+02") of a non-negative finite number.
Decimal FromChars(std::string_view text, bool negative) {
    Decimal d;
    d.negative = negative;
    int exponent = 0;
    const size_t e = text.find('e');
    if (e != std::string_view::npos) {
        std::string_view exp = text.substr(e + 1);
        if (!exp.empty() && exp[0] == '+') exp.remove_prefix(1);
        std::from_chars(exp.data(), exp.data() + exp.size(), exponent);
        text = text.substr(0, e);
    }
    const size_t point = text.find('.');
    const size_t intLen = point == std::string_view::npos ? text.size() : point;
    d.digits.reserve(text.size());
    for (const char c : text)
        if (c != '.') d.digits += c;
    d.scale = static_cast<int>(intLen) + exponent;
    Trim(d);
    return d;
}

// The exact decimal value of a finite double: a double is m * 2^e, which has exactly -e
// digits after the point when e < 0.
Decimal ExactDigits(double value) {
    const double a = std::fabs(value);
    if (a == 0) return Decimal{};
    int e2;
    const double f = std::frexp(a, &e2);
    auto m = static_cast<uint64_t>(std::ldexp(f, 53));
    int exp = e2 - 53;
    while ((m & 1) == 0) {
        m >>= 1;
        ++exp;
    }
    const int precision = exp < 0 ? -exp : 0;
    std::string buf(static_cast<size_t>(precision) + 320, '\0');
    const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), a, std::chars_format::fixed, precision);
    return FromChars(std::string_view(buf.data(), static_cast<size_t>(r.ptr - buf.data())), std::signbit(value));
}

// The shortest digits that read back as the same value (as float when single).
Decimal ShortestDigits(double value, bool single) {
    char buf[64];
    const auto r = single ? std::to_chars(buf, buf + sizeof buf, std::fabs(static_cast<float>(value)),
                                          std::chars_format::scientific)
                          : std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
    return FromChars(std::string_view(buf, static_cast<size_t>(r.ptr - buf)), std::signbit(value));
}

void AppendSign(std::string& out, const Decimal& d) {
    if (d.negative && !d.IsZero()) out += '-';
}

// Integer digits of d, at least minDigits long, with ',' every three places when grouped.
void AppendInteger(std::string& out, const Decimal& d, int minDigits, bool group) {
    const int shown = std::max(d.IntegerDigitCount(), minDigits);
    for (int pos = shown - 1; pos >= 0; --pos) {
        out += d.DigitAt(d.scale - 1 - pos);
        if (group && pos > 0 && pos % 3 == 0) out += ',';
    }
}

void AppendFraction(std::string& out, const Decimal& d, int decimals) {
    if (decimals <= 0) return;
    out += '.';
    for (int k = 0; k < decimals; ++k) out += d.FractionDigit(k);
}

void AppendExponent(std::string& out, int exponent, char letter, int minDigits) {
    out += letter;
    out += exponent < 0 ? '-' : '+';
    const std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
    if (static_cast<int>(digits.size()) < minDigits) out.append(static_cast<size_t>(minDigits) - digits.size(), '0');
    out += digits;
}

// "G": plain digits, or scientific when the exponent is -5 or less or reaches `limit`.
std::string GeneralText(const Decimal& d, int limit, char expLetter) {
    std::string out;
    AppendSign(out, d);
    if (d.IsZero()) return out + "0";
    const int exponent = d.scale - 1;
    const int count = static_cast<int>(d.digits.size());
    if (exponent < -4 || exponent >= limit) {
        out += d.digits[0];
        if (count > 1) {
            out += '.';
            out.append(d.digits, 1);
        }
        AppendExponent(out, exponent, expLetter, 2);
    } else if (d.scale <= 0) {
        out += "0.";
        out.append(static_cast<size_t>(-d.scale), '0');
        out += d.digits;
    } else {
        AppendInteger(out, d, 1, false);
        if (count > d.scale) {
            out += '.';
            out.append(d.digits, static_cast<size_t>(d.scale));
        }
    }
    return out;
}

std::string NonFinite(double v) {
    if (std::isnan(v)) return "NaN";
    return v < 0 ? "-Infinity" : "Infinity";
}

// ---- custom formats ("#,##0.00", "00", "0.0 'pt'") ----

struct Token {
    enum Type { Zero, Hash, Point, Comma, Percent, PerMille, Literal } type;
    std::string text;
};

// Splits at ';' outside quotes and escapes.
std::vector<std::string_view> Sections(std::string_view fmt) {
    std::vector<std::string_view> out;
    size_t start = 0;
    char quote = 0;
    for (size_t i = 0; i < fmt.size(); ++i) {
        const char c = fmt[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '\\') {
            ++i;
        } else if (c == ';') {
            out.push_back(fmt.substr(start, i - start));
            start = i + 1;
        }
    }
    out.push_back(fmt.substr(start));
    return out;
}

std::vector<Token> Tokenize(std::string_view fmt) {
    std::vector<Token> tokens;
    const auto literal = [&](std::string_view s) {
        if (!tokens.empty() && tokens.back().type == Token::Literal)
            tokens.back().text += s;
        else
            tokens.push_back({Token::Literal, std::string(s)});
    };
    for (size_t i = 0; i < fmt.size(); ++i) {
        const char c = fmt[i];
        switch (c) {
            case '0': tokens.push_back({Token::Zero, {}}); break;
            case '#': tokens.push_back({Token::Hash, {}}); break;
            case '.': tokens.push_back({Token::Point, {}}); break;
            case ',': tokens.push_back({Token::Comma, {}}); break;
            case '%': tokens.push_back({Token::Percent, {}}); break;
            case '\'':
            case '"': {
                const size_t end = fmt.find(c, i + 1);
                if (end == std::string_view::npos) Fail("unterminated quote in format");
                literal(fmt.substr(i + 1, end - i - 1));
                i = end;
                break;
            }
            case '\\':
                if (i + 1 >= fmt.size()) Fail("format ends in an escape");
                literal(fmt.substr(++i, 1));
                break;
            case 'E':
            case 'e': {
                size_t j = i + 1;
                if (j < fmt.size() && (fmt[j] == '+' || fmt[j] == '-')) ++j;
                if (j < fmt.size() && fmt[j] == '0') Fail("scientific custom formats are not supported");
                literal(fmt.substr(i, 1));
                break;
            }
            default:
                if (fmt.substr(i, 3) == "\xE2\x80\xB0") {  // per mille sign
                    tokens.push_back({Token::PerMille, {}});
                    i += 2;
                } else {
                    literal(fmt.substr(i, 1));
                }
        }
    }
    return tokens;
}

std::string FormatCustom(Decimal d, std::string_view fmt) {
    const auto sections = Sections(fmt);
    if (sections.size() > 3) Fail("too many sections in format");
    size_t index = d.IsZero() ? 2 : d.negative ? 1 : 0;
    if (index >= sections.size() || sections[index].empty()) index = 0;
    // The negative section writes its own sign.
    const bool sign = index == 0;
    const std::vector<Token> tokens = Tokenize(sections[index]);

    // Layout: placeholder counts around the decimal point, where the first and last '0'
    // sit, and whether commas group digits or (right before the point) scale by 1000.
    int digitCount = 0, decimalPos = -1, firstZero = -1, lastZero = -1;
    int thousandPos = -1, thousandCount = 0, scaleAdjust = 0;
    bool grouping = false;
    for (const Token& t : tokens) {
        switch (t.type) {
            case Token::Zero:
                if (firstZero < 0) firstZero = digitCount;
                lastZero = ++digitCount;
                break;
            case Token::Hash: ++digitCount; break;
            case Token::Point:
                if (decimalPos < 0) decimalPos = digitCount;
                break;
            case Token::Comma:
                if (digitCount > 0 && decimalPos < 0) {
                    if (thousandPos >= 0) {
                        if (thousandPos == digitCount) {
                            ++thousandCount;
                            break;
                        }
                        grouping = true;
                    }
                    thousandPos = digitCount;
                    thousandCount = 1;
                }
                break;
            case Token::Percent: scaleAdjust += 2; break;
            case Token::PerMille: scaleAdjust += 3; break;
            case Token::Literal: break;
        }
    }
    if (decimalPos < 0) decimalPos = digitCount;
    if (thousandPos >= 0) {
        if (thousandPos == decimalPos)
            scaleAdjust -= 3 * thousandCount;
        else
            grouping = true;
    }

    if (!d.IsZero()) d.scale += scaleAdjust;
    const int maxFraction = digitCount - decimalPos;
    RoundToDecimals(d, maxFraction);
    const int minInteger = firstZero >= 0 && firstZero < decimalPos ? decimalPos - firstZero : 0;
    const int minFraction = lastZero > decimalPos ? lastZero - decimalPos : 0;
    int fraction = maxFraction;
    while (fraction > minFraction && d.FractionDigit(fraction - 1) == '0') --fraction;
    const int shown = std::max(d.IntegerDigitCount(), minInteger);

    std::string out;
    if (sign) AppendSign(out, d);
    int integerSlot = 0, fractionSlot = 0;
    bool integerWritten = false, pointSeen = false;
    const auto writeDigit = [&](int pos) {
        out += d.DigitAt(d.scale - 1 - pos);
        if (grouping && pos > 0 && pos % 3 == 0) out += ',';
    };
    // Without integer placeholders the integer digits go where the fraction starts.
    const auto writeBareInteger = [&] {
        if (!integerWritten && decimalPos == 0) {
            for (int pos = shown - 1; pos >= 0; --pos) writeDigit(pos);
            integerWritten = true;
        }
    };
    for (const Token& t : tokens) {
        switch (t.type) {
            case Token::Zero:
            case Token::Hash:
                if (!pointSeen && integerSlot < decimalPos) {
                    const int pos = decimalPos - 1 - integerSlot;
                    if (integerSlot == 0) {
                        for (int p = shown - 1; p >= pos; --p) writeDigit(p);
                        integerWritten = true;
                    } else if (pos < shown) {
                        writeDigit(pos);
                    }
                    ++integerSlot;
                } else {
                    writeBareInteger();
                    if (fractionSlot < fraction) out += d.FractionDigit(fractionSlot);
                    ++fractionSlot;
                }
                break;
            case Token::Point:
                writeBareInteger();
                if (!pointSeen && fraction > 0) out += '.';
                pointSeen = true;
                break;
            case Token::Comma: break;
            case Token::Percent: out += '%'; break;
            case Token::PerMille: out += "\xE2\x80\xB0"; break;
            case Token::Literal: out += t.text; break;
        }
    }
    return out;
}

// ---- standard formats ("N0", "F2", "D5") ----

bool ParseStandard(std::string_view fmt, char& letter, int& precision) {
    if (fmt.empty() || !std::isalpha(static_cast<unsigned char>(fmt[0]))) return false;
    for (size_t i = 1; i < fmt.size(); ++i)
        if (fmt[i] < '0' || fmt[i] > '9') return false;
    if (fmt.size() > 4) Fail("precision too large in '" + std::string(fmt) + "'");
    letter = fmt[0];
    precision = -1;
    if (fmt.size() > 1) std::from_chars(fmt.data() + 1, fmt.data() + fmt.size(), precision);
    return true;
}

std::string FormatHex(const FormatArg& v, int digits, bool upper) {
    uint64_t bits = v.negative() ? 0 - v.magnitude() : v.magnitude();
    if (v.byteWidth() < 8) bits &= (uint64_t{1} << (8 * v.byteWidth())) - 1;
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, bits, 16);
    std::string text(buf, r.ptr);
    if (upper)
        for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (static_cast<int>(text.size()) < digits) text.insert(0, static_cast<size_t>(digits) - text.size(), '0');
    return text;
}

std::string FormatValue(const FormatArg& v, std::string_view fmt) {
    if (v.kind() == FormatArg::Kind::String) return v.text();
    const bool integer = v.kind() == FormatArg::Kind::Integer;
    const bool single = v.kind() == FormatArg::Kind::Float;
    if (!integer && !std::isfinite(v.number())) return NonFinite(v.number());

    char letter;
    int precision;
    if (fmt.empty()) {
        letter = 'G';
        precision = -1;
    } else if (!ParseStandard(fmt, letter, precision)) {
        // Custom formats see a double rounded to 15 significant digits (a float to 7)
        // before their own rounding, as .NET does.
        Decimal d = integer ? FromInteger(v.negative(), v.magnitude()) : ExactDigits(v.number());
        if (!integer) RoundToDigits(d, single ? 7 : 15);
        return FormatCustom(std::move(d), fmt);
    }

    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    const auto exact = [&] { return integer ? FromInteger(v.negative(), v.magnitude()) : ExactDigits(v.number()); };
    std::string out;
    switch (upper) {
        case 'D': {
            if (!integer) Fail("format 'D' needs an integer");
            const Decimal d = FromInteger(v.negative(), v.magnitude());
            AppendSign(out, d);
            AppendInteger(out, d, std::max(precision, 1), false);
            return out;
        }
        case 'X':
            if (!integer) Fail("format 'X' needs an integer");
            return FormatHex(v, precision, letter == 'X');
        case 'F':
        case 'N':
        case 'P': {
            Decimal d = exact();
            if (precision < 0) precision = 2;
            if (upper == 'P' && !d.IsZero()) d.scale += 2;
            RoundToDecimals(d, precision);
            AppendSign(out, d);
            AppendInteger(out, d, 1, upper != 'F');
            AppendFraction(out, d, precision);
            if (upper == 'P') out += " %";
            return out;
        }
        case 'E': {
            Decimal d = exact();
            if (precision < 0) precision = 6;
            RoundToDigits(d, precision + 1);
            AppendSign(out, d);
            out += d.DigitAt(0);
            if (precision > 0) {
                out += '.';
                for (int k = 1; k <= precision; ++k) out += d.DigitAt(k);
            }
            AppendExponent(out, d.IsZero() ? 0 : d.scale - 1, letter, 3);
            return out;
        }
        case 'G':
        case 'R': {
            const char expLetter = letter == 'g' || letter == 'r' ? 'e' : 'E';
            if (integer) {
                Decimal d = FromInteger(v.negative(), v.magnitude());
                if (precision <= 0 || upper == 'R') return GeneralText(d, 1 << 30, expLetter);
                RoundToDigits(d, precision);
                return GeneralText(d, precision, expLetter);
            }
            if (precision <= 0 || upper == 'R') return GeneralText(ShortestDigits(v.number(), single), single ? 7 : 15, expLetter);
            Decimal d = ExactDigits(v.number());
            RoundToDigits(d, precision);
            return GeneralText(d, precision, expLetter);
        }
        default: Fail("unsupported format '" + std::string(fmt) + "'");
    }
}

size_t CodePoints(std::string_view s) {
    size_t n = 0;
    for (const char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// Reads a decimal number of at most `maxDigits` digits at pattern[i].
int ReadNumber(std::string_view pattern, size_t& i, int limit) {
    if (i >= pattern.size() || pattern[i] < '0' || pattern[i] > '9') Fail("expected a number in item");
    int value = 0;
    while (i < pattern.size() && pattern[i] >= '0' && pattern[i] <= '9') {
        value = value * 10 + (pattern[i++] - '0');
        if (value > limit) Fail("number too large in item");
    }
    return value;
}

void SkipSpaces(std::string_view pattern, size_t& i) {
    while (i < pattern.size() && pattern[i] == ' ') ++i;
}

}  // namespace

std::string Format(std::string_view pattern, const std::vector<FormatArg>& args) {
    std::string out;
    out.reserve(pattern.size() + 16 * args.size());
    size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        if (c == '}') {
            if (i + 1 < pattern.size() && pattern[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            Fail("unmatched '}' in \"" + std::string(pattern) + "\"");
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        ++i;
        const int index = ReadNumber(pattern, i, 1000000);
        SkipSpaces(pattern, i);
        int width = 0;
        bool left = false;
        if (i < pattern.size() && pattern[i] == ',') {
            ++i;
            SkipSpaces(pattern, i);
            if (i < pattern.size() && pattern[i] == '-') {
                left = true;
                ++i;
            }
            width = ReadNumber(pattern, i, 1000000);
            SkipSpaces(pattern, i);
        }
        std::string_view fmt;
        if (i < pattern.size() && pattern[i] == ':') {
            const size_t start = ++i;
            while (i < pattern.size() && pattern[i] != '}') {
                if (pattern[i] == '{') Fail("'{' inside a format item");
                ++i;
            }
            fmt = pattern.substr(start, i - start);
        }
        if (i >= pattern.size() || pattern[i] != '}') Fail("unterminated item in \"" + std::string(pattern) + "\"");
        ++i;
        if (static_cast<size_t>(index) >= args.size())
            Fail("index " + std::to_string(index) + " past the " + std::to_string(args.size()) + " arguments");
        const std::string text = FormatValue(args[static_cast<size_t>(index)], fmt);
        const size_t length = CodePoints(text);
        const size_t pad = static_cast<size_t>(width) > length ? static_cast<size_t>(width) - length : 0;
        if (!left) out.append(pad, ' ');
        out += text;
        if (left) out.append(pad, ' ');
    }
    return out;
}

std::string FormatNumber(const FormatArg& value, std::string_view fmt) { return FormatValue(value, fmt); }

}  // namespace engine
