// The map-server requests as exact texts, and the reply check the editor applies to every answer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "Quillvane/QVMisc.h"
#include "_Scripts/_ForEditor/MapServerProtocol.h"
#include "_Scripts/_Utils/Zipper.h"
#include "engine/core/Application.h"
#include "support/HeadlessWorld.h"

namespace {

using P = MapServerProtocol;
// The size says 5 while the data holds one row of two cells; the tests compare the map only as
// text, so the shape need not agree.
const std::string kMap = "{\"bSize\":5,\"mapData\":[[[1,1,0,1,1],[0,0,0,1,0]]]}";

TEST(MapServerProtocol, RequestObjectsPrintCompactInTheServersOrder) {
    EXPECT_EQ(P::MapCountRequest(12), "{\"map_name\":12}");
    EXPECT_EQ(P::LoadMapRequest("12"), "{\"map_name\":\"12\"}");
    EXPECT_EQ(P::LoadAllMapRequest(), "{\"map_name\":\"\"}");
    EXPECT_EQ(P::DeleteMapRequest({}), "{\"map_ids\":\"\"}");
    EXPECT_EQ(P::DeleteMapRequest({"3", "17", "4"}), "{\"map_ids\":\"3,17,4\"}");

    // The save carries the size as a string and the map Base64-wrapped twice.
    const std::string save = P::SaveMapRequest(12, kMap);
    // Pasted unescaped into the expected JSON, which works because Base64 text holds no quotes or
    // backslashes.
    const std::string mapData = P::EncodeMapData(kMap);
    EXPECT_EQ(save, "{\"map_name\":\"12\",\"map_data\":\"" + mapData + "\"}");
    // ZipString already returns Base64, so removing one layer must leave its text, not the raw
    // bytes.
    EXPECT_EQ(QVMisc::DecodeBase64(mapData), Zipper::ZipString(kMap));
    EXPECT_EQ(P::DecodeMapData(mapData), kMap);

    // The whole request object is Base64-encoded again under a single key, so the map inside it is
    // by now wrapped three times.
    const auto form = P::Form(save);
    ASSERT_EQ(form.size(), 1u);
    EXPECT_EQ(form["map_info"], QVMisc::EncodeBase64(save));
    EXPECT_EQ(P::Endpoint("http://127.0.0.1:8417/", P::kSaveMap), "http://127.0.0.1:8417/save_maze_map");
}

// A numeric zero passes as 0 or 0.0, but the string "0" does not. A missing or null packet fails
// even beside a map count, and so does an absent body.
TEST(MapServerProtocol, OnlyAStatusOfZeroInAPresentPacketIsSuccess) {
    const struct {
        std::optional<std::string> body;
        bool ok;
    } cases[] = {
        {"{\"result_packet\":{\"status\":0},\"map_count\":\"3\"}", true},
        {"{\"result_packet\":{\"status\":0.0}}", true},
        {"{\"result_packet\":{\"status\":1},\"map_count\":\"3\",\"map_list\":[]}", false},
        {"{\"result_packet\":{\"status\":\"0\"}}", false},
        {"{\"result_packet\":{}}", false},
        {"{\"result_packet\":null,\"map_count\":\"3\"}", false},
        {"{\"map_count\":\"3\"}", false},
        {"[0]", false},
        {"not json", false},
        {"", false},
        {std::nullopt, false},
    };
    for (const auto& c : cases) EXPECT_EQ(P::CheckReply(c.body).has_value(), c.ok) << c.body.value_or("(null)");
}

TEST(MapServerProtocol, ReplyMembersReadAsText) {
    const auto reply = P::CheckReply(
        "{\"result_packet\":{\"status\":0},\"map_count\":7,"
        "\"map_list\":[{\"id\":\"2\",\"map_name\":\"5\",\"map_data\":\"QUJD\"},{\"id\":9,\"map_name\":\"6\"}]}");
    ASSERT_TRUE(reply);
    // The number 7 must come out as text just as the string ids do. A missing member reads as
    // nullopt here, whereas a list entry without map_data gets an empty string.
    EXPECT_EQ(P::Text(*reply, "map_count"), "7");
    EXPECT_EQ(P::Text(*reply, "nothing"), std::nullopt);
    const auto list = P::MapList(*reply);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[0].id, "2");
    EXPECT_EQ((*list)[0].map_data, "QUJD");
    EXPECT_EQ((*list)[1].id, "9");
    EXPECT_EQ((*list)[1].map_data, "");
    EXPECT_FALSE(P::MapList(nlohmann::json::parse("{\"map_list\":{}}")));
}

class MapServerBaseUrl : public testing_support::WorldTest {
protected:
    void TearDown() override {
        // The data path is shared by the whole process; left set, it would point later tests at
        // this world's folder.
        engine::Application::SetDataPath("");
        WorldTest::TearDown();
    }
    void Settings(const std::string& text) {
        std::filesystem::create_directories(world->dataFolder() / "assets" / "settings");
        // The stream is a temporary that closes at the end of the statement, so the text is
        // written out before BaseUrl reads it.
        std::ofstream(world->dataFolder() / "assets" / "settings" / "editor.json") << text;
        engine::Application::SetDataPath(world->dataFolder() / "assets");
    }
};

TEST_F(MapServerBaseUrl, ComesFromTheEditorSettingsWithItsClosingSlash) {
    EXPECT_EQ(P::BaseUrl(), "http://127.0.0.1:8417/");  // the shipped setting
    Settings("{\"mapServerUrl\":\"http://10.0.0.2:9000/maze\"}");
    EXPECT_EQ(P::BaseUrl(), "http://10.0.0.2:9000/maze/");
    // BaseUrl must follow the file on each call: a value of the wrong type and a missing file both
    // give the default.
    Settings("{\"mapServerUrl\":5}");
    EXPECT_EQ(P::BaseUrl(), P::kDefaultBaseUrl);
    std::filesystem::remove(world->dataFolder() / "assets" / "settings" / "editor.json");
    EXPECT_EQ(P::BaseUrl(), P::kDefaultBaseUrl);
}

}  // namespace
