// The Korean terms popup.
#include "_Orvane/Stipulation/StipulationPopup.h"

#include "_Scripts/_Global/AdsManager.h"
#include "_Scripts/_Global/GameData.h"
#include "_Scripts/_Utils/SoundManager.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Image.h"

using namespace engine;

// Collects two agreements, isAllow1 and isAllow2, and ends the popup when both stand. Buttons can
// give an agreement but not take it back; toggles set it either way. Each handler finishes in
// CheckAllowed, which stores the answer and hides the parent object, the popup with it.
void StipulationPopup::Start() { AdsManager::Instance()->HideBanner(); }

void StipulationPopup::Give(bool& flag, const Ref<Button>& button) {
    if (flag) return;
    flag = true;
    if (Button* b = button.get())
        if (Image* image = b->GetComponent<Image>()) {
            image->color = kGivenColor;
            image->SetAllDirty();
        }
}

void StipulationPopup::PlayButton() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayFx("Button");
}

void StipulationPopup::OnClickAllow1() {
    Give(isAllow1, btnAllow1);
    CheckAllowed();
}

void StipulationPopup::OnClickAllow2() {
    Give(isAllow2, btnAllow2);
    CheckAllowed();
}

void StipulationPopup::OnToggle1(bool isOn) {
    PlayButton();
    isAllow1 = isOn;
    CheckAllowed();
}

void StipulationPopup::OnToggle2(bool isOn) {
    PlayButton();
    isAllow2 = isOn;
    CheckAllowed();
}

void StipulationPopup::CheckAllowed() {
    // Toggle 1 on, then off, then button 2: isAllow1 is false again, so nothing is stored.
    if (!isAllow1 || !isAllow2) return;
    PlayerPrefs::SetInt(GameData::PrefKey::StipulationAllowed, 1);
    if (GameObject* holder = gameObject()->parent()) holder->SetActive(false);
}
