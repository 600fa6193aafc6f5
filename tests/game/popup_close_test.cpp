// The popup base's close: once only, callback first, the "PopUp R" animation, the holder, and
// the banner brought back off the title; and the busy overlay.
#include "_Scripts/_Global/AdsManager.h"
#include "_Scripts/_Global/Indicator.h"
#include "_Scripts/_Popup/PopupClose.h"
#include "engine/anim/Animator.h"
#include "popup_fixture.h"

using namespace popup_test;

namespace {

// Each test builds its own scene, then opens a popup through one of the two holders, so that
// differences in closing come down to the animation.
class Close : public PopupWorld {
protected:
    QVAutoLoader* animated = nullptr;
    QVAutoLoader* plain = nullptr;

    void SetUp() override {
        PopupWorld::SetUp();
        // Two popups that differ only in their close animation, 0.5 s long in one of them.
        for (const char* path : {"Test/Animated", "Test/Plain"}) {
            // The prefab may still be registered from an earlier test in the same run, so it is
            // registered only when loading it finds nothing.
            if (engine::Resources::Load<engine::Prefab>(path)) continue;
            const bool anim = std::string(path) == "Test/Animated";
            // The flag is captured by value because the builder can run long after this loop has
            // ended.
            engine::Resources::RegisterPrefab(
                path,
                [anim](engine::GameObject& root) {
                    root.AddComponent<PopupClose>();
                    if (!anim) return;
                    auto controller = std::make_shared<engine::AnimatorController>();
                    controller->AddState("Open", std::make_shared<engine::AnimationClip>("Open", 0.2f));
                    controller->AddState("PopUp R", std::make_shared<engine::AnimationClip>("PopUp R", 0.5f));
                    root.AddComponent<engine::Animator>()->SetRuntimeAnimatorController(controller);
                },
                true);
        }
    }
    QVAutoLoader* MakeHolder(const char* templ) {
        engine::GameObject* go = engine::GameObject::CreateUI(templ);
        // The holder is off before the loader is added, so nothing can load until OpenPopup
        // switches it on with the template already set.
        go->SetActive(false);
        auto* h = go->AddComponent<QVAutoLoader>();
        h->templateForLoad = engine::Resources::Load<engine::Prefab>(templ);
        return h;
    }
    PopupClose* OpenPopup(QVAutoLoader* holder) {
        holder->gameObject()->SetActive(true);
        world->Frames(1);
        return PopupIn<PopupClose>(holder);
    }
    void BuildWithHolders(int screen) {
        Build(screen);
        animated = MakeHolder("Test/Animated");
        plain = MakeHolder("Test/Plain");
    }
};

TEST_F(Close, ASecondCloseDuringTheAnimationDoesNothing) {
    BuildWithHolders(0);
    PopupClose* popup = OpenPopup(animated);
    int calls = 0;
    popup->SetCallback([&] { ++calls; });
    popup->Close();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(popup->isClosing);
    // Halfway through the 0.5 s clip. The first close ends at 0.5 s, so the holder is gone at 0.55
    // s; had the second close restarted the clip, it would still be open until 0.75 s.
    world->Seconds(0.25);
    popup->Close();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(animated->gameObject()->activeSelf());
    world->Seconds(0.3);
    EXPECT_FALSE(animated->gameObject()->activeSelf());
    EXPECT_EQ(calls, 1);
}

TEST_F(Close, WithoutACloseAnimationTheHolderGoesAtOnceAndTheBannerStays) {
    // Screen 2 is one where an animated close brings the banner back, so a banner still hidden
    // here comes from the missing animation and not from the screen.
    BuildWithHolders(2);
    PopupClose* popup = OpenPopup(plain);
    bool called = false;
    popup->SetCallback([&] { called = true; });
    popup->Close();
    EXPECT_TRUE(called);
    // No frame has run since Close(), so the holder was switched off inside the call.
    EXPECT_FALSE(plain->gameObject()->activeSelf());
    EXPECT_FALSE(AdsManager::Instance()->isBannerShow);
}

TEST_F(Close, AnAnimatedCloseBringsTheBannerBackOnlyOffTheTitle) {
    for (int screen : {0, 1, 2, 3}) {
        SCOPED_TRACE(screen);
        BuildWithHolders(screen);
        // Hidden first, so a banner showing afterwards was brought back by the close.
        AdsManager::Instance()->HideBanner();
        OpenPopup(animated)->Close();
        world->Seconds(0.6);
        EXPECT_FALSE(animated->gameObject()->activeSelf());
        EXPECT_EQ(AdsManager::Instance()->isBannerShow, screen != 0);
        // The next round builds a whole new scene, and BuildWithHolders then replaces the holder
        // pointers that this leaves dangling.
        engine::SceneManager::UnloadAll();
    }
}

TEST_F(Close, APopupOutsideAHolderStaysAndIgnoresLaterCloses) {
    Build();
    // Instantiated directly, so no QVAutoLoader stands above it. Close() then only marks the popup
    // as closing: the callback is not run and the object stays active.
    engine::GameObject* go = engine::Instantiate(*engine::Resources::Load<engine::Prefab>("Test/Plain"));
    auto* popup = go->GetComponent<PopupClose>();
    int calls = 0;
    popup->SetCallback([&] { ++calls; });
    popup->Close();
    popup->Close();
    world->Frames(1);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(popup->isClosing);
    EXPECT_TRUE(go->activeSelf());
}

TEST_F(Close, TheBusyOverlayShowsWithOrWithoutItsDim) {
    Build();
    Indicator* busy = Indicator::Instance();
    ASSERT_TRUE(busy->indicator);
    EXPECT_FALSE(busy->IsActive());
    busy->Show(false);
    EXPECT_TRUE(busy->IsActive());
    EXPECT_FALSE(busy->imgBlack->enabled());
    // Called without a Hide() between, so an overlay that is already showing can still gain its
    // dim.
    busy->Show(true);
    EXPECT_TRUE(busy->imgBlack->enabled());
    EXPECT_FLOAT_EQ(busy->imgBlack->color.a, 50.0f / 255.0f);
    busy->Hide();
    EXPECT_FALSE(busy->IsActive());
}

}  // namespace
