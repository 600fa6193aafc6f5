// The Korean terms popup: two agreements, given by their buttons or toggles, in either order;
// once both are given the answer is stored and the popup goes.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

class StipulationPopup : public engine::Behaviour {
public:
    engine::Ref<engine::Button> btnAllow1;
    engine::Ref<engine::Button> btnAllow2;
    bool isAllow1 = false;
    bool isAllow2 = false;

    // A button's image once its agreement is given by it.
    static constexpr engine::Color kGivenColor{127.0f / 255.0f, 1.0f, 103.0f / 255.0f, 1.0f};

    // First frame: the bottom banner hides under the terms.
    void Start() override;
    // Bound to the template's buttons and toggles.
    void OnClickAllow1();
    void OnClickAllow2();
    void OnToggle1(bool isOn);
    void OnToggle2(bool isOn);
    void CheckAllowed();

private:
    static void Give(bool& flag, const engine::Ref<engine::Button>& button);
    static void PlayButton();
};
