// Sorting layer table.
#include "engine/render/SortingLayer.h"

#include <algorithm>

namespace engine {
namespace {
// Holds the layer names in one ordered table and turns a name into its distance from "Default",
// larger meaning nearer the front. Add appends a name and bumps the version that
// SortingLayerName::value compares with its own.
std::vector<std::string>& Table() {
    static std::vector<std::string> t{"Background", "Default", "Board", "Game", "Trail", "Top"};
    return t;
}
int DefaultIndex() { return 1; }
uint64_t g_version = 1;
}  // namespace

int SortingLayer::GetLayerValueFromName(const std::string& name) {
    const auto& t = Table();
    if (name == "Default" || name.empty()) return 0;
    auto it = std::find(t.begin(), t.end(), name);
    if (it == t.end()) return 0;
    // "Background" gives 0 - 1 = -1 and "Board" gives 2 - 1 = 1.
    return static_cast<int>(it - t.begin()) - DefaultIndex();
}

bool SortingLayer::Exists(const std::string& name) {
    const auto& t = Table();
    return std::find(t.begin(), t.end(), name) != t.end();
}

void SortingLayer::Add(const std::string& name) {
    if (Exists(name) || name.empty()) return;
    Table().push_back(name);
    ++g_version;
}

const std::vector<std::string>& SortingLayer::layers() { return Table(); }
uint64_t SortingLayer::version() { return g_version; }

}  // namespace engine
