// The review prompt that the result popup opens now and then: rates the game on its store page.
#pragma once

#include "_Scripts/_Popup/PopupClose.h"

class PopupReview : public PopupClose {
public:
    // Bound to the rate button.
    void OnGoToReview();
};
