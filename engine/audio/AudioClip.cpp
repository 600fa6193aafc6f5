// WAV reading and writing, and the clip cache.
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Turns WAV bytes into interleaved 16-bit samples and back, and keeps loaded clips in one cache
// shared by the static loaders. A load by name asks the cache first, then vets the name, resolves
// it against the sound folder and hands the file's bytes to the parser, which returns either a
// complete clip or none with a warning. The cache owns the clips and callers receive plain
// pointers, so a clip lives until it is replaced or the cache is cleared. Multi-byte values are
// assembled byte by byte as little-endian, whatever the host's byte order.
uint32_t U32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

void PutU32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 255));
}
void PutU16(std::string& s, uint16_t v) {
    s.push_back(static_cast<char>(v & 255));
    s.push_back(static_cast<char>(v >> 8));
}

constexpr uint16_t kPcm = 1, kFloat = 3, kExtensible = 0xFFFE;

// One sample of the data chunk as 16-bit.
int16_t Convert(const unsigned char* p, int bits, bool isFloat) {
    // A float sample is clamped before scaling, so 1.5 becomes 32767 and -1.0 becomes -32767. NaN
    // and infinities turn into silence, because rounding them to an integer has no defined result.
    if (isFloat) {
        float f;
        uint32_t u = U32(p);
        std::memcpy(&f, &u, sizeof f);
        if (!std::isfinite(f)) f = 0;
        return static_cast<int16_t>(std::lround(std::clamp(f, -1.0f, 1.0f) * 32767.0f));
    }
    switch (bits) {
        // 8-bit WAV samples are unsigned with silence at 128: 128 gives 0, 0 gives -32768 and 255
        // gives 32512.
        case 8: return static_cast<int16_t>((static_cast<int>(p[0]) - 128) * 256);
        case 16: return static_cast<int16_t>(U16(p));
        case 24: {
            int32_t v = static_cast<int32_t>(p[0] | (p[1] << 8) | (p[2] << 16));
            // Extends the sign by hand, as the three bytes fill only the low part of the int:
            // 0xFFFFFF becomes -1, and 0x800000 becomes -8388608, which shifts down to -32768.
            if (v & 0x800000) v -= 0x1000000;
            return static_cast<int16_t>(v >> 8);
        }
        default: return static_cast<int16_t>(static_cast<int32_t>(U32(p)) >> 16);
    }
}

// A name stays inside its folder: relative, no "..", no NUL.
bool SafeName(const std::string& name) {
    if (name.empty() || name.find('\0') != std::string::npos) return false;
    std::filesystem::path p(name);
    // A root has to be refused because joining a folder with a rooted path drops the folder. The
    // loop below compares whole path parts, so "a/../b" is refused while "a..b" passes.
    if (p.has_root_path() || p.is_absolute()) return false;
    for (auto& part : p)
        if (part == "..") return false;
    return true;
}

struct Cache {
    std::map<std::string, std::unique_ptr<AudioClip>> clips;
    std::set<std::string> warned;
    std::optional<std::filesystem::path> folder;
};
Cache& C() {
    static Cache c;
    return c;
}

// Insertion into the set reports whether the key is new, so only the first message for a key is
// logged until Clear empties the set.
void WarnOnce(const std::string& key, const std::string& message) {
    if (C().warned.insert(key).second) Log::Warning(message);
}

}  // namespace

// A negative frequency becomes 0, for which length() reports 0, and at least one channel is kept
// so that samples() has a valid divisor.
AudioClip::AudioClip(std::string name, int frequency, int channels, std::vector<int16_t> pcm)
    : m_name(std::move(name)), m_frequency(std::max(0, frequency)), m_channels(std::max(1, channels)),
      m_pcm(std::move(pcm)) {}

std::unique_ptr<AudioClip> AudioClip::FromWavBytes(std::string_view bytes, std::string name) {
    auto fail = [&](const char* why) {
        Log::Warning("audio clip \"" + name + "\": " + why);
        return std::unique_ptr<AudioClip>();
    };
    const auto* d = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t n = bytes.size();
    // The length test comes first, since the two comparisons read up to byte 12.
    if (n < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0) return fail("not a WAV file");
    uint16_t format = 0, channels = 0, bits = 0, block = 0;
    uint32_t rate = 0;
    const unsigned char* data = nullptr;
    size_t dataSize = 0;
    size_t pos = 12;
    while (pos + 8 <= n) {
        uint32_t size = U32(d + pos + 4);
        size_t body = pos + 8;
        // The declared size is cut to the bytes really present, so no later read of this chunk
        // passes the end of the buffer.
        size_t avail = std::min<size_t>(size, n - body);
        if (std::memcmp(d + pos, "fmt ", 4) == 0 && avail >= 16) {
            format = U16(d + body);
            channels = U16(d + body + 2);
            rate = U32(d + body + 4);
            block = U16(d + body + 12);
            bits = U16(d + body + 14);
            // The extensible format keeps its real sample type in the first two bytes of the
            // sub-format field, 24 bytes into the chunk.
            if (format == kExtensible && avail >= 26) format = U16(d + body + 24);
        } else if (std::memcmp(d + pos, "data", 4) == 0) {
            data = d + body;
            dataSize = avail;  // a file cut short keeps what it has
        }
        // Stops before the position could move past the end; the subtraction form cannot overflow.
        if (size > n - body) break;
        // Chunks are padded to an even length: a body of 5 bytes is followed by one pad byte, so
        // the next header starts 6 bytes after the body.
        pos = body + size + (size & 1);
    }
    if (format != kPcm && format != kFloat) return fail("unsupported sample format");
    bool isFloat = format == kFloat;
    if (isFloat ? bits != 32 : (bits != 8 && bits != 16 && bits != 24 && bits != 32))
        return fail("unsupported sample size");
    if (channels < 1 || channels > 16 || rate < 1 || rate > 384000) return fail("bad channel count or rate");
    // Besides catching inconsistent headers, this makes the block size at least 1, which the
    // division below relies on.
    if (block != channels * (bits / 8)) return fail("bad block size");
    if (!data) return fail("no sample data");

    // A trailing partial frame is dropped: 10 bytes of 16-bit stereo have a block of 4, giving 2
    // frames and 4 samples.
    size_t frames = dataSize / block;
    std::vector<int16_t> pcm;
    pcm.reserve(frames * channels);
    size_t step = bits / 8;
    for (size_t i = 0; i < frames * channels; ++i) pcm.push_back(Convert(data + i * step, bits, isFloat));
    return std::make_unique<AudioClip>(std::move(name), static_cast<int>(rate), channels, std::move(pcm));
}

std::unique_ptr<AudioClip> AudioClip::FromFile(const std::filesystem::path& path, std::string name) {
    if (name.empty()) name = path.stem().string();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Warning("audio clip \"" + name + "\": cannot open " + path.string());
        return nullptr;
    }
    std::ostringstream ss;
    // An empty file yields an empty string here, which the parser then rejects as not being a WAV
    // file.
    ss << in.rdbuf();
    return FromWavBytes(ss.str(), std::move(name));
}

std::string AudioClip::ToWavBytes() const {
    uint32_t dataBytes = static_cast<uint32_t>(m_pcm.size() * 2);
    std::string s;
    s.reserve(44 + dataBytes);
    s += "RIFF";
    // The RIFF size leaves out its own 8-byte header: 100 stereo frames make 400 data bytes, a
    // size field of 436 and a file of 444 bytes.
    PutU32(s, 36 + dataBytes);
    s += "WAVEfmt ";
    PutU32(s, 16);
    PutU16(s, kPcm);
    PutU16(s, static_cast<uint16_t>(m_channels));
    PutU32(s, static_cast<uint32_t>(m_frequency));
    PutU32(s, static_cast<uint32_t>(static_cast<uint64_t>(m_frequency) * static_cast<uint64_t>(m_channels) * 2));
    PutU16(s, static_cast<uint16_t>(m_channels * 2));
    PutU16(s, 16);
    s += "data";
    PutU32(s, dataBytes);
    for (int16_t v : m_pcm) PutU16(s, static_cast<uint16_t>(v));
    return s;
}

AudioClip* AudioClips::Load(const std::string& name) {
    auto& c = C();
    // The lookup precedes the name check, so clips cached by Add or LoadFile are found under names
    // that would be refused as file names. A failed load is not cached, and the disk is tried
    // again next time.
    if (auto it = c.clips.find(name); it != c.clips.end()) return it->second.get();
    if (!SafeName(name)) {
        WarnOnce(name, "audio clip name refused: \"" + name + "\"");
        return nullptr;
    }
    std::filesystem::path path = Folder() / (name + ".wav");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        WarnOnce(name, "no audio clip \"" + name + "\" in " + Folder().string());
        return nullptr;
    }
    auto clip = AudioClip::FromFile(path, name);
    if (!clip) return nullptr;
    return (c.clips[name] = std::move(clip)).get();
}

AudioClip* AudioClips::LoadFile(const std::filesystem::path& path, std::string name) {
    if (name.empty()) name = path.stem().string();
    auto& c = C();
    // Only the name is compared, not the path: a second file with the same stem returns the clip
    // already cached.
    if (auto it = c.clips.find(name); it != c.clips.end()) return it->second.get();
    auto clip = AudioClip::FromFile(path, name);
    if (!clip) return nullptr;
    return (c.clips[name] = std::move(clip)).get();
}

// Replacing a clip destroys the old one, so plain pointers obtained earlier for that name must no
// longer be used.
AudioClip* AudioClips::Add(std::unique_ptr<AudioClip> clip) {
    if (!clip) return nullptr;
    std::string name = clip->name();
    return (C().clips[name] = std::move(clip)).get();
}

std::filesystem::path AudioClips::Folder() {
    if (C().folder) return *C().folder;
    // A build folder renders the sounds next to the executables; an install keeps them with
    // the rest of the data.
    std::error_code ec;
    if (auto built = Application::executableFolder() / "sounds"; std::filesystem::is_directory(built, ec)) return built;
    return std::filesystem::path(Application::dataPath()) / "sounds";
}

// Clips already cached stay as they are; a new folder affects only names not yet loaded, unless
// Clear is called.
void AudioClips::SetFolder(std::filesystem::path folder) {
    if (folder.empty()) C().folder.reset();
    else C().folder = std::move(folder);
}

void AudioClips::Clear() {
    C().clips.clear();
    C().warned.clear();
}

}  // namespace engine
