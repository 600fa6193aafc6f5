// The time-out popup of a Time-mode level: the fail's analytics, back to the list and replay.
#pragma once

#include "_Scripts/_Popup/PopupClose.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class PopupFail : public PopupClose {
public:
    engine::Ref<engine::Button> m_btnBack;
    engine::Ref<engine::Button> m_btnReplay;
    engine::Ref<engine::Text> m_textLevel;  // "Level {0}", written by the countdown

    // First frame: the failure sequence.
    void Start() override;

private:
    void OnBack();
    void OnReplay();
};
