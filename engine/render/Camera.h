// Orthographic cameras: what part of the world maps onto the screen.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {

class Camera : public Behaviour {
public:
    // Half the visible height in world units.
    float orthographicSize = 5;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    bool clearColor = true;  // false: draws over what earlier cameras drew
    float depth = 0;         // cameras draw in ascending depth
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    // Normalised viewport rectangle on the screen.
    Rect rect{0, 0, 1, 1};
    // Object layers (GameObject::layer(), bit per layer) this camera draws; all by default.
    uint32_t cullingMask = 0xFFFFFFFFu;

    // The first enabled camera tagged "MainCamera", else none.
    static Camera* main();
    static std::vector<Camera*> allCameras();  // enabled ones, in drawing order

    // Screen pixels have their origin at the bottom-left, like viewport coordinates.
    Rect pixelRect() const;
    float aspect() const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;  // z of the result is the camera's z + screen.z
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 ViewportToScreenPoint(Vec3 viewport) const;
    Vec3 ScreenToViewportPoint(Vec3 screen) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
