// The settings popup.
#include "_Scripts/_Popup/PopupSetting.h"

#include "_Orvane/Stipulation/WithdrawConsentPopup.h"
#include "_Scripts/GameManager.h"
#include "_Scripts/ObjectController.h"
#include "_Scripts/_Global/GameData.h"
#include "_Scripts/_Popup/PopupController.h"
#include "_Scripts/_Utils/SoundManager.h"
#include "engine/core/Application.h"
#include "engine/text/Format.h"

using namespace engine;

namespace {
// Shows the stored state first and only then listens, so opening the popup changes nothing.
template <class F>
void Wire(const Ref<Toggle>& toggle, bool shown, Ref<PopupSetting> self, F handler) {
    Toggle* t = toggle.get();
    if (!t) return;
    t->SetIsOnWithoutNotify(shown);
    // The popup is looked up again on every change, so a toggle event that comes after it has gone
    // never reaches the handler.
    t->onValueChanged.AddListener([self, handler](bool isOn) {
        if (PopupSetting* p = self.get()) handler(*p, isOn);
    });
}

// Passes no state along, so OnFx and OnSound must store the new value before they call it.
void Sound() {
    if (SoundManager* sound = SoundManager::Instance()) sound->SetSoundSetting();
}
}  // namespace

void PopupSetting::Start() {
    GameData* data = GameData::Instance();
    Ref<PopupSetting> self(this);
    // Effects and music are shown inverted: a stored true leaves the toggle off. This negation
    // pairs with the !isOn in OnFx and OnSound, so one side cannot change without the other.
    Wire(m_toggleFx, !data->IsEffect(), self, [](PopupSetting& p, bool on) { p.OnFx(on); });
    Wire(m_toggleSound, !data->IsSound(), self, [](PopupSetting& p, bool on) { p.OnSound(on); });
    Wire(m_toggleJoyPad, data->IsJoyPad(), self, [](PopupSetting& p, bool on) { p.OnJoyPad(on); });
    // The footprint and line toggles are two views of one stored flag, and the opposite values
    // passed here start exactly one of them on.
    Wire(m_toggleFootPrint, data->IsFootPrint(), self, [](PopupSetting& p, bool on) { p.OnFootPrint(on); });
    Wire(m_toggleLine, !data->IsFootPrint(), self, [](PopupSetting& p, bool on) { p.OnLine(on); });
    if (Button* replay = m_buttonReplay.get())
        replay->onClick.AddListener([self] {
            if (PopupSetting* p = self.get()) p->OnReplay();
        });
    if (Text* version = textAppVersion.get()) version->SetText(Format(kVersionFormat, Application::version()));
}

void PopupSetting::Log(const char* label) {
    if (ObjectController* hub = ObjectController::Instance()) hub->LogEventForButton("Setting", label);
}

void PopupSetting::OnFx(bool isOn) {
    GameData* data = GameData::Instance();
    // The toggle means mute, so turning it on stores false. The label below is taken from the
    // stored value and not from isOn, which makes this case log "Fx Off".
    data->SetIsEffect(!isOn);
    Sound();
    Log(data->IsEffect() ? "Fx On" : "Fx Off");
}

void PopupSetting::OnSound(bool isOn) {
    GameData* data = GameData::Instance();
    data->SetIsSound(!isOn);
    Sound();
    Log(data->IsSound() ? "Bg On" : "Bg Off");
}

void PopupSetting::OnJoyPad(bool isOn) {
    GameData* data = GameData::Instance();
    // Stored as shown, without the inversion of the two sound switches. With no GameManager
    // present the choice is only saved and logged.
    data->SetIsJoyPad(isOn);
    if (GameManager* play = GameManager::Instance()) play->SetJoyPad();
    Log(data->IsJoyPad() ? "JoyPad On" : "JoyPad Off");
}

// The two trail toggles act only when one turns on; the other's turning off says nothing.
void PopupSetting::OnFootPrint(bool isOn) {
    if (!isOn) return;
    // SetFootPrint receives no argument, so the flag is written before the call; OnLine keeps the
    // same order.
    GameData::Instance()->SetIsFootPrint(true);
    if (GameManager* play = GameManager::Instance()) play->SetFootPrint();
    Log("FootPrint On");
}

void PopupSetting::OnLine(bool isOn) {
    if (!isOn) return;
    // The line trail has no flag of its own: it is the footprint flag set to false.
    GameData::Instance()->SetIsFootPrint(false);
    if (GameManager* play = GameManager::Instance()) play->SetFootPrint();
    Log("LinePrint On");
}

void PopupSetting::OnReplay() {
    GameManager* play = GameManager::Instance();
    if (!play) return;
    GameData* data = GameData::Instance();
    // A replay from here counts towards the review prompt just as a clear does. The limit is not
    // tested here but in PopupResult::Start, so the prompt waits for the next clear.
    data->SetReviewPlayCount(data->ReviewPlayCount() + 1);
    play->Replay();
    // Straight out, without the close animation or callback.
    if (GameObject* holder = gameObject()->parent()) holder->SetActive(false);
}

void PopupSetting::OnOpenUrl() {
    if (ObjectController* hub = ObjectController::Instance()) hub->OpenPrivacyPolicy();
}

void PopupSetting::OnWithdrawConsent() {
    PopupController* popups = PopupController::Instance();
    QVAutoLoader* holder = popups ? popups->m_popupWithdrawConsent.get() : nullptr;
    if (!holder) return;
    // The holder is switched on before its child is looked up, so a popup that is built on
    // activation can be found. Keep this order.
    holder->gameObject()->SetActive(true);
    GameObject* child = holder->gameObject()->child(0);
    WithdrawConsentPopup* confirm = child ? child->GetComponent<WithdrawConsentPopup>() : nullptr;
    if (!confirm) return;
    // Held weakly: the back key may have closed this popup before the player says yes. Its
    // close is skipped then; the rest still runs.
    Ref<PopupSetting> self(this);
    Ref<QVAutoLoader> withdraw(holder);
    // On a yes the confirmation goes first, then this popup, and then the EU consent popup opens.
    // The controller is fetched again at that moment and not captured.
    confirm->SetButtons([self, withdraw] {
        if (QVAutoLoader* w = withdraw.get()) w->gameObject()->SetActive(false);
        if (PopupSetting* p = self.get()) p->Close();
        PopupController* pc = PopupController::Instance();
        if (QVAutoLoader* eu = pc ? pc->m_popupStipulationEU.get() : nullptr) eu->gameObject()->SetActive(true);
    });
}
