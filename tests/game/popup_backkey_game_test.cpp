// The back key over the real game scene: the open popup first, then the screen's own back, then
// the exit popup on the title; nothing while the screens are being swapped.
#include <gtest/gtest.h>

#include "Quillvane/QVAutoLoader.h"
#include "_Scripts/_Popup/PopupController.h"
#include "screens_fixture.h"

namespace {

using screens_test::GameWorld;

class BackKeyInGame : public GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        Returning();
        LoadGame();
    }
    void Back() { Key(engine::KeyCode::Escape); }
    static bool Open(const engine::Ref<QVAutoLoader>& holder) { return holder && holder->gameObject()->activeSelf(); }
};

TEST_F(BackKeyInGame, ClosesThePopupThenLeavesTheScreenThenOpensTheExit) {
    PopupController* popups = PopupController::Instance();
    Press(scene.start.get());
    ASSERT_TRUE(Settled());
    ASSERT_EQ(Screen(), 1);

    hub()->ShowAdWatchBonus();
    world->Seconds(0.5);
    Back();
    world->Seconds(0.5);
    EXPECT_FALSE(Open(popups->m_popupAdWatchBonus));
    EXPECT_EQ(Screen(), 1);

    Back();
    EXPECT_TRUE(switcher()->m_isSwitching);
    // Past the swap the title shows, but a press before the transition ends is not heard.
    ASSERT_TRUE(world->RunUntil([&] { return Screen() == 0; }, 3));
    ASSERT_TRUE(switcher()->m_isSwitching);
    Back();
    EXPECT_FALSE(Open(popups->m_popupExit));
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Screen(), 0);
    EXPECT_FALSE(Open(popups->m_popupExit));

    Back();
    EXPECT_TRUE(Open(popups->m_popupExit));
    EXPECT_EQ(Screen(), 0);
}

}  // namespace
