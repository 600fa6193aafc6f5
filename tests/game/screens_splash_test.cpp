// The splash scene: the start-up order one frame at a time, the remote configuration and ad SDK
// waits, the animation, and the asynchronous load of the game scene with its progress caption.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "_Scripts/SplashScene.h"
#include "_Scripts/_Global/AdsManager.h"
#include "_Scripts/_Global/ConfigManager.h"
#include "_Scripts/_Global/GameCenterManager.h"
#include "_Scripts/_Global/GameData.h"
#include "_Scripts/_Global/NotificationManager.h"
#include "_Scripts/_Utils/EventSystemDragModifier.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/services/Analytics.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/EventSystem.h"
#include "scenes/Scenes.h"
#include "screens_fixture.h"

namespace {

using screens_test::GameWorld;

// The lookup can come back null, for example once the game scene has replaced the splash, so
// callers check the pointer before using it.
class Splash : public GameWorld {
protected:
    SplashScene* splash() const { return engine::FindObjectOfType<SplashScene>(true); }
};

// Caption and bar are both the load's progress plus a tenth, held at full: 0.45 reads 55% and
// fills 0.55, while 0.9 and 1.0 both give 100%. The 0.025 case pins the fraction, as 12.5 must
// read 12% and not 13%.
TEST(SplashLoading, CaptionAndBarLeadByATenthAndStopAtFull) {
    struct Case {
        float progress;
        const char* text;
        float fill;
    };
    for (const Case& c : {Case{0.0f, "Loading 10%", 0.1f}, Case{0.45f, "Loading 55%", 0.55f},
                          Case{0.9f, "Loading 100%", 1.0f}, Case{1.0f, "Loading 100%", 1.0f},
                          Case{0.025f, "Loading 12%", 0.125f}}) {
        EXPECT_EQ(SplashScene::LoadingText(c.progress), c.text) << c.progress;
        EXPECT_FLOAT_EQ(SplashScene::LoadingFill(c.progress), c.fill) << c.progress;
    }
}

// The width shrinks by the same ratio as the height and loses its fraction: 1440 * 1280 / 2960 is
// 622.7, so 622. A screen already at 1280 or below keeps its size and is not scaled up.
TEST(SplashDevice, AndroidRenderHeightIsCappedAt1280) {
    struct Case {
        int w, h, ew, eh;
    };
    for (const Case& c : {Case{1440, 2960, 622, 1280}, Case{1080, 2400, 576, 1280}, Case{1080, 1920, 720, 1280},
                          Case{720, 1280, 720, 1280}, Case{600, 1000, 600, 1000}}) {
        // Both start at zero so that a call that leaves them unwritten fails the comparison
        // instead of reading indeterminate values.
        int w = 0, h = 0;
        SplashScene::CappedResolution(c.w, c.h, w, h);
        EXPECT_EQ(w, c.ew) << c.w << "x" << c.h;
        EXPECT_EQ(h, c.eh) << c.w << "x" << c.h;
    }
}

TEST_F(Splash, DragThresholdFollowsTheScreenDensity) {
    for (auto [dpi, pixels] : {std::pair{420.0f, 82}, std::pair{160.0f, 31}, std::pair{0.0f, 0}}) {
        // No frame runs between adding the modifier and reading the threshold, so the density and
        // the EventSystem must be in place before the modifier is added. A density of 0 gives a
        // threshold of 0.
        engine::Application::SetDpi(dpi);
        engine::GameObject* go = engine::GameObject::Create("EventSystem");
        go->AddComponent<engine::EventSystem>();
        go->AddComponent<EventSystemDragModifier>();
        EXPECT_EQ(go->GetComponent<engine::EventSystem>()->pixelDragThreshold, pixels) << dpi;
        // Removed at once so that the next density starts with a single event system.
        engine::DestroyImmediate(go);
    }
}

// The fallback changes the language just where it is Korean on a device that is not. Japanese on a
// French device shows that other mismatches are left alone.
TEST_F(Splash, KoreanFallsBackToEnglishOffKoreanDevices) {
    struct Case {
        engine::SystemLanguage device;
        const char* current;
        const char* after;
    };
    for (const Case& c : {Case{engine::SystemLanguage::Korean, "Korean", "Korean"},
                          Case{engine::SystemLanguage::English, "Korean", "English"},
                          Case{engine::SystemLanguage::French, "Japanese", "Japanese"}}) {
        engine::Application::SetSystemLanguage(c.device);
        SplashScene::SetCurrentLanguage(c.current);
        SplashScene::ApplyLanguageFallback();
        EXPECT_EQ(SplashScene::CurrentLanguage(), c.after);
    }
    // The device language is global state, so it is put back for the tests that follow.
    engine::Application::ResetLocale();
}

// Each manager comes up in its own frame, in order, before the animation and the load.
TEST_F(Splash, StartUpCreatesTheManagersInOrderThenLoadsTheGame) {
    engine::SceneManager::LoadScene(scenes::kSplash);
    // One milestone of the start-up: a check, and the first frame in which it held, or -1 while it
    // has not.
    struct Seen {
        const char* what;
        std::function<bool()> up;
        int frame = -1;
    };
    // The list is in the expected order, and the check below treats index 3 specially, so moving
    // or inserting an entry means changing that index too.
    std::vector<Seen> seen = {
        {"GameData", [] { return !GameData::IsNull(); }},
        {"ConfigManager", [] { return !ConfigManager::IsNull(); }},
        {"AdsManager", [] { return !AdsManager::IsNull(); }},
        {"GameCenterManager", [] { return !GameCenterManager::IsNull(); }},
        {"NotificationManager", [] { return !NotificationManager::IsNull(); }},
        {"Scene event", [&] { return !Events("Scene").empty(); }},
    };
    int loadingFrame = -1;
    std::vector<std::string> captions;
    // The cap of 600 frames makes a stalled start-up end in a failed assertion instead of an
    // endless loop.
    for (int frame = 1; frame <= 600; ++frame) {
        world->Frames(1);
        for (Seen& s : seen)
            if (s.frame < 0 && s.up()) s.frame = frame;
        if (SplashScene* sp = splash())
            if (sp->m_textLoading && sp->m_textLoading->gameObject()->activeInHierarchy()) {
                if (loadingFrame < 0) loadingFrame = frame;
                const std::string& t = sp->m_textLoading->text;
                // Repeats are dropped, so the list holds the captions in the order they changed.
                if (captions.empty() || captions.back() != t) captions.push_back(t);
            }
        if (engine::SceneManager::GetActiveScene()->name() == scenes::kGame) break;
    }
    for (size_t i = 0; i < seen.size(); ++i) {
        ASSERT_GE(seen[i].frame, 0) << seen[i].what << " never came up";
        // Game services come up in the frame the ad SDK reports itself ready; the rest a frame apart.
        if (i == 3) {
            // Equality is allowed here, since both may appear between two looks at the world.
            EXPECT_GE(seen[i].frame, seen[i - 1].frame) << seen[i].what;
        } else if (i > 0) {
            EXPECT_GT(seen[i].frame, seen[i - 1].frame) << seen[i].what;
        }
    }
    EXPECT_EQ(Events("Scene").front(), "Scene=Splash");
    // The load starts after the "Splash" clip (2 s) and shows its progress, never past 100.
    ASSERT_GT(loadingFrame, seen.back().frame + 100);
    ASSERT_FALSE(captions.empty());
    for (const std::string& c : captions) {
        // Checking the prefix first makes the cut at 8 characters valid: "Loading 55%" leaves
        // "55%", and stoi stops at the percent sign.
        ASSERT_EQ(c.rfind("Loading ", 0), 0u) << c;
        EXPECT_LE(std::stoi(c.substr(8)), 100) << c;
    }
    // This also fails when the loop ran out of frames before the game scene became active.
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), scenes::kGame);
    // The managers made at start-up serve the game scene.
    EXPECT_FALSE(GameData::IsNull());
    EXPECT_FALSE(AdsManager::IsNull());
}

TEST_F(Splash, SplashSoundNeedsBothMusicAndEffects) {
    for (auto [sound, effect, heard] : {std::tuple{1, 1, true}, std::tuple{1, 0, false}, std::tuple{0, 1, false}}) {
        // Both settings are stored before the scene loads, so the splash finds them when it
        // starts.
        engine::PlayerPrefs::SetInt(GameData::PrefKey::IsSound, sound);
        engine::PlayerPrefs::SetInt(GameData::PrefKey::IsEffect, effect);
        engine::SceneManager::LoadScene(scenes::kSplash);
        // Half a second lets the scene start, yet is well short of the 2 s clip, so the splash is
        // still there to be examined.
        world->Seconds(0.5);
        SplashScene* sp = splash();
        ASSERT_NE(sp, nullptr);
        EXPECT_EQ(sp->GetComponent<engine::AudioSource>()->enabled(), heard) << sound << effect;
    }
}

}  // namespace
