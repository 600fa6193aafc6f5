// Canvas registry, draw order, and fitting screen-space canvases to the screen.
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Selectable.h"


namespace engine {
namespace {
// Keeps one shared list of enabled canvases, fits screen-space roots to the screen and sorts the
// canvases that start a draw list. Enabling a canvas adds it and places it at once;
// ForceUpdateCanvases repeats the placement for the active ones, then refreshes list views,
// layouts and selectables in that order. The scale comes from the CanvasScaler beside the root
// canvas, so nested canvases share their root's pixel space.
std::vector<Ref<Canvas>>& Registry() {
    static std::vector<Ref<Canvas>> canvases;
    return canvases;
}
}  // namespace

void Canvas::OnEnable() {
    Input::EnsureInstalled();
    auto& r = Registry();
    // Searched first so that a repeated enable leaves one entry; a duplicate would put the canvas
    // into DrawOrder twice.
    if (std::find(r.begin(), r.end(), Ref<Canvas>(this)) == r.end()) r.emplace_back(this);
    UpdateRootRect();
}

void Canvas::OnDisable() {
    auto& r = Registry();
    // Entries whose canvas is gone are swept out in the same pass.
    r.erase(std::remove_if(r.begin(), r.end(), [this](const Ref<Canvas>& c) { return !c || c.get() == this; }),
            r.end());
}

Canvas* Canvas::EnabledOn(const GameObject& go) {
    // Found by the kind tag: drawing asks this of every sliced image and canvas each frame.
    for (const auto& cp : go.components()) {
        if (cp->drawKind() != static_cast<uint8_t>(UiDrawKind::Canvas)) continue;
        // The unchecked cast rests on the tag that Canvas's constructor sets, so no other
        // component type may carry that tag.
        auto* c = static_cast<Canvas*>(cp.get());
        if (c->isActiveAndEnabled()) return c;
    }
    return nullptr;
}

Canvas* Canvas::rootCanvas() const {
    const Canvas* root = this;
    // Climbs to the top instead of stopping at the first match, so the last enabled canvas found
    // is the outermost.
    for (GameObject* g = gameObject()->parent(); g; g = g->parent())
        if (Canvas* c = EnabledOn(*g)) root = c;
    return const_cast<Canvas*>(root);
}

float Canvas::scaleFactor() const {
    Canvas* root = rootCanvas();
    if (!root->isScreenSpace()) return 1;
    auto* scaler = root->GetComponent<CanvasScaler>();
    // The scaler is looked up on the root's object, so one placed beside a nested canvas has no
    // effect here.
    return scaler && scaler->isActiveAndEnabled() ? scaler->ComputedScaleFactor() : 1;
}

Camera* Canvas::eventCamera() const {
    Canvas* root = rootCanvas();
    if (root->isScreenSpace()) return nullptr;
    if (Camera* c = root->worldCamera.get()) return c;
    return Camera::main();
}

Vec2 Canvas::ScreenToCanvasWorld(Vec2 screen) const {
    Canvas* root = rootCanvas();
    if (root->isScreenSpace()) return screen;
    Camera* cam = eventCamera();
    // With no camera the pixel comes back unconverted; a caller that needs world units has to
    // check eventCamera() first.
    if (!cam) return screen;
    return cam->ScreenToWorldPoint(Vec3(screen.x, screen.y, 0)).xy();
}

void Canvas::UpdateRootRect() {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    if (!isScreenSpace() || !isRootCanvas()) {
        if (m_driven) {
            // Give back what the scene had set before this canvas took over the rectangle.
            if (rt->anchoredPosition() == m_applied.anchoredPosition) rt->SetAnchoredPosition(m_original.anchoredPosition);
            if (rt->sizeDelta() == m_applied.sizeDelta) rt->SetSizeDelta(m_original.sizeDelta);
            if (rt->localScale() == m_applied.scale) rt->SetLocalScale(m_original.scale);
            if (rt->localRotation() == m_applied.rotation) rt->SetLocalRotation(m_original.rotation);
            m_driven = false;
        }
        return;
    }
    if (!m_driven) {
        // Saved on the first placement only; saving on each call would overwrite the scene's
        // values with the ones applied here.
        m_original = {rt->anchoredPosition(), rt->sizeDelta(), rt->localScale(), rt->localRotation()};
        m_driven = true;
    }
    float s = scaleFactor();
    // Written as !(s > 0) so that NaN is caught as well as zero and negatives, before s is used as
    // a divisor.
    if (!(s > 0) || !std::isfinite(s)) s = 1;
    Vec2 screen{static_cast<float>(Application::screenWidth()), static_cast<float>(Application::screenHeight())};
    Vec2 size = screen / s;
    if (rt->sizeDelta() != size) rt->SetSizeDelta(size);
    // Usually a scene root; under a parent the same placement is reached in world terms.
    Vec3 scale{s, s, 1};
    // A pivot of (0.5, 0.5) on a 1080 x 1920 screen gives (540, 960), which leaves the lower-left
    // corner at (0, 0).
    Vec2 origin = rt->pivot() * screen;
    if (Transform* parent = rt->parent()) {
        Vec3 ps = parent->lossyScale();
        // Divides the parent's scale out: with s = 1.5 under a parent scaled by 2, the local scale
        // is 0.75. A zero parent scale cannot be divided out, so s is used as it is.
        scale = {ps.x != 0 ? s / ps.x : s, ps.y != 0 ? s / ps.y : s, 1};
        if (rt->localScale() != scale) rt->SetLocalScale(scale);
        rt->SetRotation(0);
        rt->SetPosition({origin.x, origin.y, rt->position().z});
    } else {
        if (rt->localScale() != scale) rt->SetLocalScale(scale);
        rt->SetLocalRotation(0);
        rt->SetAnchoredPosition(origin);
    }
    // Position and rotation are read back because under a parent they were set in world terms. The
    // restore branch compares against these values to spot later changes by others.
    m_applied = {rt->anchoredPosition(), size, scale, rt->localRotation()};
}

std::vector<Canvas*> Canvas::DrawOrder() {
    std::vector<Canvas*> out;
    for (auto& ref : Registry()) {
        Canvas* c = ref.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        if (c->isRootCanvas() || c->overrideSorting) out.push_back(c);
    }
    std::sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
        int ga = a->rootCanvas()->drawsAsOverlay() ? 1 : 0;
        int gb = b->rootCanvas()->drawsAsOverlay() ? 1 : 0;
        if (ga != gb) return ga < gb;
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        // std::sort does not keep equal elements in order, so the id settles ties and the order
        // stays the same between frames.
        return a->GetInstanceID() < b->GetInstanceID();
    });
    return out;
}

void Canvas::ForceUpdateCanvases() {
    // Copy: updating may enable or disable canvases.
    std::vector<Ref<Canvas>> canvases = Registry();
    // Root rectangles come first, so that the list views and layouts below run against the current
    // screen size.
    for (auto& ref : canvases)
        if (Canvas* c = ref.get(); c && c->isActiveAndEnabled()) c->UpdateRootRect();
    ListView::UpdateAll();
    LayoutRebuilder::RebuildDirty();
    Selectable::RefreshAll();
}

// --- CanvasScaler ---

float CanvasScaler::ScaleFor(Vec2 screen, Vec2 reference, float match) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
    float lw = std::log2(screen.x / reference.x);
    float lh = std::log2(screen.y / reference.y);
    float m = Clamp01(match);
    // With ratios of 2 in width and 1 in height and a match of 0.5, the logs are 1 and 0, and the
    // result is 2^0.5, about 1.41.
    return std::exp2(lw + (lh - lw) * m);
}

float CanvasScaler::ComputedScaleFactor() const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
    return ScaleFor({static_cast<float>(Application::screenWidth()), static_cast<float>(Application::screenHeight())},
                    referenceResolution, matchWidthOrHeight);
}

void CanvasScaler::OnEnable() {
    // A canvas enabled before its scaler was placed with a factor of 1, so it is placed again
    // here.
    if (auto* c = GetComponent<Canvas>(); c && c->isActiveAndEnabled()) c->UpdateRootRect();
}

}  // namespace engine
