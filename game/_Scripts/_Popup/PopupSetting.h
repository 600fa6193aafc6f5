// The settings popup, outside a level and as the pause popup of a running level: the music,
// effects, joypad and trail switches, the in-level replay, the privacy policy, the withdrawal of
// the EU consent and the app version.
#pragma once

#include "_Scripts/_Popup/PopupClose.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

class PopupSetting : public PopupClose {
public:
    // Each may be absent in a template; an absent one is skipped.
    engine::Ref<engine::Toggle> m_toggleSound;      // on: music off
    engine::Ref<engine::Toggle> m_toggleFx;         // on: effects off
    engine::Ref<engine::Toggle> m_toggleJoyPad;     // on: the joypad is shown
    engine::Ref<engine::Toggle> m_toggleFootPrint;  // on: a footprint trail
    engine::Ref<engine::Toggle> m_toggleLine;       // on: a plain-line trail
    engine::Ref<engine::Button> m_buttonReplay;     // the pause popup's replay
    engine::Ref<engine::Text> textAppVersion;

    static constexpr const char* kVersionFormat = "App Version : {0}";

    // First frame: the toggles take the stored switches, then listen.
    void Start() override;

    // Bound to the template's buttons.
    void OnOpenUrl();
    void OnWithdrawConsent();

private:
    void OnFx(bool isOn);
    void OnSound(bool isOn);
    void OnJoyPad(bool isOn);
    void OnFootPrint(bool isOn);
    void OnLine(bool isOn);
    void OnReplay();
    static void Log(const char* label);
};
