// The kit's static helpers: text codecs, ordinals and number texts, random numbers, shuffles, files.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Random.h"

// Text that is not in the form an operation expects (Base64, hexadecimal, an escape).
class QVFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A bad argument, with the name of the parameter it came in.
class QVArgumentError : public std::invalid_argument {
public:
    QVArgumentError(const std::string& message, std::string paramName = "")
        : std::invalid_argument(message), m_paramName(std::move(paramName)) {}
    const std::string& paramName() const { return m_paramName; }

private:
    std::string m_paramName;
};

enum class FBPictureType : int32_t { Normal = 0, Large = 1, Square = 2 };

class QVMisc {
public:
    QVMisc() = delete;

    // Base64 of the UTF-8 bytes; decoding reads the bytes back as UTF-8 (broken sequences
    // become U+FFFD). DecodeBase64 throws QVFormatError on text that is not Base64.
    static std::string EncodeBase64(std::string_view text);
    static std::string DecodeBase64(std::string_view text);

    static std::string byte2Hex(std::span<const uint8_t> bytes);  // upper case
    // Two characters a byte, either case; QVFormatError on odd length or a non-hex pair.
    static std::vector<uint8_t> hex2Byte(std::string_view hex);
    // The platform text encoding is UTF-8, so these two are inverses.
    static std::string ByteToString(std::span<const uint8_t> bytes);
    static std::vector<uint8_t> StringToByte(std::string_view text);

    // Every UTF-16 unit of 128 or more as \uXXXX (lower-case digits), and back.
    static std::string EncodeNonAsciiCharacters(std::string_view text);
    // QVFormatError when an escape's four letters or digits are not all hexadecimal.
    static std::string DecodeEncodedNonAsciiCharacters(std::string_view text);

    static std::string ToOrdinal(int32_t number);
    static std::string GetOrdinalSuffix(int32_t number);
    static std::string ToTimeString(int32_t seconds);  // hh:mm:ss, hours may run past 99
    static std::string ToNumberString(int32_t number);  // "#,##0"
    static bool IsLatinString(std::string_view text);

    // A fresh clock-seeded generator per call; [minimum, maximum). Throws std::out_of_range
    // when minimum > maximum.
    static int32_t RandomRange(int32_t minimum, int32_t maximum);
    static int32_t SafeRandom();  // 0 to 999,999

    template <class T>
    static void Shuffle(std::span<T> array) {
        engine::RandomSource rng;
        for (size_t n = array.size(); n >= 2; --n) {
            const size_t k = rng.NextBelow(static_cast<uint32_t>(std::min<size_t>(n, UINT32_MAX)));
            std::swap(array[n - 1], array[k]);
        }
    }
    template <class T>
    static void Shuffle(std::vector<T>& array) {
        Shuffle(std::span<T>(array));
    }

    // A shuffled copy; the input stays as it was. Equal items are fine (no rejection loop).
    template <class T>
    static std::vector<T> ShuffleList(const std::vector<T>& inputList) {
        std::vector<T> result = inputList;
        for (size_t i = result.size(); i >= 2; --i) {
            const auto k = static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(std::min<size_t>(i, INT32_MAX))));
            std::swap(result[i - 1], result[k]);
        }
        return result;
    }

    // count × 10 swaps of the first item with a random one, in place.
    template <class T>
    static std::vector<T>& ShuffleListObject(std::vector<T>& list) {
        const size_t count = list.size();
        if (count == 0) return list;
        for (size_t i = 0; i < count * 10; ++i) {
            const size_t r = static_cast<size_t>(SafeRandom()) % count;
            std::swap(list[0], list[r]);
        }
        return list;
    }

    static std::string GetFacebookPictureURL(std::string_view userId, FBPictureType type);
    static std::string GetFacebookPictureURL(int64_t userId, FBPictureType type);

    // 0 when there is no such file.
    static int64_t GetFileSize(const std::string& path);
    // Errors of the file system are thrown; an empty path or a file-system root is refused.
    static void RemoveDirecotry(const std::string& path);
    static void RemoveFile(const std::string& path);

    static bool BetweenInt(int32_t target, int32_t minimum, int32_t maximum, bool includeMinimum = true,
                           bool includeMaximum = true);

    // Decimal integers as .NET's integer parse reads them: optional surrounding white space and
    // one leading sign; nullopt for anything else or a value out of range.
    static std::optional<int64_t> ParseInt64(std::string_view text);
    static std::optional<int32_t> ParseInt32(std::string_view text);

    // Text as proper UTF-8: each ill-formed sequence becomes U+FFFD.
    static std::string ToValidUtf8(std::string_view text);
};
