// The shape of a stored maze: what the map server takes and the level export writes.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

class MapFormat {
public:
    MapFormat() = delete;

    // Empty when `map` is a map `width` columns wide: "bSize" equal to the width, "mapData" rows
    // of exactly that many cells, each cell [type 0-3, four walls of 0 or 1], one start (1) and
    // one goal (2); else what is wrong.
    static std::string Problem(const nlohmann::ordered_json& map, int64_t width);
};
