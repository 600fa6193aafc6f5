// The main scene's start-up animation.
#include "_Scripts/RunAnimation.h"

#include "_Scripts/Static.h"
#include "_Scripts/_Popup/PopupController.h"

using namespace engine;

void RunAnimation::Start() {
    AnimatorCallback* animator = m_animator.get();
    if (!animator) return;
    Ref<RunAnimation> self(this);
    animator->Play(m_runAnimationName, [self] {
        if (RunAnimation* r = self.get()) r->OnAnimationEnded();
    });
}

void RunAnimation::OnAnimationEnded() {
    // The hub offers the 5-hint bonus at the same start; claimed already, it is no longer due.
    if (Static::IsDailyBonusDue())
        if (PopupController* popups = PopupController::Instance()) popups->ShowBonus(BonusType::DailyBonus, 1, nullptr);
    gameObject()->SetActive(false);
}
