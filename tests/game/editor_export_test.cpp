// The editor screen against a map server: the Normal, Time and Dark export's numbering across
// widths, the Christmas export, a stored row that is not a map (skipped), what an offline editor
// and odd names write (nothing), the loading panel, and the map browser's list, load and delete.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "Quillvane/QVAutoLoader.h"
#include "Quillvane/QVMisc.h"
#include "_Scripts/Static.h"
#include "_Scripts/Tile.h"
#include "_Scripts/TileManager.h"
#include "_Scripts/_ForEditor/CanvasMain.h"
#include "_Scripts/_ForEditor/LoadList.h"
#include "_Scripts/_ForEditor/MapFormat.h"
#include "_Scripts/_ForEditor/MapServer.h"
#include "_Scripts/_ForEditor/MapServerProtocol.h"
#include "_Scripts/_ForEditor/MazeGenerator.h"
#include "_Scripts/_Popup/PopupLoad.h"
#include "engine/core/Application.h"
#include "engine/storage/Files.h"
#include "engine/text/Format.h"
#include "game/net_test_support.h"
#include "scenes/EditorScene.h"

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using nlohmann::json;
using P = MapServerProtocol;

// A stand-in map server that answers every endpoint with a reply set by the test, after an
// optional delay, and keeps each request's decoded "map_info".
class CannedServer {
public:
    CannedServer() {
        m_server.Post(R"(/(\w+))", [this](const httplib::Request& req, httplib::Response& res) {
            const std::string endpoint = req.matches[1];
            std::string info;
            if (req.has_param("map_info")) info = QVMisc::DecodeBase64(req.get_param_value("map_info"));
            else if (req.has_file("map_info")) info = QVMisc::DecodeBase64(req.get_file_value("map_info").content);
            std::string reply = R"({"result_packet":{"status":0}})";
            int delay = 0;
            {
                std::lock_guard lock(m_mutex);
                m_seen.emplace_back(endpoint, info);
                if (auto it = m_replies.find(endpoint); it != m_replies.end()) reply = it->second;
                delay = m_delayMs;
            }
            if (delay) std::this_thread::sleep_for(std::chrono::milliseconds(delay));
            res.set_content(reply, "application/json");
        });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~CannedServer() {
        m_server.stop();
        m_thread.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/"; }
    void Reply(const std::string& endpoint, const json& body) {
        std::lock_guard lock(m_mutex);
        m_replies[endpoint] = body.dump();
    }
    void Delay(int ms) {
        std::lock_guard lock(m_mutex);
        m_delayMs = ms;
    }
    std::vector<std::pair<std::string, std::string>> Seen() {
        std::lock_guard lock(m_mutex);
        return m_seen;
    }

private:
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
    std::mutex m_mutex;
    std::map<std::string, std::string> m_replies;
    std::vector<std::pair<std::string, std::string>> m_seen;
    int m_delayMs = 0;
};

// A whole map of `width` columns and round(1.2 x width) rows (start top left, goal bottom right)
// that says which stored map it is: `tag` in binary in the walls of its first row.
std::string MapText(int width, int tag) {
    const int rows = (width * 12 + 5) / 10;
    json data = json::array();
    for (int r = 0; r < rows; ++r) {
        json row = json::array();
        for (int c = 0; c < width; ++c) {
            const int type = (r == 0 && c == 0) ? 1 : (r == rows - 1 && c == width - 1) ? 2 : 0;
            json cell = {type, 0, 0, 0, 0};
            if (r == 0)
                for (int wall = 0, bit = 4 * c; wall < 4; ++wall, ++bit) cell[1 + wall] = bit < 31 ? (tag >> bit) & 1 : 0;
            row.push_back(cell);
        }
        data.push_back(row);
    }
    const json map = {{"bSize", width}, {"mapData", data}};
    EXPECT_EQ(MapFormat::Problem(nlohmann::ordered_json::parse(map.dump()), width), "") << "the fixture is no map";
    return map.dump();
}

json Entry(int id, const std::string& name, const std::string& text) {
    return {{"id", std::to_string(id)}, {"map_name", name}, {"map_data", P::EncodeMapData(text)}};
}

json ListReply(const json& entries) { return {{"result_packet", {{"status", 0}}}, {"map_list", entries}}; }

class EditorScreen : public testing_support::WorldTest {
protected:
    EditorSceneObjects scene;
    CanvasMain* main = nullptr;
    TileManager* board = nullptr;
    fs::path assets;

    // Builds the editor against `url`, exporting below a fresh folder, and runs its first frame.
    void Open(const std::string& url) {
        engine::DestroyImmediate(engine::GameObject::Create("First"));
        Static::ResetToInitialValues();
        engine::Random::InitState(3);
        assets = world->dataFolder() / "assets";
        scene = EditorScene::Build();
        main = scene.canvas.get();
        board = scene.board.get();
        board->m_maxBoardSize = 32;  // room for the 31-column map below, and a small pool
        main->m_serverUrl = url;
        main->m_dataPath = assets.string();
        world->Frames(1);
        Settle();
    }
    void TearDown() override {
        EXPECT_TRUE(net_test::Settle(*world));
        engine::Application::SetInternetReachable(true);
        WorldTest::TearDown();
    }
    void Settle() { ASSERT_TRUE(net_test::PumpUntil(*world, [&] { return main->RequestsInFlight() == 0; })); }
    bool Loading() const { return main->m_panelLoading->activeSelf(); }
    fs::path Maps() const { return assets / "Resources" / "Maps"; }
    std::set<std::string> Files() const {
        std::set<std::string> out;
        if (fs::exists(Maps()))
            for (const auto& e : fs::directory_iterator(Maps())) out.insert(e.path().filename().string());
        return out;
    }
    std::string File(const std::string& name) const { return engine::files::ReadAll(Maps() / name).value_or("<none>"); }
};

class CannedEditor : public EditorScreen {
protected:
    CannedServer server;
    void SetUp() override { WorldTest::SetUp(); }
};

TEST_F(CannedEditor, TheExportNumbersEachModeOnAcrossTheWidthsByTheQuotas) {
    json entries = json::array();
    int id = 0;
    std::map<int, std::string> text;  // by id
    auto add = [&](int width, const std::string& name) {
        ++id;
        text[id] = MapText(width, id);
        entries.push_back(Entry(id, name, text[id]));
    };
    for (int i = 0; i < 12; ++i) add(5, "5");   // ids 1-12
    for (int i = 0; i < 4; ++i) add(6, "6");    // 13-16
    for (int i = 0; i < 10; ++i) add(8, "8");   // 17-26
    add(31, "31");                              // 27: no quota
    add(5, "1");                                // 28-30: not board sizes
    add(5, "0");
    add(5, "five");
    add(33, "33");                              // 31: wider than the editor's board
    Open(server.Url());
    server.Reply("load_maze_all_map", ListReply(entries));
    main->SaveFile();
    Settle();

    std::map<std::string, int> expect;  // file -> id
    for (int k = 0; k < 3; ++k) expect["N_0000" + std::to_string(k) + ".txt"] = 1 + k;
    for (int k = 0; k < 3; ++k) expect["T_0000" + std::to_string(k) + ".txt"] = 4 + k;
    for (int k = 0; k < 4; ++k) expect["D_0000" + std::to_string(k) + ".txt"] = 7 + k;
    for (int k = 0; k < 3; ++k) expect["N_0000" + std::to_string(3 + k) + ".txt"] = 13 + k;
    expect["T_00003.txt"] = 16;
    for (int k = 0; k < 7; ++k) expect[engine::Format("N_{0:00000}.txt", 6 + k)] = 17 + k;
    for (int k = 0; k < 3; ++k) expect[engine::Format("T_{0:00000}.txt", 4 + k)] = 24 + k;
    std::set<std::string> names;
    for (const auto& [name, mapId] : expect) {
        names.insert(name);
        EXPECT_EQ(File(name), text[mapId]) << name;
    }
    EXPECT_EQ(Files(), names);  // the Maps folder was made, and holds nothing else
    EXPECT_TRUE(world->log().Contains(LogLevel::Error, "33 columns wide"));
    EXPECT_FALSE(Loading());
}

TEST_F(CannedEditor, EveryStartWritesTheChristmasMapsFromId2663ByWidth) {
    const json entries = json::array({Entry(2661, "5", MapText(5, 2661)), Entry(2662, "5", MapText(5, 2662)),
                                      Entry(2663, "6", MapText(6, 2663)), Entry(2664, "5", MapText(5, 2664)),
                                      Entry(2665, "31", MapText(31, 2665)), Entry(3000, "1", MapText(5, 3000))});
    server.Reply("load_maze_all_map", ListReply(entries));
    Open(server.Url());  // the first frame asks for the count and writes the Christmas files
    EXPECT_EQ(Files(), (std::set<std::string>{"X_00000.txt", "X_00001.txt", "X_00002.txt"}));
    EXPECT_EQ(File("X_00000.txt"), MapText(5, 2664));
    EXPECT_EQ(File("X_00001.txt"), MapText(6, 2663));
    EXPECT_EQ(File("X_00002.txt"), MapText(31, 2665));
    // The Normal, Time and Dark export takes every width's first maps whatever their ids, and
    // leaves the 31-column map out.
    main->SaveFile();
    Settle();
    EXPECT_EQ(Files(), (std::set<std::string>{"N_00000.txt", "N_00001.txt", "N_00002.txt", "N_00003.txt", "X_00000.txt",
                                              "X_00001.txt", "X_00002.txt"}));
    EXPECT_EQ(File("N_00002.txt"), MapText(5, 2664));
    EXPECT_EQ(File("N_00003.txt"), MapText(6, 2663));
}

// A stored row that is not a map (kept from before the server checked what it stores) costs
// only its own file: every other map is written, numbered on without a gap.
TEST_F(CannedEditor, ARowThatIsNotAMapIsSkippedAndLoggedAndTheOthersAreWritten) {
    Open(server.Url());
    struct Junk {
        const char* what;
        std::string mapData;
        const char* logged;
    };
    const std::vector<Junk> junk = {
        {"not Base64", "%%not base64%%", "cannot be decoded"},
        {"not JSON", P::EncodeMapData("hello"), "is not a map (not a JSON object)"},
        {"any JSON object", P::EncodeMapData(R"({"note":"not a maze"})"), "is not a map"},
        {"another width", P::EncodeMapData(MapText(6, 2)), "is not a map (\"bSize\" is not its width 5)"},
        {"no goal", P::EncodeMapData(R"({"bSize":5,"mapData":[[[1,0,0,0,0],[0,0,0,0,0],[0,0,0,0,0],[0,0,0,0,0],[0,0,0,0,0]]]})"),
         "is not a map (not one start and one goal)"},
    };
    for (const Junk& j : junk) {
        SCOPED_TRACE(j.what);
        fs::remove_all(Maps());
        server.Reply("load_maze_all_map",
                     ListReply(json::array({Entry(1, "5", MapText(5, 1)),
                                            json{{"id", "2"}, {"map_name", "5"}, {"map_data", j.mapData}},
                                            Entry(3, "5", MapText(5, 3))})));
        world->log().Clear();
        main->SaveFile();
        EXPECT_TRUE(Loading());
        Settle();
        EXPECT_EQ(Files(), (std::set<std::string>{"N_00000.txt", "N_00001.txt"}));
        EXPECT_EQ(File("N_00000.txt"), MapText(5, 1));
        EXPECT_EQ(File("N_00001.txt"), MapText(5, 3));
        EXPECT_FALSE(Loading());
        EXPECT_EQ(world->log().Count(LogLevel::Error), 1u);
        EXPECT_TRUE(world->log().Contains(LogLevel::Error, std::string("map 2 ") + j.logged));
    }
}

TEST_F(CannedEditor, OfflineTheCountStaysTheExportsWriteNothingAndThePanelComesDown) {
    server.Reply("load_maze_map_count", {{"result_packet", {{"status", 0}}}, {"map_count", "7"}});
    server.Reply("load_maze_all_map", ListReply(json::array({Entry(1, "5", MapText(5, 1))})));
    Open(server.Url());
    EXPECT_EQ(main->m_textMapCount->text, "007");
    engine::Application::SetInternetReachable(false);
    server.Reply("load_maze_map_count", {{"result_packet", {{"status", 0}}}, {"map_count", "9"}});
    main->LoadMapCount();
    main->SaveFile();
    main->SaveFileXMas();
    EXPECT_FALSE(Loading());  // the offline answers came before the calls returned
    EXPECT_EQ(main->RequestsInFlight(), 0);
    EXPECT_EQ(main->m_textMapCount->text, "007");
    EXPECT_TRUE(Files().empty());

    // Online again, a failed status changes nothing either.
    engine::Application::SetInternetReachable(true);
    server.Reply("load_maze_map_count", {{"result_packet", {{"status", 1}}}, {"map_count", "9"}});
    server.Delay(200);
    main->LoadMapCount();
    EXPECT_TRUE(Loading());  // up while the request is out
    Settle();
    EXPECT_FALSE(Loading());
    EXPECT_EQ(main->m_textMapCount->text, "007");
}

TEST_F(CannedEditor, LevelFilesAreNamedOnlyByModeLetterAndNumber) {
    Open(server.Url());
    EXPECT_TRUE(main->WriteMapDataToFile(3, "N", "{}"));
    EXPECT_TRUE(main->WriteMapDataToFile(3, "N", "{\"new\":1}"));  // replaced
    for (auto [index, prefix] : {std::pair{1, "../N"}, {1, "NN"}, {1, ""}, {1, "n"}, {-1, "N"}, {100000, "X"}})
        EXPECT_FALSE(main->WriteMapDataToFile(index, prefix, "{}")) << prefix << " " << index;
    EXPECT_EQ(Files(), (std::set<std::string>{"N_00003.txt"}));
    EXPECT_EQ(File("N_00003.txt"), "{\"new\":1}");
    EXPECT_FALSE(fs::exists(assets / "Resources" / "N_00001.txt"));
}

TEST_F(CannedEditor, TheBrowserListsLoadsAndDeletesRowsAndRefusesMapsItCannotShow) {
    std::string wide = "{\"bSize\":40,\"mapData\":[[[1,1,1,1,1]]]}";
    const std::string small = "{\"bSize\":5,\"mapData\":[[[1,1,0,1,1],[2,0,1,1,1]]]}";
    server.Reply("load_maze_map",
                 ListReply(json::array({Entry(7, "5", small), Entry(9, "5", wide),
                                        json{{"id", "11"}, {"map_name", "5"}, {"map_data", "@@"}}})));
    Open(server.Url());
    scene.loadPopup->gameObject()->SetActive(true);
    world->Frames(1);  // the popup's first frame asks for the maps of the board's width
    Settle();
    engine::Transform* rows = scene.loadPopup->child->GetComponent<PopupLoad>()->m_scrollContents.get();
    ASSERT_EQ(rows->childCount(), 3u);
    auto row = [&](size_t i) { return rows->GetChild(i)->gameObject()->GetComponent<LoadList>(); };
    EXPECT_EQ(row(0)->m_textMapName->text, "5_7");
    EXPECT_EQ(row(1)->m_id, "9");
    const auto seen = server.Seen();
    EXPECT_EQ(seen.back(), (std::pair<std::string, std::string>{"load_maze_map", "{\"map_name\":\"5\"}"}));

    row(0)->m_btnLoad->Press();
    EXPECT_EQ(board->SaveMap().dump(), small);
    // Too wide for the editor, and not decodable: refused, the board kept.
    for (size_t i : {1u, 2u}) {
        world->log().Clear();
        row(i)->m_btnLoad->Press();
        EXPECT_EQ(world->log().Count(LogLevel::Error), 1u);
        EXPECT_EQ(board->SaveMap().dump(), small);
    }

    // Delete: nothing selected still asks, with no ids; a selected row goes at once.
    PopupLoad* popup = scene.loadPopup->child->GetComponent<PopupLoad>();
    popup->DeleteData();
    Settle();
    EXPECT_EQ(server.Seen().back().second, "{\"map_ids\":\"\"}");
    EXPECT_EQ(rows->childCount(), 3u);
    row(1)->m_toggle->SetIsOn(true);
    row(2)->m_toggle->SetIsOn(true);
    popup->m_btnDelete->Press();
    EXPECT_EQ(rows->childCount(), 1u);
    EXPECT_TRUE(Loading());
    Settle();
    EXPECT_EQ(server.Seen().back().second, "{\"map_ids\":\"9,11\"}");
    EXPECT_FALSE(Loading());
    popup->m_btnClose->Press();
    EXPECT_FALSE(scene.loadPopup->gameObject()->activeSelf());
}

// The whole road on the local map server: carve, save twice, browse, load one back, delete one.
class ServedEditor : public EditorScreen {
protected:
    MapServer server;
    void SetUp() override {
        WorldTest::SetUp();
        const int port = server.Start(0, world->dataFolder() / "maps.db");
        Open("http://127.0.0.1:" + std::to_string(port) + "/");
    }
    void TearDown() override {
        EditorScreen::TearDown();
        server.Stop();
    }
};

TEST_F(ServedEditor, SavedMapsComeBackThroughTheBrowser) {
    EXPECT_EQ(main->m_textMapCount->text, "000");
    std::vector<std::string> saved;
    for (int i = 0; i < 2; ++i) {
        board->ResetTiles();
        scene.generator->MakeMaze();
        saved.push_back(board->SaveMap().dump());
        main->SaveMap();
        Settle();
        EXPECT_EQ(main->m_textMapCount->text, engine::Format("{0:000}", i + 1));
    }
    EXPECT_TRUE(world->log().Contains(LogLevel::Info, saved[1]));  // the editor logs what it saves

    scene.loadPopup->gameObject()->SetActive(true);
    world->Frames(1);
    Settle();
    PopupLoad* popup = scene.loadPopup->child->GetComponent<PopupLoad>();
    engine::Transform* rows = popup->m_scrollContents.get();
    ASSERT_EQ(rows->childCount(), 2u);
    auto row = [&](size_t i) { return rows->GetChild(i)->gameObject()->GetComponent<LoadList>(); };
    EXPECT_EQ(row(0)->m_textMapName->text, "5_1");
    EXPECT_EQ(row(1)->m_textMapName->text, "5_2");
    row(0)->m_btnLoad->Press();
    EXPECT_EQ(board->SaveMap().dump(), saved[0]);

    row(0)->m_toggle->SetIsOn(true);
    popup->DeleteData();
    Settle();
    main->LoadMapCount();
    Settle();
    EXPECT_EQ(main->m_textMapCount->text, "001");
}

// A store holding the editor's own maps and one row of junk written into it behind the
// server's back: the export writes every map and skips the junk row, naming it in the log.
TEST_F(ServedEditor, TheExportSkipsAStoredRowThatIsNotAMap) {
    std::vector<std::string> saved;
    auto carveAndSave = [&] {
        board->ResetTiles();
        scene.generator->MakeMaze();
        saved.push_back(board->SaveMap().dump());
        main->SaveMap();
        Settle();
    };
    carveAndSave();
    carveAndSave();
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((world->dataFolder() / "maps.db").string().c_str(), &db), SQLITE_OK);
        sqlite3_busy_timeout(db, 2000);
        const std::string junk = P::EncodeMapData(R"({"note":"not a maze"})");
        const std::string sql = "INSERT INTO maze_map (map_name, map_data) VALUES (5, '" + junk + "')";
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    carveAndSave();
    EXPECT_EQ(main->m_textMapCount->text, "004");  // the junk row counts as a stored map

    world->log().Clear();
    main->SaveFile();
    Settle();
    EXPECT_EQ(Files(), (std::set<std::string>{"N_00000.txt", "N_00001.txt", "N_00002.txt"}));
    for (size_t i = 0; i < saved.size(); ++i) EXPECT_EQ(File(engine::Format("N_{0:00000}.txt", i)), saved[i]) << i;
    EXPECT_EQ(world->log().Count(LogLevel::Error), 1u);
    EXPECT_TRUE(world->log().Contains(LogLevel::Error, "map 3 is not a map"));
}

}  // namespace
