// The editor's five map-server requests and the reading of their replies.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

class MapServerProtocol {
public:
    MapServerProtocol() = delete;

    static constexpr const char* kLoadMapCount = "load_maze_map_count";
    static constexpr const char* kSaveMap = "save_maze_map";
    static constexpr const char* kLoadMap = "load_maze_map";
    static constexpr const char* kLoadAllMap = "load_maze_all_map";
    static constexpr const char* kDeleteMapByIds = "delete_maze_map_by_ids";
    static constexpr const char* kDefaultBaseUrl = "http://127.0.0.1:8417/";

    // The base URL from settings/editor.json ("mapServerUrl"), else the local default. A base
    // without its closing '/' gets one, so endpoints never run into the folder name.
    static std::string BaseUrl();
    static std::string Endpoint(std::string_view baseUrl, std::string_view endpoint);

    // Request objects as compact JSON texts, members in the server's order, values unescaped
    // (they are digits, Base64 and commas).
    static std::string MapCountRequest(int32_t boardSize);                   // {"map_name":12}
    static std::string SaveMapRequest(int32_t boardSize, std::string_view mapJson);
    static std::string LoadMapRequest(std::string_view searchName);          // {"map_name":"12"}
    static std::string LoadAllMapRequest();                                   // {"map_name":""}
    static std::string DeleteMapRequest(const std::vector<std::string>& ids);  // {"map_ids":"3,7"}

    // The one form field every request carries: "map_info" = Base64 of the request's UTF-8 text.
    static nlohmann::ordered_json Form(std::string_view requestJson);

    // "map_data" of a save or a list entry: Base64 of the map's transport text, and back
    // (throws QVFormatError or ZipperError on a damaged one).
    static std::string EncodeMapData(std::string_view mapJson);
    static std::string DecodeMapData(std::string_view mapData);

    // The parsed reply when it is a JSON object whose "result_packet" is present, not null and
    // holds the number 0 as "status"; nullopt for no reply or any failure.
    static std::optional<nlohmann::json> CheckReply(const std::optional<std::string>& body);

    // A member read as the editor reads it: a string's characters, or a number's digits.
    static std::optional<std::string> Text(const nlohmann::json& object, const char* key);

    struct MapEntry {
        std::string id;
        std::string map_name;
        std::string map_data;
    };
    // "map_list" of a checked reply, in the server's order; nullopt when it is missing or not an array.
    static std::optional<std::vector<MapEntry>> MapList(const nlohmann::json& reply);

    // Sends `requestJson` to `endpoint` under `baseUrl` through QVWWW; `done` gets the checked
    // reply (nullopt on any failure), on the main thread.
    static void Send(std::string_view baseUrl, std::string_view endpoint, std::string_view requestJson,
                     std::function<void(std::optional<nlohmann::json>)> done);
};
