// Named sorting layers, back to front. World renderers and world-space canvases sort by layer,
// then by order within the layer, then by their place in the hierarchy.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// The built-in layers, back to front: "Background", "Default", "Board", "Game", "Trail", "Top".
// "Default" has value 0; layers behind it are negative. Unknown names sort as "Default".
class SortingLayer {
public:
    static int GetLayerValueFromName(const std::string& name);
    static bool Exists(const std::string& name);
    // Adds a layer in front of all others; does nothing for a name that exists.
    static void Add(const std::string& name);
    static const std::vector<std::string>& layers();
    // Bumped whenever a layer is added (from 1), so values looked up before can be refreshed.
    static uint64_t version();
};

}  // namespace engine
