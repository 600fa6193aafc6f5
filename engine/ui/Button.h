// A pressable button with a click event.
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

// Clicks when the pointer goes down and up on it (or on a child such as its label) without
// dragging away, while it is interactable. Scene builders wire onClick with
// AddPersistentListener; code adds run-time listeners with AddListener, and RemoveAllListeners
// drops only those.
class Button : public Selectable, public IPointerClickHandler {
public:
    UIEvent<> onClick;

    void OnPointerClick(PointerEventData& e) override;
    // Clicks from code, with the same interactable check as a tap.
    void Press();
};

}  // namespace engine
