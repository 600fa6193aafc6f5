// The registry of the popup holders of the game scene (enabling a holder builds its popup, and
// disabling it destroys the popup), and the chain of the two popups of a hint payout.
#pragma once

#include <functional>

#include "Quillvane/QVAutoLoader.h"
#include "_Scripts/_Global/GameTypes.h"
#include "engine/core/GameObject.h"

class PopupController : public engine::Behaviour {
public:
    static PopupController* Instance() { return _instance.get(); }
    static bool IsNull();

    // Each may be absent; every user tests for that.
    engine::Ref<QVAutoLoader> m_popupReult;  // level cleared
    engine::Ref<QVAutoLoader> m_popupSetting;
    engine::Ref<QVAutoLoader> m_popupPause;  // the settings of a running level
    engine::Ref<QVAutoLoader> m_popupOrvane;
    engine::Ref<QVAutoLoader> m_popupFail;  // Time-mode time-out
    engine::Ref<QVAutoLoader> m_popupAdWatchBonus;
    engine::Ref<QVAutoLoader> m_popupBonus;
    engine::Ref<QVAutoLoader> m_popupGetFishes;
    engine::Ref<QVAutoLoader> m_popupTutorial;
    engine::Ref<QVAutoLoader> m_popupTutorial2;
    engine::Ref<QVAutoLoader> m_popupWithdrawConsent;
    engine::Ref<QVAutoLoader> m_popupStipulation;
    engine::Ref<QVAutoLoader> m_popupStipulationEU;
    engine::Ref<QVAutoLoader> m_popupExit;
    engine::Ref<QVAutoLoader> m_popupReview;
    engine::Ref<QVAutoLoader> m_popupIndicator;  // the busy panel

    // The latest registry created is the one in use.
    void Awake() override { _instance = this; }

    void ShowIndicator();
    void HideIndicator();
    // The claim popup of a payout of `rewardCount` hints; when it closes, the count-up popup
    // pays them; `callback` runs when the count-up ends. An open claim popup is re-targeted to
    // the new payout, and the earlier payout's callback never runs.
    void ShowBonus(BonusType bonusType, int rewardCount, std::function<void()> callback);

private:
    static inline engine::Ref<PopupController> _instance;
};
