// Base64 (standard alphabet, '=' padding) and hexadecimal encoding of byte strings.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

std::string Base64Encode(std::string_view bytes);

// Strict like .NET's decoder: space, tab, CR and LF are skipped anywhere; any other character
// outside the alphabet, a length (without whitespace) that is not a multiple of four, padding
// that is not one or two '=' at the very end, or non-zero unused bits before the padding
// (which no encoder writes) gives nullopt.
std::optional<std::string> Base64Decode(std::string_view text);

std::string HexEncode(std::string_view bytes, bool upper = false);

}  // namespace engine
