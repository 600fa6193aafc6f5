// Hint payouts: the claim popup, the fish count-up, the daily bonus's due time and the way the
// two popups keep the player from leaving before the hints are paid.
#include "PopupGetFishes.h"
#include "_Scripts/_Popup/PopupBonus.h"
#include "popup_fixture.h"

using namespace popup_test;

namespace {

// PopupIn looks inside a holder for the popup loaded there, so the helpers below give a usable
// popup only after its holder has opened. That is why the tests run a frame between ShowBonus and
// Claim().
class Bonus : public PopupWorld {
protected:
    PopupBonus* BonusPopup() const { return PopupIn<PopupBonus>(popups->m_popupBonus.get()); }
    PopupGetFishes* Fishes() const { return PopupIn<PopupGetFishes>(popups->m_popupGetFishes.get()); }
    engine::Button* Claim() const { return FindButton(BonusPopup()->gameObject(), "BtnClaim"); }
    // Counts the fish objects switched on, not the reward: a claim of 25 shows 10.
    int FishShown() const {
        int n = 0;
        for (const auto& f : Fishes()->m_fishes)
            if (f->gameObject()->activeSelf()) ++n;
        return n;
    }
};

TEST_F(Bonus, DailyBonusIsDueOnAFreshStoreAndAgainOnlyADayAfterItsClaim) {
    // Both values are set before Build() because the hub's first frame checks the due time, and
    // the counter starts from the hints held: 3 here, so 8 after the payout.
    Static::s_dailyBonusTime = "0";  // as a fresh store leaves it
    ASSERT_TRUE(Static::IsDailyBonusDue());
    Static::s_hintCount = 3;
    // The hub's first frame opens the daily bonus of 5.
    Build();
    ASSERT_TRUE(Open(popups->m_popupBonus));
    world->Frames(1);
    EXPECT_EQ(TextOf(BonusPopup()->m_textRewardCount), "x5");

    Claim()->Press();
    // Read straight after the press with no frame in between, so the stored due time can be
    // compared exactly: one day of 86400 s after the claim.
    const int64_t claimedAt = Static::NowTime();
    EXPECT_EQ(Static::s_dailyBonusTime, std::to_string(claimedAt + 86400));
    // The count-up has opened; the hints come only once the fish have landed.
    ASSERT_TRUE(Open(popups->m_popupGetFishes));
    EXPECT_EQ(FishShown(), 5);
    EXPECT_EQ(TextOf(Fishes()->m_textFishCount), "3");
    // Five fish are paid about 2.2 s after the claim, so 2.0 s lies just before the payout and the
    // next 0.25 s carries the test past it.
    world->Seconds(2.0);
    EXPECT_EQ(Static::s_hintCount, 3);
    EXPECT_FALSE(Open(popups->m_popupAdWatchBonus));
    world->Seconds(0.25);
    EXPECT_EQ(Static::s_hintCount, 8);
    // Then the watched-ad ladder follows.
    EXPECT_TRUE(Open(popups->m_popupAdWatchBonus));

    // The claim and the hints are in the saved record.
    Static::s_hintCount = 0;
    Static::s_dailyBonusTime = "0";
    // The values in memory were spoiled above, so the 8 hints and the bonus not being due can only
    // come from the record read here.
    Static::LoadUserData();
    EXPECT_EQ(Static::s_hintCount, 8);
    EXPECT_FALSE(Static::IsDailyBonusDue());
    // At 86399 s the bonus is still one second short. The next second reaches the stored time
    // itself, and that moment already counts as due.
    Advance(86399);
    EXPECT_FALSE(Static::IsDailyBonusDue());
    Advance(1);
    EXPECT_TRUE(Static::IsDailyBonusDue());
}

TEST_F(Bonus, TheCountUpStepsWithEachFishAndAddsTheRestAtTheEnd) {
    struct Case {
        int reward;
        int fish;
        // The counter at each change from 10; the last fish lands in the frame of the payout.
        std::vector<std::string> counts;
        // Follows the number of fish, not the reward: 1.7 s plus 0.1 s a fish, so 10 fish give 2.7
        // s and a claim of 0 still takes 1.7 s.
        double end;                       // seconds from the claim to the payout
    };
    // With 25 hints and 10 fish each landing adds 25 / 10 = 2 in whole numbers: nine fish take 10
    // to 28, and the last adds its 2 and the remaining 5 to reach 35. A claim of 0 never changes
    // the counter, so its list is empty.
    const Case cases[] = {
        {2, 2, {"11", "12"}, 1.9},
        {5, 5, {"11", "12", "13", "14", "15"}, 2.2},
        {25, 10, {"12", "14", "16", "18", "20", "22", "24", "26", "28", "35"}, 2.7},
        {0, 0, {}, 1.7},
    };
    Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reward);
        // The cases share one world and the payout of the one before has changed the count, so it
        // goes back to 10 each time.
        Static::s_hintCount = 10;
        popups->ShowBonus(BonusType::FreeFish, c.reward, nullptr);
        world->Frames(1);
        Claim()->Press();
        ASSERT_NE(Fishes(), nullptr);
        EXPECT_EQ(FishShown(), c.fish);
        std::vector<std::string> seen;
        const double start = engine::Time::timeAsDouble();
        // The 4 s limit ends the loop if the payout never comes; the check of the end time then
        // fails instead of the test hanging.
        while (!Fishes()->paid() && engine::Time::timeAsDouble() - start < 4) {
            // The text is compared around single frames, so two changes within one frame are
            // recorded as one. This is why 28 is followed by 35 with no 30 between.
            const std::string before = TextOf(Fishes()->m_textFishCount);
            world->Frames(1);
            const std::string after = TextOf(Fishes()->m_textFishCount);
            if (after != before) seen.push_back(after);
        }
        EXPECT_NEAR(engine::Time::timeAsDouble() - start, c.end, 0.02);
        EXPECT_EQ(seen, c.counts);
        EXPECT_EQ(TextOf(Fishes()->m_textFishCount), std::to_string(10 + c.reward));
        EXPECT_EQ(TextOf(Fishes()->m_textFishCount2), std::to_string(10 + c.reward));
        EXPECT_EQ(Static::s_hintCount, 10 + c.reward);
        // Gives both popups time to close, so the next case opens its claim afresh.
        world->Seconds(0.5);
        EXPECT_FALSE(Open(popups->m_popupGetFishes));
        EXPECT_FALSE(Open(popups->m_popupBonus));
    }
}

TEST_F(Bonus, OnTheChapterScreenTheFishFlyToTheTopCounter) {
    Build(1);
    popups->ShowBonus(BonusType::FreeFish, 2, nullptr);
    world->Frames(1);
    Claim()->Press();
    PopupGetFishes* f = Fishes();
    EXPECT_TRUE(f->m_top->activeSelf());
    EXPECT_FALSE(f->m_bottom->gameObject()->activeSelf());
    // With two fish the payout comes at 1.9 s. At 1.85 s the first fish has arrived and the popup
    // is still open to be measured.
    world->Seconds(1.85);
    const engine::Vec3 fish = f->m_fishes[0]->position(), end = f->m_endPoint2->position();
    EXPECT_NEAR(fish.x, end.x, 0.5);
    EXPECT_NEAR(fish.y, end.y, 0.5);
}

TEST_F(Bonus, ReTargetingAnOpenClaimShowsAndPaysTheNewAmountWithTheNewCallback) {
    Build();
    int first = 0, second = 0;
    popups->ShowBonus(BonusType::FreeFish, 2, [&] { ++first; });
    world->Frames(2);
    popups->ShowBonus(BonusType::DailyWatchedAd, 3, [&] { ++second; });
    EXPECT_EQ(TextOf(BonusPopup()->m_textRewardCount), "x3");
    // A single child means the second call reused the loaded popup instead of loading another into
    // the holder.
    EXPECT_EQ(popups->m_popupBonus->gameObject()->childCount(), 1u);
    Claim()->Press();
    // Three fish need about 2.0 s, so 3 s is past the payout. The total is 3, not 2 + 3, and the
    // first callback is replaced rather than run as well.
    world->Seconds(3);
    EXPECT_EQ(Static::s_hintCount, 3);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(Bonus, TheBackKeyClaimsTheBonusAndCannotCutTheCountUpShort) {
    Build();
    popups->ShowBonus(BonusType::DailyBonus, 5, nullptr);
    world->Frames(1);
    Back();
    // The claim popup's only way out is the claim: the back key pays.
    ASSERT_TRUE(Open(popups->m_popupGetFishes));
    EXPECT_EQ(Static::s_dailyBonusTime, std::to_string(Static::NowTime() + 86400));
    // Four presses 0.3 s apart cover the first 1.2 s, well before the payout at about 2.2 s, so
    // the count-up must still be open after each of them. The exit popup must not answer in its
    // place either.
    for (int i = 0; i < 4; ++i) {
        Back();
        world->Seconds(0.3);
        EXPECT_TRUE(Open(popups->m_popupGetFishes));
        EXPECT_FALSE(scene.exit->gameObject()->activeSelf());
    }
    ASSERT_TRUE(world->RunUntil([&] { return !Open(popups->m_popupGetFishes); }, 3));
    // Exactly 5: the repeated presses neither lost the payout nor made it happen twice.
    EXPECT_EQ(Static::s_hintCount, 5);
}

TEST_F(Bonus, AnOpenPopupTakesTheTouchesMeantForTheScreenBelow) {
    Build();
    // A button of the title screen right where the claim popup's panel lies.
    engine::GameObject* canvasGo = engine::GameObject::CreateUI("Title");
    canvasGo->AddComponent<engine::Canvas>();
    canvasGo->AddComponent<engine::CanvasScaler>();
    engine::GameObject* go = engine::GameObject::CreateUI("Start", canvasGo->transform());
    go->rectTransform()->SetSizeDelta({750, 1334});
    go->AddComponent<engine::Image>();
    int clicks = 0;
    go->AddComponent<engine::Button>()->onClick.AddListener([&] { ++clicks; });
    world->Frames(1);
    // Shows that the button can be reached while no popup is open. Without this click, a count
    // that stays the same later would prove nothing.
    Tap({100, 1200});
    EXPECT_EQ(clicks, 1);

    popups->ShowBonus(BonusType::DailyBonus, 5, nullptr);
    world->Seconds(0.5);
    for (engine::Vec2 at : {engine::Vec2{100, 1200}, engine::Vec2{375, 667}, engine::Vec2{700, 40}}) Tap(at);
    EXPECT_EQ(clicks, 1);
    // The claim button itself answers.
    Tap({375, 667 - 236});
    EXPECT_TRUE(Open(popups->m_popupGetFishes));
    // The claim has passed the screen over to the count-up, which must hold back touches just as
    // the claim popup did.
    for (engine::Vec2 at : {engine::Vec2{100, 1200}, engine::Vec2{375, 200}}) Tap(at);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Bonus, WithoutAClaimHolderNothingIsShownOrPaid) {
    Build();
    popups->m_popupBonus = nullptr;
    bool called = false;
    popups->ShowBonus(BonusType::DailyBonus, 5, [&] { called = true; });
    // Longer than the 2.2 s a claim of 5 takes, so the count of 0 means that nothing was paid, not
    // that it is too early.
    world->Seconds(3);
    EXPECT_FALSE(Open(popups->m_popupGetFishes));
    EXPECT_EQ(Static::s_hintCount, 0);
    EXPECT_FALSE(called);
}

}  // namespace
