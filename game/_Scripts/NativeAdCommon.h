// The base of the native-ad views: their touch areas, switched on and off as a whole, and the
// helpers both views lay their parts out with.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Physics2D.h"
#include "engine/render/Texture.h"
#include "engine/services/AdSdk.h"
#include "engine/ui/Image.h"

class NativeAdCommon : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::BoxCollider2D>> colliders;  // the view's touch areas

    void SetTouchEnable(bool enabled);

    // A texture with a zero side is no texture.
    static bool Usable(const engine::Texture* texture);
    // A sprite over the whole texture, pivot in the middle (kept while the texture lives, so
    // views showing the same art share it).
    static engine::Sprite* SpriteOver(engine::Texture* texture);
    // The ad-choices logo keeps its box's height and takes the logo's proportions.
    static void FitAdChoices(engine::Image& image, const engine::Texture& logo);
    // The ad's icon and its ad-choices logo shown in their images and registered with the ad; an
    // image whose texture is missing or empty is hidden instead.
    static void ShowIcon(engine::Image& icon, engine::NativeAd& ad);
    static void ShowAdChoices(engine::Image& choices, engine::NativeAd& ad);
};
