// The screen's safe area.
#include "Quillvane/ScreenSafeArea.h"

#include "engine/core/Application.h"

engine::Rect ScreenSafeArea::GetSafeArea() { return engine::Application::safeArea(); }
