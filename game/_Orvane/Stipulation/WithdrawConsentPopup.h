// The yes/no question the settings popup asks before it withdraws the EU consent.
#pragma once

#include <functional>

#include "_Scripts/_Popup/PopupClose.h"
#include "engine/ui/Button.h"

class WithdrawConsentPopup : public PopupClose {
public:
    engine::Ref<engine::Button> m_buttonYES;

    // YES runs `yes` (and what the template binds); an earlier action is dropped.
    void SetButtons(std::function<void()> yes);
};
