// How colour, alpha and sprite tracks reach the components that draw: appliers registered per
// component type, so the animator needs no knowledge of the UI or 2D renderers.
#pragma once

#include <functional>
#include <typeindex>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

class AnimationBindings {
public:
    // Each applier returns whether the object had something to apply the value to.
    using ColorApplier = std::function<bool(GameObject&, const Color&)>;
    using AlphaApplier = std::function<bool(GameObject&, float)>;
    using SpriteApplier = std::function<bool(GameObject&, const Ref<Sprite>&)>;

    // Registering a type again replaces its applier and keeps its place in the order.
    static void RegisterColor(std::type_index type, ColorApplier applier);
    static void RegisterAlpha(std::type_index type, AlphaApplier applier);
    static void RegisterSprite(std::type_index type, SpriteApplier applier);
    static void Unregister(std::type_index type);

    // Typed forms: the applier runs on the object's first component of type T, when it has one.
    template <class T>
    static void RegisterColor(std::function<void(T&, const Color&)> set) {
        RegisterColor(typeid(T), [set](GameObject& go, const Color& c) { return Call<T>(go, set, c); });
    }
    template <class T>
    static void RegisterAlpha(std::function<void(T&, float)> set) {
        RegisterAlpha(typeid(T), [set](GameObject& go, float a) { return Call<T>(go, set, a); });
    }
    template <class T>
    static void RegisterSprite(std::function<void(T&, const Ref<Sprite>&)> set) {
        RegisterSprite(typeid(T), [set](GameObject& go, const Ref<Sprite>& s) { return Call<T>(go, set, s); });
    }

    // The first registered applier that applies wins (in registration order, the built-in
    // ones first), so an object with a canvas group fades through the group alone. false when
    // none applied.
    static bool ApplyColor(GameObject& go, const Color& color);
    static bool ApplyAlpha(GameObject& go, float alpha);
    static bool ApplySprite(GameObject& go, const Ref<Sprite>& sprite);

private:
    template <class T, class F, class V>
    static bool Call(GameObject& go, const F& set, const V& v) {
        T* t = go.GetComponent<T>();
        if (!t) return false;
        set(*t, v);
        return true;
    }
};

namespace detail {
// Defined in BuiltinBindings.cpp: registers the appliers of the engine's own drawing components.
void RegisterBuiltinAnimationBindings();
}

}  // namespace engine
