// The popups of the game scene.
#include "scenes/PopupScene.h"

void PopupPrefabs::Register() {}

PopupSceneObjects BuildPopups(engine::Transform* /*popupCanvas*/) { return {}; }
