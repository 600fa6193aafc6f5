// The map transport text: a 4-byte character count and a bzip2 stream, wrapped in Base64.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

// A transport text that cannot be unpacked (not Base64, too short, a bad count, a damaged stream).
class ZipperError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Zipper {
public:
    Zipper() = delete;

    // Largest count UnzipString accepts. The widest board packs to a few tens of kilobytes, so
    // anything near this is a damaged or hostile text, not a map.
    static constexpr int32_t kMaxCount = 8 * 1024 * 1024;

    // One byte per character: each UTF-16 unit outside ASCII becomes '?'. Block size 9.
    static std::string ZipString(std::string_view sBuffer);

    // Exactly `count` characters: a complete stream that holds fewer bytes is padded with NUL,
    // bytes beyond the count are dropped, bytes above 0x7F read as '?'. Text after the count
    // that does not start with a bzip2 signature counts as an empty stream. Throws ZipperError.
    static std::string UnzipString(std::string_view compbytes);
};
