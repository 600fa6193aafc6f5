// Closes a screen's own popups when the screen goes.
#include "_Scripts/_Utils/HideWithScreen.h"

using namespace engine;

void HideWithScreen::OnDisable() {
    for (const Ref<GameObject>& ref : m_objects)
        if (GameObject* go = ref.get()) go->SetActive(false);
}
