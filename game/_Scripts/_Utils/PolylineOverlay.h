// A camera component that draws lists of 2D points as polylines over what its camera drew.
// Nothing in the game hands it points, so it stays idle unless a developer fills linePoints.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "Quillvane/QVSingleton.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer2D.h"

class PolylineOverlay : public QVSingleton<PolylineOverlay> {
public:
    // What one frame draws, in world units of the camera.
    struct Frame {
        std::vector<std::array<engine::Vec2, 2>> lines;  // one-pixel segments
        std::vector<std::array<engine::Vec2, 4>> quads;  // wide segments
        bool empty() const { return lines.empty() && quads.empty(); }
    };

    // Draws its owner's frame in the owner's camera pass, in front of everything else there.
    class Pass : public engine::Renderer2D {
    public:
        engine::Ref<PolylineOverlay> owner;
        void Draw(engine::DrawContext& ctx) override;
        bool WorldBounds(engine::Rect& out) const override;
    };

    engine::Color lineColor = engine::Color::White();
    int32_t lineWidth = 1;  // screen pixels
    bool drawLines = true;
    engine::Ref<engine::Texture> lineMaterial;  // the drawing's texture; none draws plain colour
    engine::Ref<engine::Camera> cam;
    std::vector<std::vector<engine::Vec2>> linePoints;
    std::vector<std::vector<engine::Vec2>> tempPoints;
    engine::Vec3 mousePos{};
    engine::Vec3 startVertex{};

    // Takes the camera of its own object in place of the singleton's creation step.
    void Awake() override;
    void InitializeLines(const std::vector<std::vector<engine::Vec2>>& newPointsList);
    // The primitives of the current points: the first polyline of fewer than two points ends
    // the list, and nothing is drawn while drawLines is off or without a camera.
    Frame BuildFrame() const;
};
