// The popup the back key opens on the title: quits the game on yes.
#pragma once

#include "_Scripts/_Popup/PopupClose.h"

class PopupExit : public PopupClose {
public:
    // Bound to the yes button.
    void OnExitYes();
};
