// The time-out popup.
#include "_Scripts/_Popup/PopupFail.h"

#include "_Scripts/GameManager.h"
#include "_Scripts/ObjectController.h"
#include "_Scripts/Static.h"
#include "_Scripts/_Global/AdsManager.h"
#include "_Scripts/_Popup/PopupResult.h"
#include "_Scripts/_Utils/SoundManager.h"

using namespace engine;

void PopupFail::Start() {
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->StopBg();
        sound->PlayFx("FailFx");
    }
    if (ObjectController* hub = ObjectController::Instance())
        hub->LogEventForLevel(PopupResult::LevelAction(Static::s_gameMode), PopupResult::LevelLabel("Fail"));
    // The button handlers hold a Ref, not a bare pointer, so a click after the popup is gone does
    // nothing.
    Ref<PopupFail> self(this);
    if (Button* b = m_btnBack.get()) b->onClick.AddListener([self] {
        if (PopupFail* p = self.get()) p->OnBack();
    });
    if (Button* b = m_btnReplay.get()) b->onClick.AddListener([self] {
        if (PopupFail* p = self.get()) p->OnReplay();
    });
}

void PopupFail::OnBack() { PopupResult::BackToList(gameObject()->parent()); }

void PopupFail::OnReplay() {
    // No callback is passed, so the replay below does not wait for the ad's end.
    AdsManager::Instance()->ShowInterstitialAds(AdsManager::Placement::Game, nullptr);
    // Start stopped the background music, so the mode's track is started again here.
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayBg(PopupResult::ModeMusic(Static::s_gameMode));
    if (GameManager* play = GameManager::Instance()) play->Replay();
    // The holder is disabled directly, without Close, so neither m_callback nor the close
    // animation runs. It comes last because disabling the holder destroys this popup.
    if (GameObject* holder = gameObject()->parent()) holder->SetActive(false);
}
