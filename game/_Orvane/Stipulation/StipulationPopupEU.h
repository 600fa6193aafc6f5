// The EU consent popup: accept the privacy terms (with a link to the policy), then OK.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class StipulationPopupEU : public engine::Behaviour {
public:
    bool isAllow1 = false;               // the accept toggle is on
    engine::Ref<engine::Button> button;  // OK, enabled only while accepted
    engine::Ref<engine::Image> image;    // the accept indicator
    engine::Ref<engine::Text> text;      // "I ACCEPT" / "ACCEPTED"

    static constexpr engine::Color kAcceptedColor{114.0f / 255.0f, 1.0f, 47.0f / 255.0f, 1.0f};
    static constexpr engine::Color kNotAcceptedColor{165.0f / 255.0f, 165.0f / 255.0f, 165.0f / 255.0f, 1.0f};
    static constexpr const char* kAcceptText = "I ACCEPT";
    static constexpr const char* kAcceptedText = "ACCEPTED";

    // Bound to the template's toggle and buttons.
    void OnToggle1(bool isOn);
    void CheckAllowed();
    void OnOk();
    void OnOpenUrl();
};
