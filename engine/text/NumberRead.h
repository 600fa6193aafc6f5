// The one checked conversion for numbers read from files: a JSON number (or a double) to an
// integer or a float only when its value fits, so that no out-of-range cast is ever made.
#pragma once

#include <cstdint>
#include <optional>

namespace engine {

// Truncated toward zero; none for NaN, infinities and values outside the type.
std::optional<int64_t> DoubleToInt64(double d);
std::optional<int32_t> DoubleToInt32(double d);
// None for values outside the float range (NaN and infinities pass as themselves).
std::optional<float> DoubleToFloat(double d);

// A JSON value (nlohmann::json or ordered_json) as a number of the type; none for any other
// value and for numbers that do not fit.
template <class Json>
std::optional<int64_t> JsonInt64(const Json& v) {
    if (const auto* u = v.template get_ptr<const typename Json::number_unsigned_t*>())
        return *u <= static_cast<uint64_t>(INT64_MAX) ? std::optional<int64_t>(static_cast<int64_t>(*u)) : std::nullopt;
    if (const auto* i = v.template get_ptr<const typename Json::number_integer_t*>()) return static_cast<int64_t>(*i);
    if (const auto* d = v.template get_ptr<const typename Json::number_float_t*>()) return DoubleToInt64(*d);
    return std::nullopt;
}

template <class Json>
std::optional<int32_t> JsonInt32(const Json& v) {
    const std::optional<int64_t> n = JsonInt64(v);
    if (!n || *n < INT32_MIN || *n > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(*n);
}

template <class Json>
std::optional<float> JsonFloat(const Json& v) {
    if (!v.is_number()) return std::nullopt;
    return DoubleToFloat(v.template get<double>());
}

}  // namespace engine
