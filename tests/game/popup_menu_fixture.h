// The real game scene for the menu and consent popups: a returning player's store, and helpers
// to find a popup's parts by name and tap them.
#pragma once

#include <string>

#include "Quillvane/QVAutoLoader.h"
#include "_Scripts/_Popup/PopupController.h"
#include "screens_fixture.h"

namespace menu_test {

// The first object named `name` in the tree under `root` (root included).
inline engine::GameObject* Named(engine::GameObject* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->name() == name) return root;
    for (size_t i = 0; i < root->childCount(); ++i)
        if (engine::GameObject* found = Named(root->child(i), name)) return found;
    return nullptr;
}

class MenuWorld : public screens_test::GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        Returning();
    }
    static PopupController* popups() { return PopupController::Instance(); }
    static bool Open(const engine::Ref<QVAutoLoader>& holder) { return holder && holder->gameObject()->activeSelf(); }
    static engine::GameObject* Popup(const engine::Ref<QVAutoLoader>& holder) {
        return Open(holder) ? holder->child.get() : nullptr;
    }
    template <class T>
    static T* PopupOf(const engine::Ref<QVAutoLoader>& holder) {
        engine::GameObject* popup = Popup(holder);
        return popup ? popup->GetComponent<T>() : nullptr;
    }
    // Taps the named part of an open popup (once its opening pop has settled).
    void TapIn(const engine::Ref<QVAutoLoader>& holder, const std::string& name) {
        engine::GameObject* go = Named(Popup(holder), name);
        ASSERT_NE(go, nullptr) << name;
        TapObject(go);
    }
};

}  // namespace menu_test
