// Many separate line segments in one component, each with its own colour: all the maze walls of a
// board are three of these.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/render/Color32.h"
#include "engine/render/DrawList.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer2D.h"

namespace engine {

// Points 2k and 2k + 1 make segment k. Edits (points, colours) are staged and take effect at
// Draw(), so a board can rewrite its walls over several calls and show them at once; width,
// texture and sorting are read live. Points are world positions unless useWorldSpace is false.
class DiscreteLines : public Renderer2D {
public:
    float width = 0.4f;
    bool useWorldSpace = true;
    Ref<Texture> texture;
    LineTextureMode textureMode = LineTextureMode::Stretch;
    float textureScale = 1;  // repetitions per unit of length in Tile mode

    // Resizes the staged point list (new points at the origin, new segments in the last colour set
    // for all, else white).
    void Resize(int pointCount);
    int pointCount() const { return static_cast<int>(m_points.size()); }
    int segmentCount() const { return static_cast<int>(m_points.size() / 2); }
    void SetPoint(int index, Vec2 p);
    Vec2 point(int index) const;
    void SetPoints(std::vector<Vec2> points);
    // The points become the segments' ends, in order; the storage is reused.
    void SetSegments(const std::array<Vec2, 2>* segments, size_t count);
    const std::vector<Vec2>& points() const { return m_points; }
    // Per-segment colours, from segment 0; extra entries are ignored, missing ones keep theirs.
    void SetColors(const std::vector<Color32>& colors);
    void SetColor(Color32 color);  // every segment
    void SetColor(Color color) { SetColor(Color32::From(color)); }
    void SetSegmentColor(int segment, Color32 color);
    Color32 segmentColor(int segment) const;
    void SetTexture(Texture* t) { texture = t; }
    // Makes the staged points and colours the ones drawn.
    void Draw();
    int drawnSegmentCount() const { return static_cast<int>(m_drawnPoints.size() / 2); }

    void Draw(DrawContext& ctx) override;
    bool WorldBounds(Rect& out) const override;

private:
    void DrawSegments(DrawList& list, const Affine2D& m, const Rect& view, bool cull, float h, Texture* tex,
                      bool tiled) const;

    std::vector<Vec2> m_points;
    std::vector<Color32> m_colors;  // one per segment
    Color32 m_fill{255, 255, 255, 255};
    std::vector<Vec2> m_drawnPoints;
    std::vector<Color32> m_drawnColors;
    Rect m_drawnBounds;
    // The segments as last drawn into a frame, kept while nothing they were drawn from changed.
    uint64_t m_drawnVersion = 0;  // bumped by Draw()
    DrawRecording m_recording;
    std::vector<uint64_t> m_recordedKey;  // the inputs of the recording
};

}  // namespace engine
