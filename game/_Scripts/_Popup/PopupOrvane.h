// The publisher's promotion popup: each picture opens the link paired with it on the hub.
#pragma once

#include "_Scripts/_Popup/PopupClose.h"
#include "engine/ui/Image.h"

class PopupOrvane : public PopupClose {
public:
    // Bound to each promotion picture's button, with that picture's image.
    void OpenUrl(engine::Image* image);
    // Bound to the close button.
    void OnClose() { Close(); }
};
