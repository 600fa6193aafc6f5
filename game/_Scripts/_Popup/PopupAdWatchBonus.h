// The daily ladder of watched ads: up to five rewarded videos a day, each paying its step's
// hints, with a countdown to the reset at the next UTC midnight.
#pragma once

#include <cstdint>
#include <vector>

#include "_Scripts/_Popup/PopupClose.h"
#include "engine/loop/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class PopupAdWatchBonus : public PopupClose {
public:
    engine::Ref<engine::Image> m_imageProgress;                    // fill = the day's share
    std::vector<engine::Ref<engine::GameObject>> m_imageRewardChecker;  // one check per step
    std::vector<engine::Ref<engine::Text>> m_textReward;           // "x{0}" per step
    std::vector<int> m_rewardCount;                                 // hints paid per step
    engine::Ref<engine::Text> m_textTimer;                          // "{0:00}:{1:00}:{2:00}"
    engine::Ref<engine::Text> m_textWatchedCount;                   // "({0}/{1})"
    engine::Ref<engine::Button> m_buttonGetReward;
    engine::Ref<engine::GameObject> m_buttonGetRewardCover;         // over the button at the limit
    engine::Coroutine m_coTimer;

    // First frame: the step labels, then InitData.
    void Start() override;
    // Brings the ladder up to date: the reset, the countdown, the progress and the button.
    void InitData();
    // The watch button.
    void GetReward();
    // GetReward's video result: a rewarded video pays the day's next step.
    void OnVideoResult(bool rewarded);
    engine::Routine CoTimer(int64_t remainTime);

    // The game-clock second of the first UTC midnight after `now` (a game-clock second).
    static int64_t NextMidnight(int64_t now);
    static std::string TimerText(int64_t remain);
};
