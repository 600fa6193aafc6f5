// Builds the popups of the game scene: the registry with its holders and their templates, the
// sound manager with its sources and clips, the back-key controller and the busy overlay.
#pragma once

#include "engine/core/GameObject.h"

class PopupController;
class SoundManager;
class BackKeyController;
class QVAutoLoader;

// The popup templates, registered as resources (by PopupPrefabs::Register, which BuildPopups
// calls): each holder of the registry clones one of these.
struct PopupPrefabs {
    static constexpr const char* kResult = "Popup/PopupResult";
    static constexpr const char* kFail = "Popup/PopupFail";
    static constexpr const char* kBonus = "Popup/PopupBonus";
    static constexpr const char* kGetFishes = "Popup/PopupGetFishes";
    static constexpr const char* kAdWatchBonus = "Popup/PopupAdWatchBonus";
    static constexpr const char* kTutorial = "Popup/PopupTutorial";
    static constexpr const char* kTutorial2 = "Popup/PopupTutorial2";
    static constexpr const char* kBusy = "Popup/PopupIndicator";
    // The busy overlay of the Indicator singleton, which outlives the scene.
    static constexpr const char* kIndicator = "QVSingleton/Indicator";
    // Once per run; later calls do nothing.
    static void Register();
};

struct PopupSceneObjects {
    engine::Ref<PopupController> popups;  // on the popup canvas; its holders start disabled
    engine::Ref<SoundManager> sound;      // music source and two effect channels, with the clips
    // Lists every popup holder (and, last, the exit popup's holder as its exit entry). The screen
    // canvases are for the scene to add, each carrying a CloseButton whose button is the screen's
    // back: m_objects.push_back({canvas, false, false, true}). Leave the title out, so that the
    // back key on the title reaches the exit entry.
    engine::Ref<BackKeyController> backKey;
    engine::Ref<engine::GameObject> popupCanvas;  // the canvas the holders sit on
    // The holders, as the registry holds them.
    engine::Ref<QVAutoLoader> result, fail, bonus, getFishes, adWatchBonus, tutorial, tutorial2, busy, exit;
};

// Builds everything in the active scene. The holders go under `popupCanvas` (a screen canvas
// drawn over the screens and the board) when given, else under a popup canvas of its own
// (sorting order 100). The sound manager and the back-key controller go at the scene root.
PopupSceneObjects BuildPopups(engine::Transform* popupCanvas = nullptr);
