// The exit popup.
#include "_Scripts/_Popup/PopupExit.h"

#include "engine/core/Application.h"

// Every setting is already on disk (each set saves), so the frame loop may simply stop.
void PopupExit::OnExitYes() { engine::Application::Quit(); }
