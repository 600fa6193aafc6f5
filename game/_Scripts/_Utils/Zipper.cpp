// The map transport codec over libbz2.
#include "_Scripts/_Utils/Zipper.h"

#include <bzlib.h>

#include <climits>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/text/Base64.h"
#include "engine/text/Utf.h"

namespace {

// Owns one bzip2 stream so every exit path ends it.
class Bz2Stream {
public:
    explicit Bz2Stream(bool compress) : m_compress(compress) {}
    ~Bz2Stream() {
        if (!m_open) return;
        if (m_compress) BZ2_bzCompressEnd(&s);
        else BZ2_bzDecompressEnd(&s);
    }
    Bz2Stream(const Bz2Stream&) = delete;
    Bz2Stream& operator=(const Bz2Stream&) = delete;
    void MarkOpen() { m_open = true; }

    bz_stream s{};

private:
    bool m_compress;
    bool m_open = false;
};

// bzlib counts in unsigned int; feed it at most this much at a time.
constexpr size_t kChunk = 1u << 30;

unsigned Clamp(size_t n) { return static_cast<unsigned>(n < kChunk ? n : kChunk); }

bool HasSignature(std::string_view rest) {
    return rest.size() >= 4 && rest[0] == 'B' && rest[1] == 'Z' && rest[2] == 'h' && rest[3] >= '1' &&
           rest[3] <= '9';
}

}  // namespace

std::string Zipper::ZipString(std::string_view sBuffer) {
    // Characters are UTF-16 units, as the editor's text type counts them.
    const std::u16string units = engine::Utf8ToUtf16(sBuffer);
    if (units.size() > static_cast<size_t>(INT32_MAX)) throw ZipperError("text too long to pack");
    std::string ascii(units.size(), '?');
    for (size_t i = 0; i < units.size(); ++i)
        if (units[i] < 0x80) ascii[i] = static_cast<char>(units[i]);

    const auto count = static_cast<uint32_t>(ascii.size());
    std::string out;
    out.reserve(4 + ascii.size() / 2 + 64);
    for (int b = 0; b < 4; ++b) out.push_back(static_cast<char>((count >> (8 * b)) & 0xFF));

    Bz2Stream z(true);
    if (BZ2_bzCompressInit(&z.s, 9, 0, 0) != BZ_OK) throw ZipperError("bzip2 compressor did not start");
    z.MarkOpen();
    size_t fed = 0;
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        if (z.s.avail_in == 0 && fed < ascii.size()) {
            const unsigned n = Clamp(ascii.size() - fed);
            z.s.next_in = ascii.data() + fed;
            z.s.avail_in = n;
            fed += n;
        }
        const int action = fed < ascii.size() || z.s.avail_in > 0 ? BZ_RUN : BZ_FINISH;
        z.s.next_out = buffer.data();
        z.s.avail_out = static_cast<unsigned>(buffer.size());
        const int rc = BZ2_bzCompress(&z.s, action);
        out.append(buffer.data(), buffer.size() - z.s.avail_out);
        if (rc == BZ_STREAM_END) break;
        if (rc != BZ_RUN_OK && rc != BZ_FINISH_OK) throw ZipperError("bzip2 compression failed");
    }
    return engine::Base64Encode(out);
}

std::string Zipper::UnzipString(std::string_view compbytes) {
    const std::optional<std::string> bytes = engine::Base64Decode(compbytes);
    if (!bytes) throw ZipperError("transport text is not Base64");
    if (bytes->size() < 4) throw ZipperError("transport text is shorter than its count");
    uint32_t raw = 0;
    for (int b = 0; b < 4; ++b) raw |= static_cast<uint32_t>(static_cast<unsigned char>((*bytes)[b])) << (8 * b);
    const auto count = static_cast<int32_t>(raw);
    if (count < 0) throw ZipperError("transport text carries a negative count");
    if (count > kMaxCount) throw ZipperError("transport text carries a count too large to unpack");

    std::string text(static_cast<size_t>(count), '\0');
    const std::string_view rest = std::string_view(*bytes).substr(4);
    if (!HasSignature(rest)) return text;  // no stream at all: only the padding

    Bz2Stream z(false);
    if (BZ2_bzDecompressInit(&z.s, 0, 0) != BZ_OK) throw ZipperError("bzip2 decompressor did not start");
    z.MarkOpen();
    size_t consumed = 0;

    // Bytes past the count are dropped, but the stream is still read to its end (within the cap)
    // so that its checksums are checked: a damaged map never passes as a short one.
    std::vector<char> spill(64 * 1024);
    size_t produced = 0;
    size_t total = 0;
    for (;;) {
        if (z.s.avail_in == 0 && consumed < rest.size()) {
            const unsigned n = Clamp(rest.size() - consumed);
            z.s.next_in = const_cast<char*>(rest.data() + consumed);  // bzlib never writes through it
            z.s.avail_in = n;
            consumed += n;
        }
        const bool filling = produced < text.size();
        if (!filling && total >= static_cast<size_t>(kMaxCount)) break;  // too much to check; keep what we have
        z.s.next_out = filling ? text.data() + produced : spill.data();
        z.s.avail_out = Clamp(filling ? text.size() - produced : spill.size());
        const unsigned before = z.s.avail_out;
        const int rc = BZ2_bzDecompress(&z.s);
        const size_t got = before - z.s.avail_out;
        if (filling) produced += got;
        total += got;
        if (rc == BZ_STREAM_END) break;
        if (rc != BZ_OK) throw ZipperError("bzip2 stream is damaged");
        if (z.s.avail_in == 0 && consumed == rest.size() && got == 0) throw ZipperError("bzip2 stream ends early");
    }
    for (char& c : text)
        if (static_cast<unsigned char>(c) > 0x7F) c = '?';
    return text;
}
