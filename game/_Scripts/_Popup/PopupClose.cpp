// The popup base.
#include "_Scripts/_Popup/PopupClose.h"

#include "_Scripts/ObjectController.h"
#include "_Scripts/_Global/AdsManager.h"
#include "_Scripts/_Utils/SoundManager.h"
#include "engine/anim/Animator.h"

using namespace engine;

void PopupClose::Close() {
    if (isClosing) return;
    isClosing = true;
    // Outside a holder there is nothing to disable: the popup stays, and so does the flag.
    GameObject* holder = gameObject()->parent();
    if (!holder) return;
    if (m_callback) {
        // Taken first, so a callback that reopens this holder cannot run it twice.
        std::function<void()> callback = std::move(m_callback);
        m_callback = nullptr;
        callback();
    }
    Animator* animator = GetComponent<Animator>();
    if (animator && animator->HasState(kCloseState, 0)) {
        animator->Play("PopUp R", 0, 0);
        const double length = animator->GetCurrentAnimatorStateInfo(0).length;
        Invoke("CloseAnimationEnded", length, [this] { CloseAnimationEnded(); });
        return;
    }
    isClosing = false;
    holder->SetActive(false);
}

void PopupClose::CloseAnimationEnded() {
    isClosing = false;
    if (GameObject* holder = gameObject()->parent()) holder->SetActive(false);
    // Off the title the banner comes back once a popup has closed over it.
    ObjectController* hub = ObjectController::Instance();
    if (!hub || hub->m_canvas.empty()) return;
    GameObject* title = hub->m_canvas[0].get();
    if (title && title->activeSelf()) return;
    AdsManager* ads = AdsManager::Instance();
    if (!ads->isBannerShow) ads->ShowBanner();
}

void PopupClose::OnPlaySound(const std::string& clipName) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayFx(clipName);
}

void PopupClose::OnLogEventInHouse(const std::string& eventName) {
    if (ObjectController* hub = ObjectController::Instance()) hub->LogEventForButton("InHouse", eventName);
}

void PopupClose::OnLogEventPopup(const std::string& eventName) {
    if (ObjectController* hub = ObjectController::Instance()) hub->LogEventForButton("Popup", eventName);
}
