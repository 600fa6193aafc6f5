// The splash scene's start-up.
#include "_Scripts/SplashScene.h"

#include <algorithm>
#include <cmath>

#include "_Scripts/_Global/AdsManager.h"
#include "_Scripts/_Global/ConfigManager.h"
#include "_Scripts/_Global/GameCenterManager.h"
#include "_Scripts/_Global/GameData.h"
#include "_Scripts/_Global/NotificationManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/services/Analytics.h"
#include "engine/storage/Prefs.h"
#include "engine/text/Format.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

// Nearest whole number, halves to the even neighbour; far outside the int range it saturates.
int RoundHalfEven(float v) {
    // NaN is the one value that does not equal itself. It has to be caught here, because clamp
    // would let it through and converting it to int is undefined.
    if (!(v == v)) return 0;
    // Both bounds lie inside the 32-bit int range, so the cast below stays defined for infinite or
    // huge input.
    v = std::clamp(v, -2.0e9f, 2.0e9f);
    // Under the default rounding mode nearbyint sends 2.5 to 2 and 3.5 to 4, whereas std::round
    // would give 3 and 4.
    return static_cast<int>(std::nearbyint(v));
}

// The switch has no default branch, so an enumerator added later can draw a compiler warning;
// until it is listed, its value falls through to "English", as Unknown does. ApplyLanguageFallback
// compares against the exact spelling "Korean".
std::string LanguageName(SystemLanguage language) {
    switch (language) {
        case SystemLanguage::English: return "English";
        case SystemLanguage::Korean: return "Korean";
        case SystemLanguage::Japanese: return "Japanese";
        case SystemLanguage::ChineseSimplified: return "ChineseSimplified";
        case SystemLanguage::ChineseTraditional: return "ChineseTraditional";
        case SystemLanguage::French: return "French";
        case SystemLanguage::German: return "German";
        case SystemLanguage::Spanish: return "Spanish";
        case SystemLanguage::Italian: return "Italian";
        case SystemLanguage::Portuguese: return "Portuguese";
        case SystemLanguage::Russian: return "Russian";
        case SystemLanguage::Indonesian: return "Indonesian";
        case SystemLanguage::Thai: return "Thai";
        case SystemLanguage::Unknown: break;
    }
    return "English";
}

// The device language is read once, on the first call, and not during static initialisation. After
// that the slot changes only through SetCurrentLanguage, so a later change of the device language
// is not picked up.
std::string& LanguageSlot() {
    static std::string language = LanguageName(Application::systemLanguage());
    return language;
}

bool IsMobile() {
    const RuntimePlatform p = Application::platform();
    return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}

// The ad SDK is started by the ad manager's first frame; the splash only asks.
bool AdSdkInitialized() { return AdsManager::IsSdkInitialized(); }

}  // namespace

// The reference is to the slot itself, so text read through it changes with the next
// SetCurrentLanguage; copy it to keep the old value.
const std::string& SplashScene::CurrentLanguage() { return LanguageSlot(); }
void SplashScene::SetCurrentLanguage(std::string language) { LanguageSlot() = std::move(language); }

// A slot just filled from the device agrees with it and stays as it is. The fallback acts only
// when "Korean" was set by other means on a device with another language.
void SplashScene::ApplyLanguageFallback() {
    if (CurrentLanguage() == "Korean" && Application::systemLanguage() != SystemLanguage::Korean)
        SetCurrentLanguage("English");
}

// Heights up to 1280 pass through unchanged. Above that both sides are scaled by 1280/height and
// lose their fraction: 1440x2560 gives a scale of 0.5 and 720x1280, while 1080x2340 gives a width
// of 590 from 590.77.
void SplashScene::CappedResolution(int width, int height, int& outWidth, int& outHeight) {
    outWidth = width;
    outHeight = height;
    if (height <= 1280) return;
    const float s = 1280.0f / static_cast<float>(height);
    outWidth = static_cast<int>(s * static_cast<float>(width));
    outHeight = static_cast<int>(s * static_cast<float>(height));
}

std::string SplashScene::LoadingText(float progress) {
    // A progress of 0 shows 10%, 0.5 shows 60%, and 0.9 already shows 100%; the cap keeps a final
    // 1.0 from reading 110%.
    const int percent = std::min(100, RoundHalfEven((progress + 0.1f) * 100.0f));
    return Format("Loading {0}%", percent);
}

// Uses the same lead of 0.1 as LoadingText, so bar and caption agree; change the two together.
float SplashScene::LoadingFill(float progress) { return std::min(1.0f, progress + 0.1f); }

void SplashScene::Awake() {
    Application::SetTargetFrameRate(60);
    if (Application::platform() == RuntimePlatform::Android) {
        int w = 0, h = 0;
        CappedResolution(Application::screenWidth(), Application::screenHeight(), w, h);
        // Skipped when the cap changed nothing, so a screen of 1280 pixels or less in height is
        // never resized.
        if (w != Application::screenWidth() || h != Application::screenHeight()) Application::SetScreenSize(w, h);
    }
}

void SplashScene::Start() { StartCoroutine("StartUp", StartUp()); }

// The step number is set before each stage's work, so a start-up that hangs shows the stage it
// hangs in. The frame waits between stages return control to the engine, which spreads the
// start-up work over several frames.
Routine SplashScene::StartUp() {
    // 1: the social network SDK. Its desktop stand-in is ready at once.
    m_step = 1;
    OnSocialReady();
    co_await NextFrame{};

    // 2: the stored settings.
    m_step = 2;
    GameData::Instance()->Touch();
    co_await NextFrame{};

    // 3: the remote configuration, polled until the task ends in any way.
    m_step = 3;
    // Only completion is polled and the result is never read, so a failed configuration does not
    // stop the start-up.
    Task<std::monostate> config = LoadRemoteConfig();
    while (!config.IsCompleted()) co_await NextFrame{};

    // 4: the ad manager, whose first frame starts the SDK; wait for it without a time-out.
    m_step = 4;
    AdsManager::Instance()->Touch();
    while (!AdSdkInitialized()) co_await NextFrame{};

    // 5, 6: game services and push notifications.
    m_step = 5;
    GameCenterManager::Instance()->Touch();
    co_await NextFrame{};
    m_step = 6;
    NotificationManager::Instance()->Touch();
    co_await NextFrame{};

    // 7: language fallback and the splash sound.
    m_step = 7;
    // Runs before either path of step 8 can load the next scene, so the language is settled by
    // then.
    ApplyLanguageFallback();
    // Both settings default to 1, so sound is on when nothing has been stored. If either one is
    // off, the audio source is left in whatever state the scene gave it.
    if (PlayerPrefs::GetInt(GameData::PrefKey::IsEffect, 1) == 1 && PlayerPrefs::GetInt(GameData::PrefKey::IsSound, 1) == 1)
        if (AudioSource* sound = GetComponent<AudioSource>()) sound->SetEnabled(true);
    co_await NextFrame{};

    // 8: analytics, then the animation (or the load at once without one).
    m_step = 8;
    Analytics::SetAnalyticsCollectionEnabled(true);
    Analytics::LogEvent("Scene", "Scene", "Splash");
    // With an animator this routine finishes here and OnSplashEnded carries on when the clip ends.
    // The other branch makes the same two calls directly, so a change to one path belongs in the
    // other as well.
    if (AnimatorCallback* animator = m_animator.get()) {
        // The callback holds a Ref and checks it, instead of a bare this, because the object may
        // be gone by the time the animation ends.
        Ref<SplashScene> self(this);
        animator->Play("Splash", [self] {
            if (SplashScene* s = self.get()) s->OnSplashEnded();
        });
    } else {
        ShowLoading();
        StartCoroutine("LoadGameScene", LoadGameScene());
    }
}

void SplashScene::OnSocialReady() {
    Log::Info("Social SDK ready: app activation reported");
    if (IsMobile()) Log::Info("Social SDK: deferred app link requested");
}

// The load begins only now, so a fast load cannot replace the scene while the animation is still
// playing.
void SplashScene::OnSplashEnded() {
    ShowLoading();
    StartCoroutine("LoadGameScene", LoadGameScene());
}

void SplashScene::ShowLoading() {
    if (Text* t = m_textLoading.get()) t->gameObject()->SetActive(true);
    if (Image* p = m_progress.get()) p->gameObject()->SetActive(true);
}

// The chain is dependency check, short delay, ConfigManager initialisation, short delay,
// completion. StartUp polls the returned task without a time-out, so every branch has to end by
// completing it; a new early return that forgets this would leave the game at step 3.
Task<std::monostate> SplashScene::LoadRemoteConfig() {
    TaskCompletionSource<std::monostate> done;
    // The waits of 1 ms give the service a frame to settle, as its SDK needs on the phone.
    auto afterDelay = [](std::function<void()> next) { tween::DelayedCall(0.001, std::move(next)); };
    // The callbacks may run after this function has returned, so they capture by value; a
    // reference to the local done would dangle.
    Analytics::CheckAndFixDependenciesAsync().ContinueWith([done, afterDelay](const Task<DependencyStatus>& check) mutable {
        try {
            const DependencyStatus status = check.Result();
            // Missing dependencies are logged but complete the task normally: ConfigManager is not
            // initialised and the start-up goes on.
            if (status != DependencyStatus::Available) {
                Log::Error(std::string("Could not resolve all analytics dependencies: ") + ToString(status));
                done.SetResult({});
                return;
            }
            // This body runs later, from the delayed call, where the outer try no longer covers
            // it; hence its own try around the initialisation.
            afterDelay([done, afterDelay]() mutable {
                try {
                    ConfigManager::Instance()->InitAsync().ContinueWith([done, afterDelay](const Task<std::monostate>& init) mutable {
                        if (init.IsFaulted()) {
                            done.SetError(init.Error());
                            return;
                        }
                        afterDelay([done]() mutable { done.SetResult({}); });
                    });
                } catch (const std::exception& e) {
                    done.SetError(e.what());
                }
            });
        } catch (const std::exception& e) {
            done.SetError(e.what());
        }
    });
    return done.task();
}

// Refreshes the bar and caption once per frame until the load is done. A null operation ends the
// loop at once, and a missing bar or caption is skipped without affecting the load.
Routine SplashScene::LoadGameScene() {
    m_load = SceneManager::LoadSceneAsync(kNextScene);
    while (m_load && !m_load->isDone()) {
        const float p = m_load->progress();
        // A value above 1, or NaN, fails this test and leaves the last display standing. For 0.45
        // the bar is filled to 0.55 and the caption reads 55%.
        if (p <= 1) {
            if (Image* bar = m_progress.get()) bar->SetFillAmount(LoadingFill(p));
            if (Text* text = m_textLoading.get()) text->SetText(LoadingText(p));
        }
        co_await NextFrame{};
    }
}
