// A polyline drawn in the world: the cat's walk trail and the hint line.
#pragma once

#include <vector>

#include "engine/render/Renderer2D.h"
#include "engine/render/Texture.h"

namespace engine {

enum class LineTextureMode {
    Stretch,  // the texture spans the whole line once
    Tile,     // repeats along the line: textureScale repetitions per world unit of length
};

// Points are world positions (or local to the object when useWorldSpace is false); z is kept but
// does not affect drawing. Width and colour run from start to end along the line's length.
// Corners are squared off by default (numCornerVertices > 0 rounds them, numCapVertices > 0 rounds
// the ends); a textured line is drawn segment by segment without corner pieces.
class LineRenderer : public Renderer2D {
public:
    bool useWorldSpace = true;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    float widthMultiplier = 1;
    Color startColor = Color::White();
    Color endColor = Color::White();
    Ref<Texture> texture;
    LineTextureMode textureMode = LineTextureMode::Stretch;
    float textureScale = 1;
    int numCornerVertices = 0;
    int numCapVertices = 0;
    bool loop = false;

    int positionCount() const { return static_cast<int>(m_points.size()); }
    void SetPositionCount(int count);
    void SetPosition(int index, Vec3 p);
    Vec3 GetPosition(int index) const;
    void SetPositions(std::vector<Vec3> points) { m_points = std::move(points); }
    const std::vector<Vec3>& positions() const { return m_points; }
    void SetColor(Color c) { startColor = endColor = c; }
    void SetWidth(float w) { startWidth = endWidth = w; }

    void Draw(DrawContext& ctx) override;
    bool WorldBounds(Rect& out) const override;

private:
    std::vector<Vec3> m_points;
};

}  // namespace engine
