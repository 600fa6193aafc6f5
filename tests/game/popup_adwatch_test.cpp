// The watched-ad ladder: the day's count, its reset at UTC midnight, the countdown, the button
// at the limit, and a rewarded step paying through the claim popup.
#include "_Scripts/_Popup/PopupAdWatchBonus.h"
#include "_Scripts/_Popup/PopupBonus.h"
#include "popup_fixture.h"

using namespace popup_test;

namespace {

class Ladder : public PopupWorld {
protected:
    PopupAdWatchBonus* OpenLadder() {
        // The holder is switched on first and given a frame; only then is the popup inside it
        // looked up.
        popups->m_popupAdWatchBonus->gameObject()->SetActive(true);
        world->Frames(1);
        return PopupIn<PopupAdWatchBonus>(popups->m_popupAdWatchBonus.get());
    }
    // Counts the check marks that are showing, which should match the day's count of watched
    // videos.
    static int Checks(PopupAdWatchBonus* l) {
        int n = 0;
        for (const auto& c : l->m_imageRewardChecker)
            if (c->activeSelf()) ++n;
        return n;
    }
};

TEST_F(Ladder, FirstOpeningCountsFromZeroToTheNextUtcMidnight) {
    Build();
    PopupAdWatchBonus* l = OpenLadder();
    EXPECT_EQ(TextOf(l->m_textWatchedCount), "(0/5)");
    EXPECT_EQ(TextOf(l->m_textTimer), "14:00:00");  // 10:00 UTC
    // What is stored is the moment the day's count expires, in seconds as text, not the time of
    // the last video.
    EXPECT_EQ(GameData::Instance()->DailyWatchAdTime(), std::to_string(Static::NowTime() + 14 * 3600));
    EXPECT_EQ(TextOf(l->m_textReward[4]), "x5");
    EXPECT_TRUE(l->m_buttonGetReward->interactable());
    world->Seconds(2.0);
    EXPECT_EQ(TextOf(l->m_textTimer), "13:59:58");
}

TEST_F(Ladder, AFullDayCoversTheButtonUntilTheCountdownPassesMidnight) {
    Build();
    GameData* data = GameData::Instance();
    Advance(14 * 3600 - 3);  // 23:59:57
    // Stored after the clock was moved, so the midnight is the coming one and the count of 5 still
    // belongs to today. With a midnight already past, opening the ladder would set the count to 0.
    data->SetDailyWatchAdTime(std::to_string(PopupAdWatchBonus::NextMidnight(Static::NowTime())));
    data->SetDailyWatchAdCount(5);
    PopupAdWatchBonus* l = OpenLadder();
    EXPECT_EQ(TextOf(l->m_textWatchedCount), "(5/5)");
    EXPECT_EQ(Checks(l), 5);
    EXPECT_FLOAT_EQ(l->m_imageProgress->fillAmount, 1);
    EXPECT_FALSE(l->m_buttonGetReward->interactable());
    EXPECT_TRUE(l->m_buttonGetRewardCover->activeSelf());
    EXPECT_EQ(TextOf(l->m_textTimer), "00:00:03");
    // The countdown counts its own ticks; the clock moves with it.
    for (int i = 0; i < 4; ++i) {
        // Three passes bring the countdown from 3 s to zero and the fourth enters the new day. The
        // clock then reads 00:00:01, which leaves 23:59:59 to the next midnight.
        Advance(1);
        world->Seconds(1.0);
    }
    EXPECT_EQ(TextOf(l->m_textWatchedCount), "(0/5)");
    EXPECT_EQ(Checks(l), 0);
    EXPECT_TRUE(l->m_buttonGetReward->interactable());
    EXPECT_FALSE(l->m_buttonGetRewardCover->activeSelf());
    EXPECT_EQ(TextOf(l->m_textTimer), "23:59:59");
}

TEST_F(Ladder, OpenedAfterMidnightYesterdaysCountIsGone) {
    Build();
    GameData* data = GameData::Instance();
    // Stored before the clock moves: midnight is 14 h away and the clock then goes on 20 h, so the
    // ladder opens 6 h into the next day.
    data->SetDailyWatchAdTime(std::to_string(PopupAdWatchBonus::NextMidnight(Static::NowTime())));
    data->SetDailyWatchAdCount(3);
    Advance(20 * 3600);
    PopupAdWatchBonus* l = OpenLadder();
    EXPECT_EQ(TextOf(l->m_textWatchedCount), "(0/5)");
    // The stored count is reset as well, not just the text on the popup.
    EXPECT_EQ(data->DailyWatchAdCount(), 0);
}

TEST_F(Ladder, TheThirdVideoOfTheDayPaysTheThirdStep) {
    Build();
    GameData* data = GameData::Instance();
    PopupAdWatchBonus* l = OpenLadder();
    data->SetDailyWatchAdCount(2);
    // The result is handed over directly, without a video. It raises the count from 2 to 3, and
    // the third step has index 2 in the reward list.
    l->OnVideoResult(true);
    EXPECT_EQ(TextOf(l->m_textWatchedCount), "(3/5)");
    EXPECT_EQ(Checks(l), 3);
    ASSERT_TRUE(Open(popups->m_popupBonus));
    auto* bonus = PopupIn<PopupBonus>(popups->m_popupBonus.get());
    EXPECT_EQ(bonus->m_bonusType, BonusType::DailyWatchedAd);
    EXPECT_EQ(bonus->m_rewardCount, l->m_rewardCount[2]);
}

TEST_F(Ladder, WithNoVideoToShowNothingChanges) {
    Build();
    PopupAdWatchBonus* l = OpenLadder();
    FindButton(l->gameObject(), "BtnWatch")->Press();
    world->Frames(2);
    // The press alone must not count; the failed attempt shows in the log and opens no claim
    // popup.
    EXPECT_EQ(GameData::Instance()->DailyWatchAdCount(), 0);
    EXPECT_FALSE(Open(popups->m_popupBonus));
    EXPECT_TRUE(world->log().Contains(engine::LogLevel::Error, "Reward Video is not loaded."));
}

}  // namespace
