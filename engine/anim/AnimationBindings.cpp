// The registry of colour, alpha and sprite appliers.
#include "engine/anim/AnimationBindings.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace engine {
namespace {

template <class F>
struct Entry {
    std::type_index type;
    std::shared_ptr<const F> apply;  // shared so that a call survives a registration made inside it
};

struct Registry {
    std::vector<Entry<AnimationBindings::ColorApplier>> color;
    std::vector<Entry<AnimationBindings::AlphaApplier>> alpha;
    std::vector<Entry<AnimationBindings::SpriteApplier>> sprite;
};

Registry& R() {
    // The built-in appliers go in first, on first use; a static initialiser in their own file
    // would be dropped by the linker, since nothing else refers to it. A plain flag, not a
    // static initialiser, because registering calls back into here.
    static Registry reg;
    static bool builtins = false;
    if (!builtins) {
        builtins = true;
        detail::RegisterBuiltinAnimationBindings();
    }
    return reg;
}

template <class F>
void Put(std::vector<Entry<F>>& list, std::type_index type, F f) {
    auto shared = std::make_shared<const F>(std::move(f));
    for (auto& e : list)
        if (e.type == type) {
            e.apply = std::move(shared);
            return;
        }
    list.push_back({type, std::move(shared)});
}

template <class F, class... A>
bool First(const std::vector<Entry<F>>& list, A&&... args) {
    for (size_t i = 0; i < list.size(); ++i) {
        std::shared_ptr<const F> f = list[i].apply;
        if (*f && (*f)(args...)) return true;
    }
    return false;
}

}  // namespace

void AnimationBindings::RegisterColor(std::type_index t, ColorApplier f) { Put(R().color, t, std::move(f)); }
void AnimationBindings::RegisterAlpha(std::type_index t, AlphaApplier f) { Put(R().alpha, t, std::move(f)); }
void AnimationBindings::RegisterSprite(std::type_index t, SpriteApplier f) { Put(R().sprite, t, std::move(f)); }

void AnimationBindings::Unregister(std::type_index t) {
    auto drop = [t](auto& list) {
        list.erase(std::remove_if(list.begin(), list.end(), [t](const auto& e) { return e.type == t; }), list.end());
    };
    drop(R().color);
    drop(R().alpha);
    drop(R().sprite);
}

bool AnimationBindings::ApplyColor(GameObject& go, const Color& c) { return First(R().color, go, c); }
bool AnimationBindings::ApplyAlpha(GameObject& go, float a) { return First(R().alpha, go, a); }
bool AnimationBindings::ApplySprite(GameObject& go, const Ref<Sprite>& s) { return First(R().sprite, go, s); }

}  // namespace engine
