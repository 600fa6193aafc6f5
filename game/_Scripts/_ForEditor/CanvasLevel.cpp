// The way into the map editor.
#include "_Scripts/_ForEditor/CanvasLevel.h"

#include "engine/core/Scene.h"

void CanvasLevel::OnGoToEditor() { engine::SceneManager::LoadScene("Editor"); }
