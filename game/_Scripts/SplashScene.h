// The first scene's start-up: the managers created one frame at a time in a fixed order, the
// remote configuration and the ad SDK waited for, the splash animation, then "GameScene" loaded
// in the background with its progress shown.
#pragma once

#include <memory>
#include <string>
#include <variant>

#include "_Scripts/_Utils/AnimatorCallback.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/loop/Routine.h"
#include "engine/loop/Task.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class SplashScene : public engine::Behaviour {
public:
    engine::Ref<engine::Image> m_progress;
    engine::Ref<engine::Text> m_textLoading;
    engine::Ref<AnimatorCallback> m_animator;

    static constexpr const char* kNextScene = "GameScene";

    void Awake() override;
    void Start() override;

    engine::Task<std::monostate> LoadRemoteConfig();
    engine::Routine LoadGameScene();

    // The loading caption and bar fill for a load progress p (0..1, the engine stops at 0.9
    // until done): both lead by a tenth and never pass full.
    static std::string LoadingText(float progress);
    static float LoadingFill(float progress);
    // Android caps the render height at 1280 pixels with the aspect kept.
    static void CappedResolution(int width, int height, int& outWidth, int& outHeight);

    // The current language of the localisation: set at start-up from the device, and forced to
    // English when it reads Korean on a device that is not Korean.
    static const std::string& CurrentLanguage();
    static void SetCurrentLanguage(std::string language);
    static void ApplyLanguageFallback();

    // Where the start-up routine has got to (tests and the developer log read it).
    int startUpStep() const { return m_step; }

private:
    engine::Routine StartUp();
    void OnSocialReady();
    void OnSplashEnded();
    void ShowLoading();

    int m_step = 0;
    std::shared_ptr<engine::AsyncOperation> m_load;
};
