// Checks a store's main file and write-ahead log before SQLite opens them: SQLite skips a log it
// cannot read and takes an empty main file for a new store, so either would lose every value
// without a word.
#include "engine/storage/StoreCheck.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr uint32_t kMagicLittle = 0x377f0682;  // checksums over little-endian words
constexpr uint32_t kMagicBig = 0x377f0683;
constexpr uint32_t kVersion = 3007000;
constexpr size_t kHeader = 32;
constexpr size_t kFrameHeader = 24;

uint32_t Big32(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}
uint32_t Little32(const unsigned char* p) {
    return (uint32_t{p[3]} << 24) | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | uint32_t{p[0]};
}

// The log's running checksum over `n` bytes (a multiple of 8); unsigned arithmetic wraps.
void Checksum(bool big, const unsigned char* p, size_t n, uint32_t& s1, uint32_t& s2) {
    for (size_t i = 0; i + 8 <= n; i += 8) {
        s1 += (big ? Big32(p + i) : Little32(p + i)) + s2;
        s2 += (big ? Big32(p + i + 4) : Little32(p + i + 4)) + s1;
    }
}

}  // namespace

std::string StoreCheck::FindLogDamage(const std::string& log, const std::string& index) {
    if (log.empty()) return {};
    const auto* b = reinterpret_cast<const unsigned char*>(log.data());
    if (log.size() < kHeader) {
        // A full disk can stop the header's write part-way; what did go out is a header's start.
        unsigned char start[8];
        for (int k = 0; k < 4; ++k) start[k] = static_cast<unsigned char>(kMagicLittle >> (24 - 8 * k));
        for (int k = 0; k < 4; ++k) start[4 + k] = static_cast<unsigned char>(kVersion >> (24 - 8 * k));
        for (size_t k = 0; k < log.size() && k < 8; ++k)
            if (b[k] != start[k] && !(k == 3 && b[k] == (start[k] | 1))) return "the log does not start as a log";
        return {};
    }
    const uint32_t magic = Big32(b);
    if (magic != kMagicLittle && magic != kMagicBig) return "the log does not start as a log";
    const bool big = magic == kMagicBig;
    const uint32_t pageSize = Big32(b + 8);
    if (Big32(b + 4) != kVersion || pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
        return "the log header is not valid";
    uint32_t s1 = 0, s2 = 0;
    Checksum(big, b, 24, s1, s2);
    if (s1 != Big32(b + 24) || s2 != Big32(b + 28)) return "the log header checksum does not match";

    // A writer stopped by a kill or a full disk leaves part of a frame at the end; that is
    // normal, and so are frames of an earlier round of the log (other salts) after the live ones.
    const size_t frame = kFrameHeader + pageSize;
    const size_t frames = (log.size() - kHeader) / frame;
    size_t valid = 0;
    bool torn = false;
    for (size_t i = 0; i < frames; ++i) {
        const unsigned char* f = b + kHeader + i * frame;
        if (Big32(f + 8) != Big32(b + 16) || Big32(f + 12) != Big32(b + 20)) break;
        if (torn) return "the log holds frames after a damaged one";
        uint32_t c1 = s1, c2 = s2;
        Checksum(big, f, 8, c1, c2);
        Checksum(big, f + kFrameHeader, pageSize, c1, c2);
        if (c1 != Big32(f + 16) || c2 != Big32(f + 20)) {
            torn = true;  // the frame being written when the power went may be torn
            continue;
        }
        s1 = c1;
        s2 = c2;
        ++valid;
    }
    // The index beside the log says how many frames its last writer had committed; a log with
    // fewer has lost some. An index of another round of the log (other salts) says nothing.
    if (index.size() >= 96 && index.compare(0, 48, index, 48, 48) == 0) {
        const auto* x = reinterpret_cast<const unsigned char*>(index.data());
        uint32_t version = 0, committed = 0;
        std::memcpy(&version, x, 4);
        std::memcpy(&committed, x + 16, 4);
        if (version == kVersion && x[12] == 1 && std::memcmp(x + 32, b + 16, 8) == 0 && committed > valid)
            return "the log holds " + std::to_string(valid) + " of the " + std::to_string(committed) +
                   " frames its index counts";
    }
    return {};
}

std::string StoreCheck::FindDamage(const fs::path& file) {
    std::error_code ec;
    if (!fs::exists(file, ec)) return {};
    // The store writes its first page at creation, so an empty main file has lost its tables.
    const auto size = fs::file_size(file, ec);
    if (ec) return {};  // unreadable: SQLite's own open reports it
    if (size == 0) return "the main file is empty";
    {
        // With a log beside it SQLite would read the pages the log holds and never notice.
        std::ifstream in(file, std::ios::binary);
        char head[16] = {};
        if (in && (!in.read(head, sizeof head) || std::string(head, sizeof head) != std::string("SQLite format 3\0", 16)))
            return "the main file is not a store";
    }
    const fs::path log = file.string() + "-wal";
    if (!fs::exists(log, ec)) return {};
    const auto read = [](const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    return FindLogDamage(read(log), read(file.string() + "-shm"));
}

}  // namespace engine
