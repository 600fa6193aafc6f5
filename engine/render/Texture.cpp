// Textures.
#include "engine/render/Texture.h"

#include <atomic>

namespace engine {
namespace {
// Versions are unique over the run, so a texture made where a freed one was never passes for it.
std::atomic<uint64_t> g_versions{0};
// The increment and the read are one atomic step, so two threads never get the same number. The
// first one given is 1.
uint64_t NextVersion() { return ++g_versions; }
}  // namespace

Texture::Texture(std::string name, int width, int height, std::vector<uint32_t> rgba)
    : m_name(std::move(name)), m_width(width), m_height(height), m_pixels(std::move(rgba)), m_version(NextVersion()) {
    // Cut or padded with zeros to the size: 2 x 3 with four pixels given gains two clear ones.
    m_pixels.resize(static_cast<size_t>(width > 0 ? width : 0) * static_cast<size_t>(height > 0 ? height : 0));
}

Texture::~Texture() = default;

namespace {
uint64_t g_sourcedMakes = 0;
}

uint64_t Texture::sourcedMakes() { return g_sourcedMakes; }

const std::vector<uint32_t>& Texture::pixels() const {
    if (m_source && m_pixels.empty()) Make();
    return m_pixels;
}

std::vector<uint32_t>& Texture::mutablePixels() {
    // Made before the source goes, or the caller would be handed an empty vector.
    if (m_source && m_pixels.empty()) Make();
    m_source = nullptr;
    m_version = NextVersion();
    return m_pixels;
}

// Const because pixels() is: it fills the mutable cache and leaves the version alone.
void Texture::Make() const {
    const size_t n = static_cast<size_t>(m_width) * static_cast<size_t>(m_height);
    if (n == 0) return;
    std::vector<uint32_t> made;
    ++g_sourcedMakes;
    // A source that fails or returns the wrong count gives clear pixels, so the vector still
    // matches the size.
    if (!m_source(made) || made.size() != n) made.assign(n, 0);
    m_pixels = std::move(made);
}

void Texture::SetSource(int width, int height, Source source) {
    m_width = width > 0 ? width : 0;
    m_height = height > 0 ? height : 0;
    m_pixels.clear();
    m_pixels.shrink_to_fit();
    m_source = std::move(source);
    // Without a source nothing could fill the pixels later.
    if (!m_source) m_pixels.resize(static_cast<size_t>(m_width) * static_cast<size_t>(m_height));
    m_version = NextVersion();
}

void Texture::ReleasePixels() {
    // Pixels without a source could not be made again.
    if (!m_source) return;
    m_pixels.clear();
    m_pixels.shrink_to_fit();
}

void Texture::Reset(int width, int height, std::vector<uint32_t> rgba) {
    m_width = width > 0 ? width : 0;
    m_height = height > 0 ? height : 0;
    m_pixels = std::move(rgba);
    m_pixels.resize(static_cast<size_t>(m_width) * static_cast<size_t>(m_height));
    m_source = nullptr;
    m_version = NextVersion();
}

}  // namespace engine
