// Small placement helpers shared by the scene and template builders.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Sprites.h"

namespace scenekit {

// Our art by name (assets/art/<name>.svg), rasterised for the current screen.
inline engine::Ref<engine::Sprite> Art(const std::string& name) { return engine::Sprites::Load(name); }

// Anchored at one point of the parent, pivot in the middle.
inline engine::RectTransform* Place(engine::GameObject* go, engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size) {
    engine::RectTransform* rt = go->rectTransform();
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot({0.5f, 0.5f});
    rt->SetAnchoredPosition(pos);
    rt->SetSizeDelta(size);
    return rt;
}

// Fills the parent exactly.
inline void Stretch(engine::GameObject* go) {
    engine::RectTransform* rt = go->rectTransform();
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetAnchoredPosition({0, 0});
    rt->SetSizeDelta({0, 0});
}

}  // namespace scenekit
