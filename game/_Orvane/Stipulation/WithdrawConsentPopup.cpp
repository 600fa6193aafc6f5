// The withdraw-consent question.
#include "_Orvane/Stipulation/WithdrawConsentPopup.h"

// Clears the listeners before adding one, so repeated calls leave a single action; an empty
// callback does nothing.
void WithdrawConsentPopup::SetButtons(std::function<void()> yes) {
    engine::Button* b = m_buttonYES.get();
    if (!b) return;
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([yes = std::move(yes)] {
        if (yes) yes();
    });
}
