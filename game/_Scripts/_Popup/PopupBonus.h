// The claim popup of a hint payout: shows what it pays and, on the claim, stores what the kind of
// payout needs and closes, which opens the count-up popup.
#pragma once

#include <string>

#include "_Scripts/_Global/GameTypes.h"
#include "_Scripts/_Popup/PopupClose.h"
#include "engine/ui/Text.h"

class PopupBonus : public PopupClose {
public:
    int m_rewardCount = 1;
    engine::Ref<engine::Text> m_textRewardCount;  // "x{0}"
    BonusType m_bonusType = BonusType::None;
    engine::Ref<engine::Text> m_textTitle;  // the ribbon's name of the payout kind, when set

    // First frame: the count text.
    void Start() override;
    // Sets what the popup pays; the count text follows at once once the popup is showing.
    void SetInitData(BonusType bonusType, int rewardCount);
    // The claim button, the popup's only way out.
    void OnGetBonus();

    // The analytics action of a payout kind ("Daily Bonus", ...).
    static std::string ActionOf(BonusType bonusType);
    // What the ribbon calls it.
    static std::string TitleOf(BonusType bonusType);

private:
    void ShowCount();
};
