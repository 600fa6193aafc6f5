// The registry of the popup holders that play opens; enabling a holder builds its popup.
#pragma once

#include "Quillvane/QVAutoLoader.h"
#include "engine/core/GameObject.h"

class PopupController : public engine::Behaviour {
public:
    static PopupController* Instance() { return _instance.get(); }
    static bool IsNull();

    engine::Ref<QVAutoLoader> m_popupReult;  // level cleared
    engine::Ref<QVAutoLoader> m_popupFail;   // Time-mode time-out
    engine::Ref<QVAutoLoader> m_popupTutorial;
    engine::Ref<QVAutoLoader> m_popupTutorial2;

    // The latest registry created is the one in use.
    void Awake() override { _instance = this; }

private:
    static inline engine::Ref<PopupController> _instance;
};
