// Safe-area fitting.
#include "Quillvane/QVSafeAreaUI.h"

#include "engine/core/Application.h"

void QVSafeAreaUI::Awake() {
    engine::RectTransform* rect = gameObject()->rectTransform();
    const engine::Rect area = engine::Application::safeArea();
    // Only a screen with a bottom inset is fitted, whatever its top inset.
    if (!rect || area.y == 0) return;
    const auto width = static_cast<float>(engine::Application::screenWidth());
    const auto height = static_cast<float>(engine::Application::screenHeight());
    if (width <= 0 || height <= 0) return;
    if (top) rect->SetAnchorMax({(area.x + area.width) / width, (area.y + area.height) / height});
    if (bottom) rect->SetAnchorMin({area.x / width, area.y / height});
}
