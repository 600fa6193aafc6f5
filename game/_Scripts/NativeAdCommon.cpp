// The native-ad views' common base.
#include "_Scripts/NativeAdCommon.h"

#include "engine/core/Resources.h"
#include "engine/render/Sprites.h"

using namespace engine;

void NativeAdCommon::SetTouchEnable(bool enabled) {
    for (const auto& c : colliders)
        if (BoxCollider2D* box = c.get()) box->SetEnabled(enabled);
}

bool NativeAdCommon::Usable(const Texture* texture) {
    return texture && texture->width() > 0 && texture->height() > 0;
}

Sprite* NativeAdCommon::SpriteOver(Texture* texture) {
    if (!Usable(texture)) return nullptr;
    if (auto* s = Resources::Load<Sprite>("textures/" + texture->name() + "#sprite"))
        if (s->texture() == texture && s->rect().width == static_cast<float>(texture->width()) &&
            s->rect().height == static_cast<float>(texture->height()))
            return s;
    return Textures::SpriteFor(texture);
}

void NativeAdCommon::FitAdChoices(Image& image, const Texture& logo) {
    RectTransform* rt = image.rectTransform();
    const Vec2 box = rt->rect().size();
    const float width = static_cast<float>(logo.width()) / static_cast<float>(logo.height()) * box.y;
    rt->SetSizeWithCurrentAnchors(0, width);
}
