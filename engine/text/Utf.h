// Conversions between UTF-8 and UTF-16 that never fail: broken input becomes U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// Each maximal ill-formed subsequence (bad lead byte, truncated sequence, overlong form,
// encoded surrogate, value past U+10FFFF) becomes one U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);

// Surrogate pairs are joined; a lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view utf16);

bool IsValidUtf8(std::string_view text);

}  // namespace engine
