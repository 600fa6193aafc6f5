// The way into the map editor from the game.
#pragma once

#include "engine/core/GameObject.h"

class CanvasLevel : public engine::Behaviour {
public:
    // Replaces the game scene with the editor.
    void OnGoToEditor();
};
