// The map server's five endpoints over a real loopback connection, spoken to through QVWWW.
#include <gtest/gtest.h>

#include <algorithm>

#include "Quillvane/QVMisc.h"
#include "Quillvane/QVWWW.h"
#include "_Scripts/_ForEditor/MapServer.h"
#include "_Scripts/_ForEditor/MapServerProtocol.h"
#include "_Scripts/_Utils/Zipper.h"
#include "engine/text/Base64.h"
#include "game/net_test_support.h"

namespace {

using json = nlohmann::ordered_json;
using P = MapServerProtocol;

// A board of `columns` × round(1.2 × columns) open cells with the start in one corner.
std::string MapText(int columns, int goalColumn = 0) {
    // Rounds 1.2 × columns in whole numbers: 5 gives 65 / 10 = 6 rows, and 6 gives 77 / 10 = 7.
    // The server refuses a map whose shape does not fit its width, so this has to stay in step
    // with it.
    const int rows = (columns * 12 + 5) / 10;
    std::string s = "{\"bSize\":" + std::to_string(columns) + ",\"mapData\":[";
    for (int r = 0; r < rows; ++r) {
        s += r ? ",[" : "[";
        for (int c = 0; c < columns; ++c) {
            // Type 1 marks the start and 2 the goal on the last row. Moving the goal column gives
            // different maps of the same width.
            const int type = (r == 0 && c == 0) ? 1 : (r == rows - 1 && c == goalColumn) ? 2 : 0;
            s += c ? ",[" : "[";
            // Each cell is five numbers: its type, then four wall flags. Only the last two are
            // ever set, on the last and the first row, so the first cell of a five-column map is
            // [1,0,0,0,1].
            s += std::to_string(type) + ",0,0," + std::to_string(r == rows - 1) + "," + std::to_string(r == 0) + "]";
        }
        s += "]";
    }
    return s + "]}";
}

class MapServerTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Restart();
    }
    void TearDown() override {
        server.Stop();
        WorldTest::TearDown();
    }
    // Stops the server and starts it again on the same database file, so stored maps carry over.
    // Port 0 lets the system choose a free port, which may differ each time, so the base URL is
    // built anew and loses any folder added to it.
    void Restart(int64_t nextId = 0) {
        server.Stop();
        const int port = server.Start(0, world->dataFolder() / "maps.db", nextId);
        base = "http://127.0.0.1:" + std::to_string(port) + "/";
    }

    // The raw reply text of one request.
    std::optional<std::string> Raw(const char* endpoint, const json& form) {
        const auto outcome = net_test::Post(*world, P::Endpoint(base, endpoint), form);
        // The callback has to come exactly once, whether the request succeeded or failed.
        EXPECT_EQ(outcome.calls, 1);
        return outcome.body;
    }
    std::optional<std::string> Raw(const char* endpoint, const std::string& request) {
        return Raw(endpoint, P::Form(request));
    }
    nlohmann::json Ok(const char* endpoint, const std::string& request) {
        const auto reply = P::CheckReply(Raw(endpoint, request));
        EXPECT_TRUE(reply) << endpoint << " " << request;
        // After a failed check the empty object lets the helpers go on to their fallbacks, so the
        // test reports a mismatch instead of crashing.
        return reply.value_or(nlohmann::json::object());
    }
    // The count travels as text. "?" can never equal a number, so a missing count fails the
    // comparison.
    std::string Count(int size) { return P::Text(Ok(P::kLoadMapCount, P::MapCountRequest(size)), "map_count").value_or("?"); }
    // Returns how many maps of this width are stored after the save, not the new map's id: the
    // first map of width 6 gives "1" although its id is 3.
    std::string Save(int size, const std::string& map) {
        return P::Text(Ok(P::kSaveMap, P::SaveMapRequest(size, map)), "map_count").value_or("?");
    }
    std::vector<P::MapEntry> List(const char* endpoint, const std::string& name) {
        return P::MapList(Ok(endpoint, P::LoadMapRequest(name))).value_or(std::vector<P::MapEntry>{});
    }
    // Keeps the order of the reply, so comparing the result also checks that the server lists by
    // id.
    std::vector<std::string> Ids(const std::vector<P::MapEntry>& list) {
        std::vector<std::string> ids;
        for (const auto& e : list) ids.push_back(e.id);
        return ids;
    }

    MapServer server;
    std::string base;
};

TEST_F(MapServerTest, SavesCountsListsAndDeletesInIdOrder) {
    const std::string a = MapText(5, 1), b = MapText(5, 3), c = MapText(6, 2);
    // The save goes multipart, the short requests URL-encoded: the server reads both.
    ASSERT_GT(P::Form(P::SaveMapRequest(5, a))["map_info"].get<std::string>().size(), QVWWW::kUrlEncodedMaxValue);

    EXPECT_EQ(Raw(P::kLoadMapCount, P::MapCountRequest(5)), "{\"result_packet\":{\"status\":0},\"map_count\":\"0\"}");
    EXPECT_EQ(Save(5, a), "1");
    EXPECT_EQ(Save(5, b), "2");
    EXPECT_EQ(Save(6, c), "1");
    EXPECT_EQ(Count(5), "2");
    EXPECT_EQ(Count(6), "1");
    EXPECT_EQ(Count(7), "0");

    const auto fives = List(P::kLoadMap, "5");
    ASSERT_EQ(fives.size(), 2u);
    EXPECT_EQ(Ids(fives), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(fives[0].map_name, "5");
    EXPECT_EQ(P::DecodeMapData(fives[0].map_data), a);
    EXPECT_EQ(P::DecodeMapData(fives[1].map_data), b);

    const auto all = List(P::kLoadAllMap, "");
    // One run of ids is shared by all widths, which is why the map of width 6 comes third here.
    EXPECT_EQ(Ids(all), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(all[2].map_name, "6");
    EXPECT_EQ(P::DecodeMapData(all[2].map_data), c);
    // The list goes out unescaped: the stored Base64 stands as it is between the quotes.
    const std::string raw = Raw(P::kLoadMap, P::LoadMapRequest("6")).value_or("");
    EXPECT_EQ(raw, "{\"result_packet\":{\"status\":0},\"map_list\":[{\"id\":\"3\",\"map_name\":\"6\",\"map_data\":\"" +
                       P::EncodeMapData(c) + "\"}]}");

    // Deleting nothing is fine; deleting the newest id does not free it for the next save.
    Ok(P::kDeleteMapByIds, P::DeleteMapRequest({}));
    EXPECT_EQ(Ids(List(P::kLoadAllMap, "")).size(), 3u);
    // 99 was never given out. An unknown id is passed over and does not stop the other deletions.
    Ok(P::kDeleteMapByIds, P::DeleteMapRequest({"1", "3", "99"}));
    EXPECT_EQ(Ids(List(P::kLoadAllMap, "")), (std::vector<std::string>{"2"}));
    // The count is 1 again because id 3 was deleted, while the new map gets id 4.
    EXPECT_EQ(Save(6, c), "1");
    EXPECT_EQ(Ids(List(P::kLoadAllMap, "")), (std::vector<std::string>{"2", "4"}));

    // A base URL with a folder reaches the same endpoints.
    base += "maze/";
    // Only id 2 is left at width 5, so the count is 1.
    EXPECT_EQ(Count(5), "1");
}

TEST_F(MapServerTest, IdsSurviveRestartsAndTheNextIdOnlyRises) {
    Save(5, MapText(5));
    // With the only map deleted, the stored maps no longer tell which ids were used. Getting 2
    // after the restart shows that the last id is remembered apart from them.
    Ok(P::kDeleteMapByIds, P::DeleteMapRequest({"1"}));
    Restart();
    Save(5, MapText(5));
    EXPECT_EQ(Ids(List(P::kLoadAllMap, "")), (std::vector<std::string>{"2"}));
    // A higher start value is taken as the next id, giving 3000. The later 10 lies below what has
    // been used and is ignored, so the next save gets 3001.
    Restart(3000);
    Save(5, MapText(5));
    Restart(10);
    Save(5, MapText(5));
    EXPECT_EQ(Ids(List(P::kLoadAllMap, "")), (std::vector<std::string>{"2", "3000", "3001"}));
}

TEST_F(MapServerTest, BadRequestsGetAFailedStatusAndStoreNothing) {
    const std::string map = MapText(5);
    // Wraps any text as the request field in Base64, so a case can send content that the client's
    // own request builders would not produce.
    auto info = [](const std::string& text) { return json{{"map_info", QVMisc::EncodeBase64(text)}}; };
    auto save = [&](const std::string& name, const std::string& data) {
        // Name and data are put in as raw JSON, so the caller decides on the quotes: 5 is sent as
        // a number and "5" as text.
        return info("{\"map_name\":" + name + ",\"map_data\":" + data + "}");
    };
    // Adds the quotes without escaping anything, which is enough because Base64 contains neither
    // quotes nor backslashes.
    auto quoted = [](const std::string& s) { return "\"" + s + "\""; };
    // This data is a proper map of width 5, so the cases that pair it with another name are
    // refused because of the name.
    const std::string good = quoted(P::EncodeMapData(map));
    // A transport text whose count runs past its JSON: the padding makes it no JSON object.
    std::string padded = *engine::Base64Decode(Zipper::ZipString("{}"));
    // The text is two bytes long, so a count of 5 claims three bytes more than the JSON has.
    padded[0] = 5;
    // The save cases go inward layer by layer: form field, Base64, JSON, name, map data, board.
    // The others rest on each endpoint's own type for map_name: the count wants a whole number and
    // the lists want text, so a value right for one is wrong for the other.
    const struct {
        const char* endpoint;
        json form;
    } cases[] = {
        {P::kSaveMap, json{{"other", "x"}}},
        {P::kSaveMap, json{{"map_info", "!!!not base64"}}},
        {P::kSaveMap, info("not json")},
        {P::kSaveMap, info("[\"5\"]")},
        {P::kSaveMap, save("5", good)},
        {P::kSaveMap, save("\"5x\"", good)},
        {P::kSaveMap, save("\"-5\"", good)},
        {P::kSaveMap, save("\"\"", good)},
        {P::kSaveMap, info("{\"map_name\":\"5\"}")},
        {P::kSaveMap, save("\"5\"", "12")},
        {P::kSaveMap, save("\"5\"", quoted("!!!"))},
        {P::kSaveMap, save("\"5\"", quoted(QVMisc::EncodeBase64("hello")))},
        {P::kSaveMap, save("\"5\"", quoted(P::EncodeMapData("[1,2]")))},
        // JSON objects that are no map of the width named.
        {P::kSaveMap, save("\"5\"", quoted(P::EncodeMapData("{\"a\":1}")))},
        {P::kSaveMap, save("\"6\"", good)},
        {P::kSaveMap, save("\"5\"", quoted(P::EncodeMapData(MapText(6))))},
        {P::kSaveMap, save("\"5\"", quoted(P::EncodeMapData(R"({"bSize":5,"mapData":[]})")))},
        {P::kSaveMap, save("\"1\"", quoted(P::EncodeMapData(R"({"bSize":1,"mapData":[[[1,0,0,0,0]]]})")))},
        {P::kSaveMap, save("\"2\"", quoted(P::EncodeMapData(R"({"bSize":2,"mapData":[[[1,0,0,0,0],[2,0,0,0]]]})")))},
        {P::kSaveMap, save("\"2\"", quoted(P::EncodeMapData(R"({"bSize":2,"mapData":[[[1,0,0,0,0],[2,0,0,0,2]]]})")))},
        {P::kSaveMap, save("\"2\"", quoted(P::EncodeMapData(R"({"bSize":2,"mapData":[[[1,0,0,0,0],[1,0,0,0,0]],[[2,0,0,0,0],[0,0,0,0,0]]]})")))},
        {P::kSaveMap, save("\"5\"", quoted(QVMisc::EncodeBase64(engine::Base64Encode(padded))))},
        {P::kSaveMap, save("\"5\"", quoted(good.substr(1, 8) + "\\n" + good.substr(9, good.size() - 10)))},
        {P::kLoadMapCount, info("{\"map_name\":\"5\"}")},
        {P::kLoadMapCount, info("{\"map_name\":5.5}")},
        {P::kLoadMapCount, info("{\"map_name\":-1}")},
        {P::kLoadMapCount, info("{}")},
        {P::kLoadMap, info("{\"map_name\":5}")},
        {P::kLoadMap, info("{\"map_name\":\"five\"}")},
        {P::kLoadAllMap, info("{\"map_name\":null}")},
        {P::kDeleteMapByIds, info("{\"map_ids\":1}")},
        {P::kDeleteMapByIds, info("{\"map_ids\":\"1;2\"}")},
        {P::kDeleteMapByIds, info("{\"map_ids\":\"1,,2\"}")},
        {P::kDeleteMapByIds, info("{\"map_ids\":\"1,\"}")},
        {P::kDeleteMapByIds, info("{\"map_ids\":\" 1\"}")},
    };
    Save(5, map);  // id 1, which the bad deletes must leave alone
    for (const auto& c : cases) {
        const auto raw = Raw(c.endpoint, c.form);
        // A refusal still has to arrive as a readable reply with a status, not as a failed
        // connection.
        ASSERT_TRUE(raw) << c.endpoint << " " << c.form.dump();
        const auto reply = nlohmann::json::parse(*raw);
        EXPECT_NE(reply["result_packet"]["status"], 0) << c.endpoint << " " << c.form.dump();
        // The client's own check must turn the reply down too, since callers rely on it rather
        // than on the status number.
        EXPECT_FALSE(P::CheckReply(raw));
    }
    // A body past the cap is turned away before it is read.
    EXPECT_FALSE(Raw(P::kSaveMap, json{{"map_info", std::string(MapServer::kMaxBodyBytes + 1, 'A')}}));

    // A single id 1 shows both that no bad save was stored and that no bad delete removed
    // anything.
    EXPECT_EQ(Ids(List(P::kLoadAllMap, "")), (std::vector<std::string>{"1"}));
    Save(5, map);
    // The next save gets id 2, so the refused ones did not use up any ids either.
    EXPECT_EQ(Ids(List(P::kLoadAllMap, "")), (std::vector<std::string>{"1", "2"}));
}

}  // namespace
