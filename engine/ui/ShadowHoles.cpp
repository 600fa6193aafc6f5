// The fall-off of a shadow's holes.
#include "engine/ui/ShadowHoles.h"

#include <algorithm>

namespace engine {

float ShadowHoles::Cover(float d, float softness) {
    const float inner = 1.0f - std::clamp(softness, 0.0f, 1.0f);
    if (d >= 1.0f) return 1.0f;
    if (d <= inner) return 0.0f;
    const float t = (d - inner) / (1.0f - inner);
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace engine
