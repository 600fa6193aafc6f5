// The phone's back key: presses the close button of the first open listed popup, else that of
// the current screen, else opens the exit popup.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"

// One entry of the back key's list, as the scene sets it.
struct BackKeyPop {
    engine::Ref<engine::GameObject> m_object;  // a popup holder, a screen canvas or the exit holder
    bool m_isPuase = false;                     // kept with the scene data; nothing reads it
    bool m_isExitGame = false;                  // the exit popup's holder
    bool m_isCanvas = false;                    // a screen canvas carrying its own CloseButton
};

class BackKeyController : public engine::Behaviour {
public:
    std::vector<BackKeyPop> m_objects;  // searched in this order

    void Update() override;
};
