// The native-ad views' common base.
#include "_Scripts/NativeAdCommon.h"

#include "engine/core/Resources.h"
#include "engine/render/Sprites.h"

using namespace engine;

// Turns ad textures into sprites and lays out the icon and the ad-choices logo for the views.
// ShowIcon and ShowAdChoices first reject a texture without area, then set the sprite, show the
// object and register it with the ad.
void NativeAdCommon::SetTouchEnable(bool enabled) {
    for (const auto& c : colliders)
        if (BoxCollider2D* box = c.get()) box->SetEnabled(enabled);
}

bool NativeAdCommon::Usable(const Texture* texture) {
    return texture && texture->width() > 0 && texture->height() > 0;
}

Sprite* NativeAdCommon::SpriteOver(Texture* texture) {
    if (!Usable(texture)) return nullptr;
    // A loaded sprite is taken only if it uses this very texture and spans its full size; a
    // partial cut, or a namesake on another texture, falls through to SpriteFor.
    if (auto* s = Resources::Load<Sprite>("textures/" + texture->name() + "#sprite"))
        if (s->texture() == texture && s->rect().width == static_cast<float>(texture->width()) &&
            s->rect().height == static_cast<float>(texture->height()))
            return s;
    return Textures::SpriteFor(texture);
}

void NativeAdCommon::FitAdChoices(Image& image, const Texture& logo) {
    RectTransform* rt = image.rectTransform();
    const Vec2 box = rt->rect().size();
    // A 200 x 100 logo in a box 40 high gets the width 200 / 100 * 40 = 80. The logo's height must
    // not be zero, which ShowAdChoices ensures through Usable.
    const float width = static_cast<float>(logo.width()) / static_cast<float>(logo.height()) * box.y;
    rt->SetSizeWithCurrentAnchors(0, width);
}

void NativeAdCommon::ShowIcon(Image& icon, NativeAd& ad) {
    Texture* texture = ad.GetIconTexture();
    if (!Usable(texture)) {
        icon.gameObject()->SetActive(false);
        return;
    }
    icon.SetSprite(SpriteOver(texture));
    icon.gameObject()->SetActive(true);
    ad.RegisterIconImageGameObject(icon.gameObject());
}

void NativeAdCommon::ShowAdChoices(Image& choices, NativeAd& ad) {
    Texture* logo = ad.GetAdChoicesLogoTexture();
    if (!Usable(logo)) {
        choices.gameObject()->SetActive(false);
        return;
    }
    choices.SetSprite(SpriteOver(logo));
    FitAdChoices(choices, *logo);
    choices.gameObject()->SetActive(true);
    ad.RegisterAdChoicesLogoGameObject(choices.gameObject());
}
