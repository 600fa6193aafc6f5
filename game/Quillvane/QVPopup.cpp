// The kit's popup base.
#include "Quillvane/QVPopup.h"

#include <algorithm>

// Keeps the static list of open popups in step with their lives and hands the back button to the
// newest. Start appends a popup; Close and OnDestroy share isClosed, so an OnDestroy that follows
// Close finds it set and returns.
void QVPopup::Start() { listPopup.emplace_back(this); }

void QVPopup::LeaveList() {
    const engine::Ref<QVPopup> self(this);
    // A popup destroyed before its Start was never listed, so a miss here is normal.
    auto it = std::find(listPopup.begin(), listPopup.end(), self);
    if (it != listPopup.end()) listPopup.erase(it);
}

void QVPopup::OnDestroy() {
    if (isClosed) return;
    isClosed = true;
    LeaveList();
}

void QVPopup::Close() {
    if (isClosed) return;
    isClosed = true;
    LeaveList();
    gameObject()->SetActive(false);
    engine::Destroy(gameObject());
}

int32_t QVPopup::GetPopupCount() { return static_cast<int32_t>(listPopup.size()); }

void QVPopup::BackButtonPressed() {
    if (listPopup.empty()) return;
    if (QVPopup* top = listPopup.back().get()) top->OnBackButtonPressed();
}

void QVPopup::Place(engine::GameObject& clone, engine::Transform* parent) {
    engine::Transform* t = clone.transform();
    t->SetParent(parent, true);
    t->SetLocalScale({1, 1, 1});
    t->SetLocalPosition({0, 0, 0});
    if (engine::RectTransform* rect = clone.rectTransform()) rect->SetSizeDelta({0, 0});
}
