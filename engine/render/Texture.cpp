// Textures.
#include "engine/render/Texture.h"

namespace engine {

Texture::Texture(std::string name, int width, int height, std::vector<uint32_t> rgba)
    : m_name(std::move(name)), m_width(width), m_height(height), m_pixels(std::move(rgba)) {
    m_pixels.resize(static_cast<size_t>(width > 0 ? width : 0) * static_cast<size_t>(height > 0 ? height : 0));
}

Texture::~Texture() = default;

void Texture::Reset(int width, int height, std::vector<uint32_t> rgba) {
    m_width = width > 0 ? width : 0;
    m_height = height > 0 ? height : 0;
    m_pixels = std::move(rgba);
    m_pixels.resize(static_cast<size_t>(m_width) * static_cast<size_t>(m_height));
    ++m_version;
}

}  // namespace engine
