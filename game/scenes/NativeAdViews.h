// The native-ad views as the scenes place them: the large native ad of the level-cleared popup
// (with its cross-promotion card) and the native banner of the level list's banner row.
#pragma once

#include "_Scripts/NativeAdBanner.h"
#include "_Scripts/NativeAdObject.h"
#include "engine/core/GameObject.h"

namespace nativeads {

// A card of `size` centred at `at` in `parent`.
NativeAdObject* BuildLargeAd(engine::Transform* parent, engine::Vec2 at, engine::Vec2 size);
// The banner view over `border` (the banner row's border image), filling its inside.
NativeAdBanner* BuildBanner(engine::GameObject* border);

}  // namespace nativeads
