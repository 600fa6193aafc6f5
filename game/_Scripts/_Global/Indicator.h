// The busy overlay over everything, with an optional dim background, and a fade through black
// from one scene to another.
#pragma once

#include <string>

#include "Quillvane/QVSingleton.h"
#include "engine/loop/Routine.h"
#include "engine/ui/Image.h"

class Indicator : public QVSingleton<Indicator> {
public:
    engine::Ref<engine::GameObject> indicator;  // the overlay
    engine::Ref<engine::Image> imgBlack;        // its dim background
    engine::Ref<engine::Image> imgFade;         // the full-screen cover of FadeScene

    // The singleton's creation step, then hidden.
    void Awake() override;

    // The overlay, dimmed (black at 50/255) exactly when `black`.
    void Show(bool black);
    void Hide();
    bool IsActive() const;

    // Fades to black, loads the scene, fades back in.
    void FadeScene(const std::string& sceneName);

private:
    engine::Routine FadeSceneRoutine(std::string sceneName);
};
