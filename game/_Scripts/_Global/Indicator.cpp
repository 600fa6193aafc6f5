// The busy overlay.
#include "_Scripts/_Global/Indicator.h"

#include <memory>

#include "engine/core/Scene.h"
#include "engine/tween/Tweens.h"

using namespace engine;

void Indicator::Awake() {
    QVSingleton<Indicator>::Awake();
    Hide();
}

// Without an overlay nothing changes, not even the dim image. The dim is switched on or off at
// each call, so a Show(false) after a Show(true) clears it.
void Indicator::Show(bool black) {
    GameObject* overlay = indicator.get();
    if (!overlay) return;
    overlay->SetActive(true);
    if (Image* dim = imgBlack.get()) {
        dim->SetEnabled(black);
        dim->color = Color(0, 0, 0, 50.0f / 255.0f);
    }
}

void Indicator::Hide() {
    if (GameObject* overlay = indicator.get()) overlay->SetActive(false);
}

bool Indicator::IsActive() const {
    GameObject* overlay = indicator.get();
    return overlay && overlay->activeSelf();
}

void Indicator::FadeScene(const std::string& sceneName) { StartCoroutine(FadeSceneRoutine(sceneName)); }

// The name is taken by value because the routine resumes after its caller has returned, when a
// reference could dangle.
Routine Indicator::FadeSceneRoutine(std::string sceneName) {
    Image* cover = imgFade.get();
    if (!cover) co_return;
    Ref<Image> coverRef(cover);
    cover->gameObject()->SetActive(true);
    cover->color = Color(0, 0, 0, 0);
    // Moves the cover's alpha linearly in t over half a second: at t = 0.25 it is 0.25 on the way
    // to black and 0.75 on the way back.
    auto fade = [coverRef](float from, float to) {
        return tween::Custom(
            coverRef.As<Object>(),
            [coverRef, from, to](float t) {
                if (Image* img = coverRef.get()) img->color.a = from + (to - from) * t;
            },
            0.5);
    };
    // Shared, so a tween finishing after this routine was stopped writes nothing stale.
    auto faded = std::make_shared<bool>(false);
    fade(0, 1)->OnComplete([faded] { *faded = true; });
    WaitUntil dark{[faded] { return *faded; }};
    // The load waits for full black, so the switch of scenes is not seen.
    co_await dark;
    SceneManager::LoadScene(sceneName);
    // The load may have destroyed the cover, so it is looked up again through the Ref.
    fade(1, 0)->OnComplete([coverRef] {
        if (Image* img = coverRef.get()) img->gameObject()->SetActive(false);
    });
}
