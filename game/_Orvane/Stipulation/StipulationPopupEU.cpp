// The EU consent popup.
#include "_Orvane/Stipulation/StipulationPopupEU.h"

#include "_Scripts/ObjectController.h"
#include "_Scripts/_Global/GameData.h"
#include "_Scripts/_Utils/SoundManager.h"

using namespace engine;

namespace {
// Lets OK through once the accept toggle is on. OnToggle1 records the state and CheckAllowed
// repaints the indicator, label and button from it; OnOk then records the consent and hides the
// popup by deactivating its parent.
void PlayButton() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayFx("Button");
}
}  // namespace

void StipulationPopupEU::OnToggle1(bool isOn) {
    PlayButton();
    isAllow1 = isOn;
    CheckAllowed();
}

void StipulationPopupEU::CheckAllowed() {
    PlayButton();
    if (Image* i = image.get()) {
        i->color = isAllow1 ? kAcceptedColor : kNotAcceptedColor;
        i->SetAllDirty();
    }
    // Works both ways: turning the toggle off again disables OK and brings back the grey and "I
    // ACCEPT".
    if (Button* b = button.get()) b->SetEnabled(isAllow1);
    if (Text* t = text.get()) t->SetText(isAllow1 ? kAcceptedText : kAcceptText);
}

void StipulationPopupEU::OnOk() {
    // The back key presses OK too, past its disabled button: only an accepted popup answers.
    if (!isAllow1) return;
    GameData::Instance()->SetIsAcceptedStipulationEU(true);
    if (GameObject* holder = gameObject()->parent()) holder->SetActive(false);
}

void StipulationPopupEU::OnOpenUrl() {
    if (ObjectController* hub = ObjectController::Instance()) hub->OpenPrivacyPolicy();
}
