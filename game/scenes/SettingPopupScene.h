// The templates and holders of the settings and pause popups, the review prompt, the exit popup,
// the promotion popup and the consent popups, and the title's promotion banner with the hub's
// promotion pictures and links (assets/settings/Promo.json).
#pragma once

#include "engine/core/GameObject.h"

class PopupController;
class BackKeyController;
class ObjectController;
class QVAutoLoader;

struct SettingPopupPrefabs {
    static constexpr const char* kSetting = "Popup/PopupSetting";
    static constexpr const char* kPause = "Popup/PopupPause";
    static constexpr const char* kReview = "Popup/PopupReview";
    static constexpr const char* kExit = "Popup/PopupExit";
    static constexpr const char* kOrvane = "Popup/PopupOrvane";
    static constexpr const char* kStipulation = "Popup/StipulationPopup";
    static constexpr const char* kStipulationEU = "Popup/StipulationPopupEU";
    static constexpr const char* kWithdrawConsent = "Popup/WithdrawConsentPopup";
    // Once per run; later calls do nothing.
    static void Register();
    // The holders under `at` (over the ones already there), the exit holder's template, and the
    // back key's entries for them, ahead of every other popup but `first` ones already listed.
    static void AddHolders(PopupController& popups, engine::Transform* at, QVAutoLoader* exit, BackKeyController* back);
    // The hub's promotion pictures and links, and the banner that shows them on the title.
    static void BuildPromotion(ObjectController& hub, engine::Transform* title);
};
