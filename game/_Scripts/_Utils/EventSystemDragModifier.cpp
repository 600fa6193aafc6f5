// UI drag threshold.
#include "_Scripts/_Utils/EventSystemDragModifier.h"

#include <cmath>
#include <limits>

#include "engine/core/Application.h"

using namespace engine;

void EventSystemDragModifier::Awake() {
    eventSystem = GetComponent<EventSystem>();
    SetDragThreshold();
}

void EventSystemDragModifier::SetDragThreshold() {
    EventSystem* es = eventSystem.get();
    if (!es) return;
    // Centimetres become pixels by way of dots per inch: 0.5 cm at 254 dpi is 0.5 * 254 / 2.54 =
    // 50 pixels.
    const float pixels = dragThresholdCM * Application::dpi() / inchToCm;
    // A nonsense density must not make the conversion undefined.
    if (!(pixels >= 0)) {
        // NaN fails every comparison, so the negated test brings it here together with negative
        // values.
        es->pixelDragThreshold = 0;
        return;
    }
    // Converting a float beyond the int range is undefined. Infinity passes the test above and is
    // cut down here.
    const float cap = static_cast<float>(std::numeric_limits<int>::max() / 2);
    es->pixelDragThreshold = static_cast<int>(std::min(pixels, cap));
}
