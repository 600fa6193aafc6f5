// The claim popup of a hint payout.
#include "_Scripts/_Popup/PopupBonus.h"

#include "_Scripts/ObjectController.h"
#include "_Scripts/Static.h"
#include "_Scripts/_Global/GameData.h"
#include "engine/storage/Prefs.h"
#include "engine/text/Format.h"

using namespace engine;

// SetInitData may run before the first frame; it then only stores the values, and this call shows
// them.
void PopupBonus::Start() { ShowCount(); }

void PopupBonus::SetInitData(BonusType bonusType, int rewardCount) {
    m_bonusType = bonusType;
    m_rewardCount = rewardCount;
    // A popup re-targeted while open shows the new amount, the one its claim will pay.
    if (started()) ShowCount();
}

void PopupBonus::ShowCount() {
    if (Text* text = m_textRewardCount.get()) text->SetText(Format("x{0}", m_rewardCount));
    if (Text* title = m_textTitle.get()) title->SetText(TitleOf(m_bonusType));
}

// Both free-fish kinds share one title here, while ActionOf keeps them apart for analytics.
std::string PopupBonus::TitleOf(BonusType bonusType) {
    switch (bonusType) {
        case BonusType::DailyBonus: return "Daily Bonus";
        case BonusType::FreeFish:
        case BonusType::OrvaneFreeFish: return "Free Fish";
        case BonusType::DailyWatchedAd:
        case BonusType::ChapterAd: return "Bonus Fish";
        case BonusType::None: break;
    }
    // Reached by None and by values outside the enumeration; the switch has no default case.
    return "Bonus";
}

std::string PopupBonus::ActionOf(BonusType bonusType) {
    switch (bonusType) {
        case BonusType::DailyBonus: return "Daily Bonus";
        case BonusType::FreeFish: return "Free Fish";
        case BonusType::OrvaneFreeFish: return "Orvane Free Fish";
        case BonusType::DailyWatchedAd: return "Daily Watched Ad";
        case BonusType::ChapterAd: return "Chapter Ads";
        case BonusType::None: break;
    }
    return "Watch Ads";
}

void PopupBonus::OnGetBonus() {
    // One claim per popup: a second tap during the close animation pays nothing more.
    if (isClosing) return;
    // The claim is logged under its payout kind, so this relies on SetInitData having replaced the
    // initial None.
    if (ObjectController* hub = ObjectController::Instance()) hub->LogEventForButton(ActionOf(m_bonusType), "Got Bonus");
    // The next claim time counts from this claim, not from midnight, and is kept as decimal text.
    // The kinds other than DailyBonus and OrvaneFreeFish leave it unused.
    const std::string nextDay = Format("{0}", Static::NowTime() + Static::kDailyBonusInterval);
    if (m_bonusType == BonusType::DailyBonus) Static::s_dailyBonusTime = nextDay;
    else if (m_bonusType == BonusType::OrvaneFreeFish) PlayerPrefs::SetString(GameData::PrefKey::OrvaneGiftTime, nextDay);
    // Saving follows the assignment above and precedes Close, which runs the callback that
    // ShowBonus set to open the count-up popup.
    Static::SaveUserData();
    Close();
}
