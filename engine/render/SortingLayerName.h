// A sorting layer named on a renderer or canvas, its value looked up when the name is set (and
// again only after layers were added), not every frame.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

class SortingLayerName {
public:
    SortingLayerName(const char* name = "Default") : m_name(name) {}
    SortingLayerName(std::string name) : m_name(std::move(name)) {}
    SortingLayerName& operator=(std::string name);
    SortingLayerName& operator=(const char* name) { return *this = std::string(name); }

    const std::string& name() const { return m_name; }
    operator const std::string&() const { return m_name; }
    bool operator==(const std::string& other) const { return m_name == other; }
    bool operator==(const char* other) const { return m_name == other; }
    // SortingLayer::GetLayerValueFromName of the name.
    int value() const;

private:
    std::string m_name;
    mutable int m_value = 0;
    mutable uint64_t m_table = 0;  // the layer table's version the value was read from; 0: none yet
};

}  // namespace engine
