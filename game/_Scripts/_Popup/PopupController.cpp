// The popup registry.
#include "_Scripts/_Popup/PopupController.h"

#include "PopupGetFishes.h"
#include "_Scripts/_Popup/PopupBonus.h"

using namespace engine;

namespace {
void SetHolderActive(const Ref<QVAutoLoader>& holder, bool active) {
    if (QVAutoLoader* h = holder.get()) h->gameObject()->SetActive(active);
}

template <class T>
T* PopupOf(const Ref<QVAutoLoader>& holder) {
    QVAutoLoader* h = holder.get();
    GameObject* child = h ? h->child.get() : nullptr;
    return child ? child->GetComponent<T>() : nullptr;
}
}  // namespace

bool PopupController::IsNull() {
    PopupController* pc = _instance.get();
    return pc == nullptr || pc->gameObject() == nullptr;
}

void PopupController::ShowIndicator() { SetHolderActive(m_popupIndicator, true); }

void PopupController::HideIndicator() { SetHolderActive(m_popupIndicator, false); }

void PopupController::ShowBonus(BonusType bonusType, int rewardCount, std::function<void()> callback) {
    QVAutoLoader* holder = m_popupBonus.get();
    if (!holder) return;
    // An open claim popup stays; a closed holder builds a fresh one now. One already closing
    // has run its close step and could never pay this payout, so it makes way for a fresh one.
    if (PopupBonus* closing = PopupOf<PopupBonus>(m_popupBonus))
        if (closing->isClosing) holder->gameObject()->SetActive(false);
    holder->gameObject()->SetActive(true);
    PopupBonus* bonus = PopupOf<PopupBonus>(m_popupBonus);
    if (!bonus) return;
    bonus->SetInitData(bonusType, rewardCount);
    Ref<PopupController> self(this);
    bonus->m_callback = [self, rewardCount, callback = std::move(callback)] {
        PopupController* pc = self.get();
        if (!pc || !pc->m_popupGetFishes) return;
        GameObject* fishesHolder = pc->m_popupGetFishes->gameObject();
        // A count-up that has paid and is only closing makes way for a fresh one.
        if (PopupGetFishes* closing = PopupOf<PopupGetFishes>(pc->m_popupGetFishes))
            if (closing->paid()) fishesHolder->SetActive(false);
        fishesHolder->SetActive(true);
        if (PopupGetFishes* fishes = PopupOf<PopupGetFishes>(pc->m_popupGetFishes)) fishes->SetData(rewardCount, callback);
    };
}
