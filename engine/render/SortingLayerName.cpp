// A sorting layer name with its value kept.
#include "engine/render/SortingLayerName.h"

#include "engine/render/SortingLayer.h"

namespace engine {

SortingLayerName& SortingLayerName::operator=(std::string name) {
    m_name = std::move(name);
    m_table = 0;
    return *this;
}

int SortingLayerName::value() const {
    if (m_table != SortingLayer::version()) {
        m_value = SortingLayer::GetLayerValueFromName(m_name);
        m_table = SortingLayer::version();
    }
    return m_value;
}

}  // namespace engine
