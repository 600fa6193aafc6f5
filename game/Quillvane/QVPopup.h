// Base of the kit's popups: a static list of the open ones, a close that happens once, and the
// back button handed to the popup on top.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"

class QVPopup : public engine::Behaviour {
public:
    // Open popups, oldest first; the engine owns their objects.
    static inline std::vector<engine::Ref<QVPopup>> listPopup;

    bool isClosed = false;

    // First frame: the popup joins the list.
    void Start() override;
    // A popup destroyed without Close (with its scene, say) still leaves the list.
    void OnDestroy() override;
    // Leaves the list, deactivates and destroys the popup; only the first call does anything.
    virtual void Close();
    virtual void OnBackButtonPressed() = 0;

    static int32_t GetPopupCount();
    // The popup on top gets the back button; nothing happens with no popup open.
    static void BackButtonPressed();

    // A clone of the template under `parent`, filling its anchor rectangle; its T (or none).
    template <class T>
    static T* Create(const engine::Prefab& popupTemplate, engine::Transform* parent) {
        engine::GameObject* clone = engine::Instantiate(popupTemplate);
        if (!clone) return nullptr;
        T* popup = clone->GetComponent<T>();
        Place(*clone, parent);
        return popup;
    }

protected:
    QVPopup() = default;

private:
    static void Place(engine::GameObject& clone, engine::Transform* parent);
    void LeaveList();
};
