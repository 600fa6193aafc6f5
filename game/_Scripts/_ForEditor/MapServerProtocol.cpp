// The map-server requests, built as exact compact texts, and the reply check.
#include "_Scripts/_ForEditor/MapServerProtocol.h"

#include <nlohmann/json.hpp>

#include <filesystem>

#include "Quillvane/QVMisc.h"
#include "Quillvane/QVWWW.h"
#include "_Scripts/_Utils/Zipper.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/storage/Files.h"

namespace {

// Only adds the quotes and escapes nothing, so the caller must pass text free of quotes,
// backslashes and control characters, or the request stops being valid JSON.
std::string Quoted(std::string_view text) {
    std::string s;
    s.reserve(text.size() + 2);
    s += '"';
    s += text;
    s += '"';
    return s;
}

}  // namespace

std::string MapServerProtocol::BaseUrl() {
    const auto path = std::filesystem::path(engine::Application::dataPath()) / "settings" / "editor.json";
    std::string url = kDefaultBaseUrl;
    // A missing file keeps the default silently; a file that is there but unusable keeps it too,
    // with a warning.
    if (const auto text = engine::files::ReadAll(path)) {
        // With exceptions off, malformed text yields a discarded value, which fails is_object()
        // below instead of throwing.
        const auto j = nlohmann::json::parse(*text, nullptr, false);
        if (j.is_object() && j.contains("mapServerUrl") && j["mapServerUrl"].is_string() &&
            !j["mapServerUrl"].get<std::string>().empty())
            url = j["mapServerUrl"].get<std::string>();
        else
            engine::Log::Warning("MapServerProtocol: settings/editor.json has no usable \"mapServerUrl\"");
    }
    // back() needs a non-empty string: the default is one, and an empty setting was rejected
    // above.
    if (url.back() != '/') url += '/';
    return url;
}

std::string MapServerProtocol::Endpoint(std::string_view baseUrl, std::string_view endpoint) {
    std::string url(baseUrl);
    url += endpoint;
    return url;
}

std::string MapServerProtocol::MapCountRequest(int32_t boardSize) {
    // The size goes out as a bare number here, while a save sends the same size as a string: 12
    // against "12".
    return "{\"map_name\":" + std::to_string(boardSize) + "}";
}

std::string MapServerProtocol::SaveMapRequest(int32_t boardSize, std::string_view mapJson) {
    return "{\"map_name\":" + Quoted(std::to_string(boardSize)) + ",\"map_data\":" + Quoted(EncodeMapData(mapJson)) +
           "}";
}

std::string MapServerProtocol::LoadMapRequest(std::string_view searchName) {
    return "{\"map_name\":" + Quoted(searchName) + "}";
}

std::string MapServerProtocol::LoadAllMapRequest() { return LoadMapRequest(""); }

// Ids are joined in the order given, without a trailing comma; an empty list gives {"map_ids":""}.
std::string MapServerProtocol::DeleteMapRequest(const std::vector<std::string>& ids) {
    std::string joined;
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i) joined += ',';
        joined += ids[i];
    }
    return "{\"map_ids\":" + Quoted(joined) + "}";
}

nlohmann::ordered_json MapServerProtocol::Form(std::string_view requestJson) {
    nlohmann::ordered_json form = nlohmann::ordered_json::object();
    // A save's map data is thus Base64 encoded twice: once inside the request text, then again
    // with the whole request.
    form["map_info"] = QVMisc::EncodeBase64(requestJson);
    return form;
}

std::string MapServerProtocol::EncodeMapData(std::string_view mapJson) {
    // Zipping comes first and Base64 last; DecodeMapData must undo them in the reverse order.
    return QVMisc::EncodeBase64(Zipper::ZipString(mapJson));
}

std::string MapServerProtocol::DecodeMapData(std::string_view mapData) {
    return Zipper::UnzipString(QVMisc::DecodeBase64(mapData));
}

std::optional<nlohmann::json> MapServerProtocol::CheckReply(const std::optional<std::string>& body) {
    if (!body) return std::nullopt;
    nlohmann::json reply = nlohmann::json::parse(*body, nullptr, false);
    if (!reply.is_object()) return std::nullopt;
    const auto packet = reply.find("result_packet");
    if (packet == reply.end() || !packet->is_object()) return std::nullopt;
    const auto status = packet->find("status");
    // Comparing as double accepts both 0 and 0.0, while the string "0", true and null fail
    // is_number().
    if (status == packet->end() || !status->is_number() || status->get<double>() != 0.0) return std::nullopt;
    // The whole reply is returned, not just the packet, because MapList looks for "map_list" at
    // the top level.
    return reply;
}

std::optional<std::string> MapServerProtocol::Text(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) return std::nullopt;
    const auto it = object.find(key);
    if (it == object.end()) return std::nullopt;
    if (it->is_string()) return it->get<std::string>();
    // An id sent as 7 or as "7" therefore reads the same; booleans, nulls and nested values give
    // nullopt.
    if (it->is_number()) return it->dump();
    return std::nullopt;
}

std::optional<std::vector<MapServerProtocol::MapEntry>> MapServerProtocol::MapList(const nlohmann::json& reply) {
    if (!reply.is_object()) return std::nullopt;
    const auto list = reply.find("map_list");
    if (list == reply.end() || !list->is_array()) return std::nullopt;
    std::vector<MapEntry> entries;
    entries.reserve(list->size());
    for (const auto& item : *list) {
        MapEntry e;
        // A missing or unreadable member becomes an empty string and the entry is kept, so the
        // result has as many entries as the server's list.
        e.id = Text(item, "id").value_or("");
        e.map_name = Text(item, "map_name").value_or("");
        e.map_data = Text(item, "map_data").value_or("");
        entries.push_back(std::move(e));
    }
    return entries;
}

void MapServerProtocol::Send(std::string_view baseUrl, std::string_view endpoint, std::string_view requestJson,
                             std::function<void(std::optional<nlohmann::json>)> done) {
    // The URL and form are built as owned values and the callback captures only `done`, so it
    // never touches the caller's string views.
    QVWWW::Instance()->POST(Endpoint(baseUrl, endpoint), Form(requestJson),
                            [done = std::move(done)](std::optional<std::string> body) {
                                // An empty `done` is allowed: the request is still posted and its
                                // reply ignored.
                                if (done) done(CheckReply(body));
                            });
}
