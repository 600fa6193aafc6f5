// Textures (pixels in memory, uploaded to the renderer on first draw) and sprites cut from them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Texture : public Object {
public:
    // RGBA8 pixels (bytes R, G, B, A in memory, as SDL_PIXELFORMAT_RGBA32), row-major from the
    // top row, straight (not premultiplied) alpha.
    Texture(std::string name, int width, int height, std::vector<uint32_t> rgba);
    ~Texture() override;

    const std::string& name() const { return m_name; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    // The pixels; a texture with a source makes them now if it has none.
    const std::vector<uint32_t>& pixels() const;
    // Pixels to edit: the texture keeps them from now on (its source is dropped).
    std::vector<uint32_t>& mutablePixels();
    // Bumped whenever the pixels change, so a back end knows to upload them again (not when a
    // source makes the same pixels again); never the same for two textures of one run.
    uint64_t version() const { return m_version; }
    // How the texture repeats along a line renderer.
    bool repeat = false;
    // Replaces the size and pixels (art rasterised again for a new window size); bumps the version.
    void Reset(int width, int height, std::vector<uint32_t> rgba);

    // Pixels made on demand: art is rasterised when a back end first needs it, not when it is
    // loaded. The source fills `rgba` with width() x height() pixels; false leaves them clear.
    using Source = std::function<bool(std::vector<uint32_t>& rgba)>;
    // Gives the texture a source for pixels of this size (dropping those it holds; bumps the version).
    void SetSource(int width, int height, Source source);
    bool hasSource() const { return static_cast<bool>(m_source); }
    // Whether the pixels are in memory now.
    bool pixelsMade() const { return !m_pixels.empty() || m_width == 0 || m_height == 0; }
    // Frees the pixels of a texture with a source (a back end has its own copy); they are made
    // again when next asked for. No effect on a texture without one.
    void ReleasePixels();
    // How many times a source has made pixels over the run (main thread only; tests count them).
    static uint64_t sourcedMakes();

    // Back-end data (one uploaded copy per renderer), owned by the back end.
    struct BackendData {
        virtual ~BackendData() = default;
    };
    std::unique_ptr<BackendData> backend;

private:
    std::string m_name;
    int m_width, m_height;
    mutable std::vector<uint32_t> m_pixels;
    uint64_t m_version = 1;
    Source m_source;
    void Make() const;
};

// A rectangle of a texture with a pivot and nine-slice borders.
class Sprite : public Object {
public:
    Sprite(std::string name, Ref<Texture> texture, Rect rect, Vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100,
           Rect border = {})
        : m_name(std::move(name)), m_texture(texture), m_rect(rect), m_pivot(pivot), m_ppu(pixelsPerUnit),
          m_border(border) {}

    const std::string& name() const { return m_name; }
    Texture* texture() const { return m_texture.get(); }
    // In texture pixels, origin at the top-left of the texture.
    Rect rect() const { return m_rect; }
    Vec2 pivot() const { return m_pivot; }
    float pixelsPerUnit() const { return m_ppu; }
    // Nine-slice insets in texture pixels: x = left, y = bottom, width = right, height = top.
    Rect border() const { return m_border; }
    // Size in world units.
    Vec2 bounds() const { return {m_rect.width / m_ppu, m_rect.height / m_ppu}; }
    // Re-cuts the sprite after its texture was rasterised at another scale.
    void SetGeometry(Rect rect, float pixelsPerUnit, Rect border) {
        m_rect = rect;
        m_ppu = pixelsPerUnit;
        m_border = border;
    }

private:
    std::string m_name;
    Ref<Texture> m_texture;
    Rect m_rect;
    Vec2 m_pivot;
    float m_ppu;
    Rect m_border;
};

}  // namespace engine
