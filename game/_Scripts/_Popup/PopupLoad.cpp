// The editor's map browser.
#include "_Scripts/_Popup/PopupLoad.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <vector>

#include "_Scripts/TileManager.h"
#include "_Scripts/_ForEditor/CanvasMain.h"
#include "_Scripts/_ForEditor/LoadList.h"
#include "_Scripts/_ForEditor/MapServerProtocol.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/text/Format.h"

using namespace engine;
using nlohmann::json;

namespace {

// Requests go out through the editor screen, which holds the server's address and the loading
// panel; without it they go straight to the configured server.
void Send(const char* endpoint, const std::string& request, std::function<void(std::optional<json>)> done) {
    if (CanvasMain* main = CanvasMain::Instance()) main->Send(endpoint, request, std::move(done));
    else MapServerProtocol::Send(MapServerProtocol::BaseUrl(), endpoint, request, std::move(done));
}

}  // namespace

void PopupLoad::Start() {
    // Zero offset and zero size delta make the popup fill exactly the area its anchors span.
    if (RectTransform* rt = gameObject()->rectTransform()) {
        rt->SetAnchoredPosition({0, 0});
        rt->SetSizeDelta({0, 0});
    }
    TileManager* board = TileManager::Instance();
    // The list is searched by board size as text: a board of size 7 asks for "7", and without a
    // board the search is for "5".
    LoadingData(Format("{0}", board ? board->m_boardSize : 5));
    Ref<PopupLoad> self(this);
    if (Button* del = m_btnDelete.get())
        del->onClick.AddListener([self] {
            if (PopupLoad* p = self.get()) p->DeleteData();
        });
    if (Button* close = m_btnClose.get())
        close->onClick.AddListener([self] {
            PopupLoad* p = self.get();
            Transform* parent = p ? p->transform()->parent() : nullptr;
            if (parent) parent->gameObject()->SetActive(false);
        });
}

void PopupLoad::ClearRows() {
    Transform* contents = m_scrollContents.get();
    if (!contents) return;
    // DestroyImmediate takes a child out at once and shifts those after it, so the walk runs from
    // the end: three rows go as 2, 1, 0. The test before the decrement keeps the unsigned index
    // from wrapping.
    for (size_t i = contents->childCount(); i-- > 0;) DestroyImmediate(contents->GetChild(i)->gameObject());
}

// The old rows go before the request is sent, so the list is empty until a reply comes and stays
// empty if none does.
void PopupLoad::LoadingData(const std::string& searchName) {
    ClearRows();
    Ref<PopupLoad> self(this);
    Send(MapServerProtocol::kLoadMap, MapServerProtocol::LoadMapRequest(searchName), [self](std::optional<json> reply) {
        // A reply that arrives after the popup is gone is dropped, as is a request that yielded no
        // value.
        if (PopupLoad* p = self.get(); p && reply) p->LoadMapList(*reply);
    });
}

void PopupLoad::LoadMapList(const json& reply) {
    const auto list = MapServerProtocol::MapList(reply);
    Prefab* row = Resources::Load<Prefab>(kRowTemplate);
    Transform* contents = m_scrollContents.get();
    // An unreadable reply, a missing row template or a missing container leaves the list empty.
    if (!list || !row || !contents) return;
    for (const MapServerProtocol::MapEntry& e : *list) {
        GameObject* go = Instantiate(*row, contents);
        // Scale and placement are set explicitly, so the row does not depend on the template's own
        // values.
        go->transform()->SetLocalScale({1, 1, 1});
        if (RectTransform* rt = go->rectTransform()) {
            rt->SetAnchoredPosition({0, 0});
            rt->SetSizeDelta({0, 100});
        }
        LoadList* item = go->GetComponent<LoadList>();
        if (!item) continue;
        // A map named "cave" with id "12" is listed as "cave_12".
        if (Text* name = item->m_textMapName.get()) name->SetText(Format("{0}_{1}", e.map_name, e.id));
        // DeleteData later reads this id from the row to tell the server which map to delete.
        item->m_id = e.id;
        item->m_mapData = e.map_data;
        if (Button* load = item->m_btnLoad.get()) {
            // The handler owns a copy of the map text, because `e` and the list end with this
            // method, long before a tap.
            const std::string data = e.map_data;
            load->onClick.AddListener([data] { LoadRow(data); });
        }
    }
}

// Decoding, parsing and the object check all come before the board is touched, so a bad map leaves
// the current one in place.
void PopupLoad::LoadRow(const std::string& mapData) {
    std::string text;
    try {
        text = MapServerProtocol::DecodeMapData(mapData);
    } catch (const std::exception& e) {
        Log::Error(std::string("PopupLoad: the map cannot be decoded (") + e.what() + "); the board is unchanged");
        return;
    }
    // With exceptions turned off, a parse error gives a discarded value, and text holding a NUL
    // character skips the parser and gives null. Neither is an object, so the one test below
    // catches both.
    const json map = text.find('\0') == std::string::npos ? json::parse(text, nullptr, false) : json();
    if (!map.is_object()) {
        Log::Error("PopupLoad: the stored text is not a map; the board is unchanged");
        return;
    }
    if (TileManager* board = TileManager::Instance()) board->LoadMap(map);
}

// Ticked rows are first collected and only then destroyed, since removing one during the walk
// would shift the indices. The ids are copied out because the rows that hold them are gone before
// the request is built.
void PopupLoad::DeleteData() {
    std::vector<std::string> ids;
    std::vector<GameObject*> rows;
    if (Transform* contents = m_scrollContents.get()) {
        for (size_t i = 0; i < contents->childCount(); ++i) {
            GameObject* go = contents->GetChild(i)->gameObject();
            const LoadList* item = go->GetComponent<LoadList>();
            const Toggle* toggle = item ? item->m_toggle.get() : nullptr;
            if (!toggle || !toggle->isOn()) continue;
            ids.push_back(item->m_id);
            rows.push_back(go);
        }
    }
    // Gone from the list at once, whatever the server answers.
    for (size_t i = rows.size(); i-- > 0;) DestroyImmediate(rows[i]);
    std::string joined;
    // The comma goes before each id except the first, so "3" and "8" are logged as "3,8".
    for (size_t i = 0; i < ids.size(); ++i) joined += (i ? "," : "") + ids[i];
    Log::Info(joined);
    Send(MapServerProtocol::kDeleteMapByIds, MapServerProtocol::DeleteMapRequest(ids), [](std::optional<json>) {});
}
