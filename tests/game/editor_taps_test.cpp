// The map editor as a developer uses it: every button tapped through the scene's event system,
// against the local map server on a free loopback port.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "Quillvane/QVAutoLoader.h"
#include "_Scripts/Static.h"
#include "_Scripts/Tile.h"
#include "_Scripts/TileManager.h"
#include "_Scripts/_ForEditor/CanvasMain.h"
#include "_Scripts/_ForEditor/LoadList.h"
#include "_Scripts/_ForEditor/MapServer.h"
#include "_Scripts/_Popup/PopupLoad.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/ui/Toggle.h"
#include "game/net_test_support.h"
#include "scenes/GameScene.h"
#include "scenes/Scenes.h"
#include "support/Taps.h"

namespace {

namespace fs = std::filesystem;
using testing_support::Named;

class EditorTaps : public testing_support::WorldTest {
protected:
    using GameObject = engine::GameObject;
    MapServer server;
    engine::Ref<CanvasMain> main;  // gone once Home has left the editor
    fs::path assets;

    void SetUp() override {
        WorldTest::SetUp();
        engine::DestroyImmediate(engine::GameObject::Create("First"));
        Static::ResetToInitialValues();
        engine::Random::InitState(5);
        RegisterAllScenes();
        // Ids from the first Christmas id on, so that XMas has maps to write too.
        const int port = server.Start(0, world->dataFolder() / "maps.db", CanvasMain::kLastNonChristmasId + 1);
        ASSERT_TRUE(engine::SceneManager::LoadScene("Editor"));
        main = CanvasMain::Instance();
        ASSERT_TRUE(main);
        // What assets/settings/editor.json would say, with the exports kept out of the real assets.
        main->m_serverUrl = "http://127.0.0.1:" + std::to_string(port) + "/";
        assets = world->dataFolder() / "assets";
        main->m_dataPath = assets.string();
        world->Frames(1);
        Settle();
    }
    void TearDown() override {
        EXPECT_TRUE(net_test::Settle(*world));
        WorldTest::TearDown();
        server.Stop();
    }
    // Waits for the replies, then lets a frame lay out and draw what they brought.
    void Settle() {
        ASSERT_TRUE(net_test::PumpUntil(*world, [&] { return !main || main.get()->RequestsInFlight() == 0; }));
        world->Frames(1);
    }
    // Taps the named object ("Parent/Child" for a child) and waits for any request it sent.
    void Tap(const std::string& name) {
        const size_t slash = name.find('/');
        GameObject* go = Named(name.substr(0, slash));
        if (go && slash != std::string::npos) go = go->Find(name.substr(slash + 1));
        testing_support::Tap(*world, go);
        world->Frames(1);  // what the tap opened starts, and sends its request
        Settle();
    }
    static TileManager* Board() { return TileManager::Instance(); }
    static Tile* At(int c, int r) { return (*Board()->m_tiles)[static_cast<size_t>(r)][static_cast<size_t>(c)].get(); }
    static std::string Map() { return Board()->SaveMap().dump(); }
    static bool GiftCell() {
        for (const TileRow& row : *Board()->m_tiles)
            for (const auto& t : row)
                if (t && t->m_tileType == TileType::Gift) return true;
        return false;
    }
    std::string Count() const { return main->m_textMapCount->text; }
    std::set<std::string> Files() const {
        std::set<std::string> out;
        const fs::path maps = assets / "Resources" / "Maps";
        if (fs::exists(maps))
            for (const auto& e : fs::directory_iterator(maps)) out.insert(e.path().filename().string());
        return out;
    }
    PopupLoad* Browser() const {
        GameObject* holder = engine::FindGameObject("PopupLoadHolder");
        QVAutoLoader* loader = holder ? holder->GetComponent<QVAutoLoader>() : nullptr;
        return loader && loader->child ? loader->child->GetComponent<PopupLoad>() : nullptr;
    }
};

TEST_F(EditorTaps, TheWidthButtonsStepAndWrapAndShowTheStoredCount) {
    EXPECT_EQ(main->m_textBoardSize->text, "Horizontal 5");
    EXPECT_EQ(Count(), "000");
    Tap("BtnNext");
    EXPECT_EQ(main->m_textBoardSize->text, "Horizontal 6");
    EXPECT_EQ(Board()->m_boardSize, 6);
    EXPECT_EQ((*Board()->m_tiles)[0].size(), 6u);
    Tap("BtnPrev");
    Tap("BtnPrev");
    EXPECT_EQ(main->m_textBoardSize->text, "Horizontal 50") << "below 5 wraps to the widest";
    Tap("BtnNext");
    EXPECT_EQ(main->m_textBoardSize->text, "Horizontal 5");
}

TEST_F(EditorTaps, TheBrushPlacesTheCatAndTheGoalWhereTheCellsAreTapped) {
    Tap("BtnStart");
    testing_support::Tap(*world, At(1, 2)->gameObject());
    EXPECT_EQ(At(1, 2)->m_tileType, TileType::Start);
    Tap("BtnEnd");
    testing_support::Tap(*world, At(3, 4)->gameObject());
    EXPECT_EQ(At(3, 4)->m_tileType, TileType::End);
    testing_support::Tap(*world, At(1, 2)->gameObject());
    EXPECT_EQ(At(1, 2)->m_tileType, TileType::Start) << "the goal never takes the cat's cell";
    Tap("BtnWalls");
    const std::string before = Map();
    testing_support::Tap(*world, At(0, 0)->gameObject());
    EXPECT_EQ(Map(), before) << "the wall brush places no marker";
}

TEST_F(EditorTaps, ACarveWithoutTheGiftOnTheSameBoardTakesTheEarlierGiftMarkerAway) {
    Tap("BtnMakeMaze");
    ASSERT_TRUE(GiftCell());
    ASSERT_TRUE(Board()->m_gift->gameObject()->activeInHierarchy());
    Tap("ToggleGift/Box");
    Tap("BtnMakeMaze");
    EXPECT_FALSE(GiftCell());
    EXPECT_FALSE(Board()->m_gift->gameObject()->activeInHierarchy());
    // And the gift comes back with the toggle.
    Tap("ToggleGift/Box");
    Tap("BtnMakeMaze");
    EXPECT_TRUE(GiftCell());
    EXPECT_TRUE(Board()->m_gift->gameObject()->activeInHierarchy());
}

TEST_F(EditorTaps, MakeMazeCarvesWithOrWithoutTheGiftAsTheToggleSays) {
    const std::string empty = Map();
    Tap("BtnMakeMaze");
    EXPECT_NE(Map(), empty);
    EXPECT_TRUE(Board()->m_gift->gameObject()->activeSelf());
    // A width change gives a fresh board to carve (a second carve on the same one only moves the
    // markers).
    Tap("ToggleGift/Box");
    EXPECT_FALSE(Named("ToggleGift")->GetComponent<engine::Toggle>()->isOn());
    Tap("BtnNext");
    Tap("BtnMakeMaze");
    EXPECT_FALSE(Board()->m_gift->gameObject()->activeSelf());
    EXPECT_FALSE(GiftCell());
    Tap("ToggleGift/Box");
    Tap("BtnPrev");
    Tap("BtnMakeMaze");
    EXPECT_TRUE(Board()->m_gift->gameObject()->activeSelf());
}

// Save twice, browse, load the first back, tick the second and delete it, close; then both exports.
TEST_F(EditorTaps, SaveLoadDeleteAndTheExportsAllGoThroughTheServer) {
    std::vector<std::string> saved;
    for (int i = 0; i < 2; ++i) {
        Tap("BtnMakeMaze");
        saved.push_back(Map());
        Tap("BtnSave");
        EXPECT_EQ(Count(), i == 0 ? "001" : "002");
    }
    EXPECT_TRUE(world->log().Contains(engine::LogLevel::Info, saved[1])) << "the editor logs what it saves";

    Tap("BtnLoad");
    PopupLoad* browser = Browser();
    ASSERT_NE(browser, nullptr);
    engine::Transform* rows = browser->m_scrollContents.get();
    ASSERT_EQ(rows->childCount(), 2u);
    auto row = [&](size_t i) { return rows->GetChild(i)->gameObject()->GetComponent<LoadList>(); };
    EXPECT_EQ(row(0)->m_textMapName->text, "5_2663");
    testing_support::Tap(*world, row(0)->m_btnLoad->gameObject());
    EXPECT_EQ(Map(), saved[0]);

    testing_support::Tap(*world, row(1)->m_toggle->gameObject());
    EXPECT_TRUE(row(1)->m_toggle->isOn());
    testing_support::Tap(*world, browser->m_btnDelete->gameObject());
    Settle();  // the delete, then the list read again
    world->Frames(1);
    Settle();
    ASSERT_EQ(rows->childCount(), 1u) << "the list is read again without the deleted map";
    EXPECT_EQ(row(0)->m_textMapName->text, "5_2663");
    testing_support::Tap(*world, browser->m_btnClose->gameObject());
    EXPECT_FALSE(engine::FindGameObject("PopupLoadHolder"));

    Tap("BtnExport");
    EXPECT_EQ(Files(), (std::set<std::string>{"N_00000.txt"}));
    Tap("BtnXMas");
    EXPECT_EQ(Files(), (std::set<std::string>{"N_00000.txt", "X_00000.txt"}));
}

TEST_F(EditorTaps, HomeGoesToTheGame) {
    Tap("BtnHome");
    world->Frames(2);
    EXPECT_TRUE(GameScene::Last().hub);
    EXPECT_EQ(TileManager::Instance()->m_isEditor, false);
}

}  // namespace
