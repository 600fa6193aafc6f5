// Checks a map's shape cell by cell, so that nothing but a maze is ever stored as one.
#include "_Scripts/_ForEditor/MapFormat.h"

#include "engine/text/NumberRead.h"

// Walks a parsed map from the outside in and returns the first thing wrong, or an empty string.
// Each kind is tested before it is used, so a null or discarded value may be passed in and is
// reported as not an object.
std::string MapFormat::Problem(const nlohmann::ordered_json& map, int64_t width) {
    if (!map.is_object()) return "not a JSON object";
    const auto size = map.find("bSize");
    if (size == map.end() || engine::JsonInt64(*size) != width) return "\"bSize\" is not its width " + std::to_string(width);
    const auto rows = map.find("mapData");
    if (rows == map.end() || !rows->is_array() || rows->empty()) return "no rows in \"mapData\"";
    int starts = 0, goals = 0;
    for (const auto& row : *rows) {
        if (!row.is_array() || static_cast<int64_t>(row.size()) != width) return "a row is not " + std::to_string(width) + " cells";
        for (const auto& cell : row) {
            if (!cell.is_array() || cell.size() != 5) return "a cell is not a type and four walls";
            const auto type = engine::JsonInt32(cell[0]);
            if (!type || *type < 0 || *type > 3) return "a cell has no type 0 to 3";
            for (size_t wall = 1; wall < 5; ++wall) {
                const auto w = engine::JsonInt32(cell[wall]);
                if (!w || (*w != 0 && *w != 1)) return "a wall is not 0 or 1";
            }
            // Each comparison adds 0 or 1. Types 0 and 3 may occur any number of times. With width
            // 0, empty rows pass the checks above and fail below for want of a start.
            starts += *type == 1;
            goals += *type == 2;
        }
    }
    if (starts != 1 || goals != 1) return "not one start and one goal";
    return {};
}
