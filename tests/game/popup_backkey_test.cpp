// The back key: the first open listed popup, then the current screen, then the exit popup.
#include "_Scripts/CloseButton.h"
#include "_Scripts/_Utils/BackKeyController.h"
#include "popup_fixture.h"

using namespace popup_test;

namespace {

class BackKey : public PopupWorld {
protected:
    int screenBacks[4] = {};

    // Screens 1 to 3 are listed with their back buttons, as the game scene lists them.
    void BuildScreens(int screen) {
        Build(screen);
        for (int i = 1; i < 4; ++i) {
            engine::GameObject* canvas = hub->m_canvas[static_cast<size_t>(i)].get();
            engine::GameObject* go = engine::GameObject::CreateUI("Back", canvas->transform());
            auto* button = go->AddComponent<engine::Button>();
            button->onClick.AddListener([this, i] { ++screenBacks[i]; });
            canvas->AddComponent<CloseButton>()->m_closeBtn = button;
            scene.backKey->m_objects.push_back({canvas, false, false, true});
        }
    }
    bool ExitOpen() const { return scene.exit->gameObject()->activeSelf(); }
};

TEST_F(BackKey, ClosesTheListedPopupThenTheScreenThenOpensTheExit) {
    BuildScreens(2);
    popups->m_popupAdWatchBonus->gameObject()->SetActive(true);
    world->Seconds(0.5);
    Back();
    world->Seconds(0.5);  // the ladder's close animation
    EXPECT_FALSE(Open(popups->m_popupAdWatchBonus));
    EXPECT_EQ(screenBacks[2], 0);

    Back();
    EXPECT_EQ(screenBacks[2], 1);
    EXPECT_FALSE(ExitOpen());

    hub->m_canvas[2]->SetActive(false);
    hub->m_canvas[0]->SetActive(true);  // the title is not listed
    Back();
    EXPECT_TRUE(ExitOpen());
    EXPECT_EQ(screenBacks[2], 1);
}

TEST_F(BackKey, DoesNothingDuringAScreenTransition) {
    BuildScreens(1);
    popups->m_popupAdWatchBonus->gameObject()->SetActive(true);
    world->Seconds(0.5);
    switcher->m_isSwitching = true;
    Back();
    world->Seconds(0.5);
    EXPECT_TRUE(Open(popups->m_popupAdWatchBonus));
    switcher->m_isSwitching = false;
    Back();
    world->Seconds(0.5);
    EXPECT_FALSE(Open(popups->m_popupAdWatchBonus));
    EXPECT_EQ(screenBacks[1], 0);
}

TEST_F(BackKey, AnswersTheFirstListedPopupAndStopsAtOneWithoutAUsableButton) {
    BuildScreens(3);
    // The bonus claim is listed before the ladder, whatever opened last.
    popups->ShowBonus(BonusType::DailyWatchedAd, 2, nullptr);
    popups->m_popupAdWatchBonus->gameObject()->SetActive(true);
    world->Seconds(0.5);
    Back();
    EXPECT_TRUE(Open(popups->m_popupGetFishes));
    EXPECT_TRUE(Open(popups->m_popupAdWatchBonus));
    // The ladder with its close button hidden takes the press, and so does nothing.
    world->Seconds(3);
    ASSERT_FALSE(Open(popups->m_popupGetFishes));
    engine::Button* close = FindButton(popups->m_popupAdWatchBonus->child.get(), "BtnClose");
    close->gameObject()->SetActive(false);
    Back();
    world->Seconds(0.5);
    EXPECT_TRUE(Open(popups->m_popupAdWatchBonus));
    EXPECT_EQ(screenBacks[3], 0);
    EXPECT_FALSE(ExitOpen());
}

}  // namespace
