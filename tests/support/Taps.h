// Taps as the player makes them: a pointer down and up at the centre of an object on the screen,
// through the input queue, so only what the scene's event system delivers reacts.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Button.h"
#include "engine/core/Component.h"
#include "support/HeadlessWorld.h"

namespace testing_support {

// Where an object's rectangle has its centre, in screen pixels: an overlay canvas lays out in
// pixels, a world-space one (the board) is seen through its camera.
inline engine::Vec2 ScreenCentre(engine::GameObject* go) {
    engine::Vec3 corners[4];
    go->rectTransform()->GetWorldCorners(corners);
    const engine::Vec3 centre = (corners[0] + corners[2]) * 0.5f;
    if (engine::Canvas* canvas = go->GetComponentInParent<engine::Canvas>())
        if (engine::Canvas* root = canvas->rootCanvas(); root && !root->isScreenSpace())
            if (engine::Camera* cam = root->eventCamera()) return cam->WorldToScreenPoint(centre).xy();
    return centre.xy();
}

inline void TapAt(HeadlessWorld& world, engine::Vec2 at) {
    engine::Input::InjectPointer(engine::PointerPhase::Down, at);
    world.Frames(1);
    engine::Input::InjectPointer(engine::PointerPhase::Up, at);
    world.Frames(1);
}

inline void Tap(HeadlessWorld& world, engine::GameObject* go) {
    ASSERT_NE(go, nullptr);
    ASSERT_TRUE(go->activeInHierarchy()) << go->name() << " is not shown";
    TapAt(world, ScreenCentre(go));
}

// The first active object of that name in the scene; fails the test when there is none.
inline engine::GameObject* Named(const std::string& name) {
    engine::GameObject* go = engine::FindGameObject(name);
    EXPECT_NE(go, nullptr) << "no object " << name;
    return go;
}

// Every button shown and pressable under `root` (the whole scene when none), in scene order.
inline std::vector<engine::Button*> ShownButtons(engine::GameObject* root = nullptr) {
    std::vector<engine::Button*> out;
    for (engine::Button* b : engine::FindObjectsOfType<engine::Button>()) {
        engine::GameObject* go = b->gameObject();
        if (!go->activeInHierarchy() || !b->isActiveAndEnabled() || !b->IsInteractable()) continue;
        if (root) {
            bool under = false;
            for (engine::Transform* t = go->transform(); t && !under; t = t->parent()) under = t == root->transform();
            if (!under) continue;
        }
        out.push_back(b);
    }
    return out;
}

}  // namespace testing_support
