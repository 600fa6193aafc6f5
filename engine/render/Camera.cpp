// Orthographic camera mapping between world, viewport and screen.
#include "engine/render/Camera.h"

#include <algorithm>
#include <vector>

#include "engine/core/Application.h"

namespace engine {
namespace {
// Keeps the enabled cameras in one list, in the order they were enabled, which OnEnable and
// OnDisable maintain and the lookups filter again for live, active ones. Points go from world to
// viewport through the camera's position, orthographicSize and aspect, and from viewport to screen
// through pixelRect; the way back inverts each step.
std::vector<Ref<Camera>>& Enabled() {
    static std::vector<Ref<Camera>> cams;
    return cams;
}
}  // namespace

void Camera::OnEnable() { Enabled().emplace_back(this); }
void Camera::OnDisable() {
    auto& v = Enabled();
    // Also sweeps out references whose camera is gone.
    v.erase(std::remove_if(v.begin(), v.end(), [this](const Ref<Camera>& c) { return !c || c.get() == this; }),
            v.end());
}

Camera* Camera::main() {
    for (auto& c : Enabled())
        if (Camera* cam = c.get(); cam && cam->isActiveAndEnabled() && cam->CompareTag("MainCamera")) return cam;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (auto& c : Enabled())
        if (Camera* cam = c.get(); cam && cam->isActiveAndEnabled()) out.push_back(cam);
    // Stable, so cameras of equal depth stay in the order they were enabled.
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

Rect Camera::pixelRect() const {
    float w = static_cast<float>(Application::screenWidth()), h = static_cast<float>(Application::screenHeight());
    return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

float Camera::aspect() const {
    Rect p = pixelRect();
    // A rectangle without height counts as square, which avoids dividing by zero.
    return p.height > 0 ? p.width / p.height : 1.0f;
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    Vec3 c = transform()->position();
    float halfH = orthographicSize, halfW = orthographicSize * aspect();
    // With orthographicSize 5 and aspect 2, halfW is 10, so a point 5 units right of the camera
    // gives 5 / 20 + 0.5 = 0.75. A view without extent puts everything at the centre.
    float vx = halfW > 0 ? (world.x - c.x) / (2 * halfW) + 0.5f : 0.5f;
    float vy = halfH > 0 ? (world.y - c.y) / (2 * halfH) + 0.5f : 0.5f;
    return {vx, vy, world.z - c.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 v) const {
    Vec3 c = transform()->position();
    float halfH = orthographicSize, halfW = orthographicSize * aspect();
    return {c.x + (v.x - 0.5f) * 2 * halfW, c.y + (v.y - 0.5f) * 2 * halfH, c.z + v.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 v) const {
    Rect p = pixelRect();
    return {p.x + v.x * p.width, p.y + v.y * p.height, v.z};
}

Vec3 Camera::ScreenToViewportPoint(Vec3 s) const {
    Rect p = pixelRect();
    return {p.width > 0 ? (s.x - p.x) / p.width : 0, p.height > 0 ? (s.y - p.y) / p.height : 0, s.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

}  // namespace engine
