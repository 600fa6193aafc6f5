// The back key.
#include "_Scripts/_Utils/BackKeyController.h"

#include "Quillvane/QVAutoLoader.h"
#include "_Scripts/CloseButton.h"
#include "_Scripts/TileManager.h"
#include "_Scripts/_Utils/Switch.h"
#include "engine/input/Input.h"

using namespace engine;

namespace {
bool IsOpen(const BackKeyPop& entry) {
    GameObject* go = entry.m_object.get();
    return go && go->activeInHierarchy();
}
}  // namespace

void BackKeyController::Update() {
    if (!Input::BackKeyPressed()) return;
    // Never while the screens are being swapped: the key would act on a screen about to leave.
    TileManager* board = TileManager::Instance();
    Switch* switcher = board ? board->m_switcher.get() : nullptr;
    if (!switcher || switcher->m_isSwitching) return;

    // An open popup takes the press, whether or not it has a usable close button.
    for (const BackKeyPop& entry : m_objects) {
        if (entry.m_isCanvas || !IsOpen(entry)) continue;
        GameObject* holder = entry.m_object.get();
        // The built popup; a holder re-enabled this frame still lists the old one first.
        GameObject* popup = nullptr;
        if (auto* loader = holder->GetComponent<QVAutoLoader>()) popup = loader->child.get();
        if (!popup) popup = holder->child(0);
        if (popup)
            if (auto* close = popup->GetComponent<CloseButton>())
                if (Button* button = close->m_closeBtn.get())
                    if (button->gameObject()->activeInHierarchy()) button->onClick.Invoke();
        return;
    }
    for (const BackKeyPop& entry : m_objects) {
        if (!entry.m_isCanvas || !IsOpen(entry)) continue;
        if (auto* close = entry.m_object->GetComponent<CloseButton>())
            if (Button* button = close->m_closeBtn.get()) button->onClick.Invoke();
        return;
    }
    for (const BackKeyPop& entry : m_objects) {
        if (!entry.m_isExitGame) continue;
        if (GameObject* go = entry.m_object.get()) go->SetActive(true);
        return;
    }
}
