// The editor's map browser: the stored maps of the board's width, to load onto the board or delete.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

class PopupLoad : public engine::Behaviour {
public:
    static constexpr const char* kRowTemplate = "Template/Editor/Image-List";

    engine::Ref<engine::Button> m_btnDelete;
    engine::Ref<engine::Button> m_btnClose;
    engine::Ref<engine::Transform> m_scrollContents;

    void Start() override;

    void LoadingData(const std::string& searchName);
    void LoadMapList(const nlohmann::json& reply);
    void DeleteData();
    // Decodes a row's map and lays it out on the board. A map that cannot be decoded or read
    // leaves the board as it was, with an error in the log.
    static void LoadRow(const std::string& mapData);

private:
    void ClearRows();
};
