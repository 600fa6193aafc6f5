// Colour, alpha and sprite appliers for the engine's own drawing components.
#include "engine/anim/AnimationBindings.h"

// Each drawing module is optional here, so the animator builds on its own.
#if __has_include("engine/ui/Graphic.h") && __has_include("engine/ui/Image.h") && \
    __has_include("engine/ui/CanvasGroup.h")
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#define QP_ANIM_UI 1
#endif
#if __has_include("engine/render/SpriteRenderer.h")
#include "engine/render/SpriteRenderer.h"
#define QP_ANIM_SPRITE_RENDERER 1
#endif

namespace engine::detail {

void RegisterBuiltinAnimationBindings() {
    // Order matters for alpha: a canvas group fades its whole subtree, so it goes first and a
    // graphic's own colour alpha is only the fallback.
#ifdef QP_ANIM_UI
    AnimationBindings::RegisterAlpha<CanvasGroup>([](CanvasGroup& g, float a) { g.alpha = a; });
    // Graphic covers Image, Text and RawImage alike.
    AnimationBindings::RegisterColor<Graphic>([](Graphic& g, const Color& c) {
        g.color = c;
        g.SetVerticesDirty();
    });
    AnimationBindings::RegisterAlpha<Graphic>([](Graphic& g, float a) {
        g.color.a = a;
        g.SetVerticesDirty();
    });
    AnimationBindings::RegisterSprite<Image>([](Image& i, const Ref<Sprite>& s) { i.SetSprite(s); });
#endif
#ifdef QP_ANIM_SPRITE_RENDERER
    AnimationBindings::RegisterColor<SpriteRenderer>([](SpriteRenderer& r, const Color& c) { r.color = c; });
    AnimationBindings::RegisterAlpha<SpriteRenderer>([](SpriteRenderer& r, float a) { r.color.a = a; });
    AnimationBindings::RegisterSprite<SpriteRenderer>([](SpriteRenderer& r, const Ref<Sprite>& s) { r.sprite = s; });
#endif
}

}  // namespace engine::detail
