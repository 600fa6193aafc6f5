// Range checks made before converting: a value outside the target type may not be cast at all.
#include "engine/text/NumberRead.h"

#include <cfloat>
#include <cmath>

namespace engine {

std::optional<int64_t> DoubleToInt64(double d) {
    if (!std::isfinite(d)) return std::nullopt;
    d = std::trunc(d);
    // -2^63 and 2^63 are exact doubles; the range is [-2^63, 2^63).
    if (d < -9223372036854775808.0 || d >= 9223372036854775808.0) return std::nullopt;
    return static_cast<int64_t>(d);
}

std::optional<int32_t> DoubleToInt32(double d) {
    if (!std::isfinite(d)) return std::nullopt;
    d = std::trunc(d);
    if (d < -2147483648.0 || d > 2147483647.0) return std::nullopt;
    return static_cast<int32_t>(d);
}

std::optional<float> DoubleToFloat(double d) {
    if (std::isfinite(d) && std::fabs(d) > FLT_MAX) return std::nullopt;
    return static_cast<float>(d);
}

}  // namespace engine
