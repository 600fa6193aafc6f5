// The popup base.
#include "_Scripts/_Popup/PopupClose.h"

#include "_Scripts/GameManager.h"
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

void PopupClose::OnEnable() {
    if (m_holdsTouch) return;
    m_holdsTouch = true;
    std::erase_if(s_open, [](const Ref<PopupClose>& p) { return !p; });
    s_open.push_back(this);
    if (s_open.size() > 1) return;
    s_touchTaken = false;
    GameManager* play = GameManager::Instance();
    if (!play || !play->m_touchEnable) return;
    play->SetGestureInput(false);
    s_touchTaken = true;
    s_takenToken = play->PlayToken();
}

void PopupClose::OnDisable() {
    if (!m_holdsTouch) return;
    m_holdsTouch = false;
    std::erase_if(s_open, [this](const Ref<PopupClose>& p) { return !p || p.get() == this; });
    if (!s_open.empty() || !s_touchTaken) return;
    s_touchTaken = false;
    GameManager* play = GameManager::Instance();
    // The same level, still in play: a time-out or a new start since then has its own say.
    if (play && GameManager::s_isActive && !play->m_touchEnable && play->PlayToken() == s_takenToken &&
        !play->IsTimeOut())
        play->SetGestureInput(true);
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
