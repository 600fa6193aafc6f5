// The settings and pause popups, the review prompt, the exit popup and the promotion popup over
// the real game scene, played by taps through the event system and the back key.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Quillvane/QVAutoLoader.h"
#include "_Scripts/_Global/ConfigManager.h"
#include "_Scripts/_Global/Define.h"
#include "_Scripts/_Popup/PopupController.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Toggle.h"
#include "popup_menu_fixture.h"

namespace {

using menu_test::MenuWorld;
using menu_test::Named;

// Popups are opened and closed by taps on the real scene. The half-second waits after them let the
// opening and closing animations finish before the next tap or check.
class Settings : public MenuWorld {
protected:
    // Gives null when the popup is closed or has no part of that name, because Named accepts a
    // null root.
    engine::Toggle* ToggleIn(const engine::Ref<QVAutoLoader>& holder, const std::string& name) {
        engine::GameObject* go = Named(Popup(holder), name);
        return go ? go->GetComponent<engine::Toggle>() : nullptr;
    }
    void TapTitleGear() {
        TapObject(Named(scene.screens[0].get(), "BtnSetting"));
        world->Seconds(0.5);
    }
    // Keeps the order of the log, so back() is the latest switch used. Other clicks, such as those
    // on the review popup, are left out.
    std::vector<std::string> SettingEvents() const {
        std::vector<std::string> out;
        for (const std::string& e : Events("ClickEvent"))
            if (e.rfind("Setting=", 0) == 0) out.push_back(e);
        return out;
    }
    // Into Normal chapter 1, level 1, from the title by taps.
    void EnterLevel() {
        TapObject(scene.start->gameObject());
        ASSERT_TRUE(Settled());
        TapChapter(GameMode::Normal, 0);
        ASSERT_TRUE(Settled());
        // The level is set before the switch so that it is in place when the map is handed over.
        // Chapter 0, level 1 has file index 0 * 100 + 1 - 1 = 0, hence N_00000.
        Static::s_selectdLevel = 1;
        const nlohmann::json map = nlohmann::json::parse(*engine::Resources::LoadText("Maps/N_00000"));
        switcher()->OnSwitch(2, [this, map] { scene.board->LoadGameMap(map); });
        ASSERT_TRUE(Settled());
        ASSERT_EQ(Screen(), 3);
        // The tests press keys right after this, so the board must already be at rest.
        ASSERT_TRUE(Idle());
    }
};

TEST_F(Settings, OpeningTheSettingsShowsTheStoreAndChangesNothing) {
    GameData* data = GameData::Instance();
    // The sound and effect toggles show the opposite of the store: sound stored as false shows as
    // on, effects stored as true show as off. The joypad and footprint toggles follow the store
    // directly.
    data->SetIsSound(false);
    data->SetIsEffect(true);
    data->SetIsJoyPad(true);
    data->SetIsFootPrint(true);
    LoadGame();
    TapTitleGear();
    ASSERT_TRUE(Open(popups()->m_popupSetting));
    EXPECT_FALSE(Open(popups()->m_popupPause));
    EXPECT_TRUE(ToggleIn(popups()->m_popupSetting, "ToggleSound")->isOn());  // on: music off
    EXPECT_FALSE(ToggleIn(popups()->m_popupSetting, "ToggleFx")->isOn());
    EXPECT_TRUE(ToggleIn(popups()->m_popupSetting, "ToggleJoyPad")->isOn());
    EXPECT_TRUE(ToggleIn(popups()->m_popupSetting, "ToggleFootPrint")->isOn());
    EXPECT_FALSE(ToggleIn(popups()->m_popupSetting, "ToggleLine")->isOn());
    EXPECT_EQ(Named(Popup(popups()->m_popupSetting), "TextAppVersion")->GetComponent<engine::Text>()->text,
              "App Version : " + engine::Application::version());
    // Setting the toggles to match the store while opening must not run their change handlers;
    // otherwise events would be logged here and the values below could flip.
    EXPECT_TRUE(SettingEvents().empty());
    EXPECT_FALSE(data->IsSound());
    EXPECT_TRUE(data->IsEffect());
    EXPECT_TRUE(data->IsJoyPad());
    EXPECT_TRUE(data->IsFootPrint());
    // The settings outside a level have no replay.
    EXPECT_EQ(Named(Popup(popups()->m_popupSetting), "BtnReplay"), nullptr);
    TapIn(popups()->m_popupSetting, "BtnClose");
    world->Seconds(0.5);
    EXPECT_FALSE(Open(popups()->m_popupSetting));
}

// Each switch of the pause popup: the stored state it shows, then a tap's stored value, label
// and effect on the running level.
TEST_F(Settings, EachSwitchStoresLogsAndActsAtOnce) {
    LoadGame();
    EnterLevel();
    GameData* data = GameData::Instance();
    SoundManager* sound = SoundManager::Instance();
    GameManager* gm = play();
    // Tells footprints from the plain line by which texture the line renderer currently draws
    // with.
    auto footTexture = [gm] { return gm->m_lineRenderer->texture == gm->m_materialFoot.texture; };
    // A case runs in order: store sets the starting value, shown is the toggle's state on opening,
    // and after one tap come the new stored value, the event label and the effect. For "music off,
    // turned on", false is stored, the toggle shows on, the tap turns it off, IsSound becomes true
    // and "Setting=Bg On" is logged.
    struct Case {
        const char* what;
        std::function<void()> store;
        const char* toggle;
        bool shown;
        const char* label;
        std::function<bool()> stored;
        std::function<bool()> effect;
    };
    const Case cases[] = {
        {"music on, turned off", [&] { data->SetIsSound(true); }, "ToggleSound", false, "Setting=Bg Off",
         [&] { return !data->IsSound(); }, [&] { return !sound->m_bgSound->enabled(); }},
        {"music off, turned on", [&] { data->SetIsSound(false); }, "ToggleSound", true, "Setting=Bg On",
         [&] { return data->IsSound(); },
         [&] { return sound->m_bgSound->enabled() && sound->m_bgSound->isPlaying(); }},
        {"effects on, turned off", [&] { data->SetIsEffect(true); }, "ToggleFx", false, "Setting=Fx Off",
         [&] { return !data->IsEffect(); },
         [&] { return !sound->m_fxSound->enabled() && !sound->m_fxSound2->enabled(); }},
        {"effects off, turned on", [&] { data->SetIsEffect(false); }, "ToggleFx", true, "Setting=Fx On",
         [&] { return data->IsEffect(); }, [&] { return sound->m_fxSound->enabled() && sound->m_fxSound2->enabled(); }},
        {"joypad off, turned on", [&] { data->SetIsJoyPad(false); }, "ToggleJoyPad", false, "Setting=JoyPad On",
         [&] { return data->IsJoyPad(); }, [&] { return gm->m_joyPad->activeSelf(); }},
        {"joypad on, turned off", [&] { data->SetIsJoyPad(true); }, "ToggleJoyPad", true, "Setting=JoyPad Off",
         [&] { return !data->IsJoyPad(); }, [&] { return !gm->m_joyPad->activeSelf(); }},
        // Only the toggle turning on speaks; its partner's turning off logs nothing.
        {"footprints, line chosen", [&] { data->SetIsFootPrint(true); }, "ToggleLine", false, "Setting=LinePrint On",
         [&] { return !data->IsFootPrint(); }, [&] { return !footTexture(); }},
        {"line, footprints chosen", [&] { data->SetIsFootPrint(false); }, "ToggleFootPrint", false,
         "Setting=FootPrint On", [&] { return data->IsFootPrint(); }, footTexture},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Has to run before the popup opens, because the toggles take their state from the store
        // at that moment.
        c.store();
        TapObject(scene.settings->gameObject());
        world->Seconds(0.5);
        ASSERT_TRUE(Open(popups()->m_popupPause));
        engine::Toggle* toggle = ToggleIn(popups()->m_popupPause, c.toggle);
        ASSERT_NE(toggle, nullptr);
        EXPECT_EQ(toggle->isOn(), c.shown);
        // The log keeps growing across cases, so each one compares against its own starting size;
        // exactly one more event means that the tap spoke once.
        const size_t before = SettingEvents().size();
        TapIn(popups()->m_popupPause, c.toggle);
        EXPECT_NE(toggle->isOn(), c.shown);
        EXPECT_TRUE(c.stored());
        // Checked with the pause popup still open, so the change must not wait for it to close.
        EXPECT_TRUE(c.effect());
        const std::vector<std::string> events = SettingEvents();
        ASSERT_EQ(events.size(), before + 1);
        EXPECT_EQ(events.back(), c.label);
        TapIn(popups()->m_popupPause, "BtnClose");
        world->Seconds(0.5);
        // The next case must open the popup afresh to see the value it stores; a popup left open
        // would spoil it.
        ASSERT_FALSE(Open(popups()->m_popupPause));
    }
}

TEST_F(Settings, ThePauseReplayCountsAPlayRestartsTheLevelAndLeavesAtOnce) {
    LoadGame();
    EnterLevel();
    // Remembered as a tile pointer and compared again after the replay, so the restart has to
    // bring the cat back to the same tile of the same board.
    Tile* start = scene.board->CatTile();
    const auto path = Solve(TileType::End);
    ASSERT_FALSE(path.empty());
    // One step towards the goal takes the cat off its start, without which the replay's return
    // could not be seen.
    Key(KeyFor(path.front()));
    ASSERT_TRUE(Idle());
    ASSERT_NE(scene.board->CatTile(), start);
    // Well below the twentieth play, so the replay's count shows simply as 4 becoming 5.
    GameData::Instance()->SetReviewPlayCount(4);

    TapObject(scene.settings->gameObject());
    world->Seconds(0.5);
    ASSERT_TRUE(Open(popups()->m_popupPause));
    TapIn(popups()->m_popupPause, "BtnReplay");
    // Gone within the tap's frames: no close animation.
    EXPECT_FALSE(Open(popups()->m_popupPause));
    EXPECT_EQ(GameData::Instance()->ReviewPlayCount(), 5);
    ASSERT_TRUE(Idle());
    EXPECT_EQ(scene.board->CatTile(), start);
    // Pausing must not leave the level deaf to input once it has restarted.
    EXPECT_TRUE(play()->m_touchEnable);
}

TEST_F(Settings, TheTwentiethClearAsksForAReviewThatStoresTheAnsweredIdAndOpensTheStore) {
    LoadGame();
    EnterLevel();
    GameData* data = GameData::Instance();
    // The clear below is counted as the twentieth, which opens the prompt and takes the count to
    // 0.
    data->SetReviewPlayCount(19);
    PlayToGoal();
    ASSERT_TRUE(world->RunUntil([&] { return Open(popups()->m_popupReview); }, 3));
    EXPECT_EQ(data->ReviewPlayCount(), 0);
    world->Seconds(0.5);
    TapIn(popups()->m_popupReview, "BtnYes");
    EXPECT_TRUE(data->IsReviewed());
    // What is stored is the id of the prompt that was answered, not a plain yes. IsReviewed holds
    // only while that id still matches the configured one.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(GameData::PrefKey::IsReviewed, 0), ConfigManager::Instance()->REVIEW_POPUP_ID);
    EXPECT_EQ(world->openedUrls(), std::vector<std::string>{Define::ReviewUrl()});
    const std::vector<std::string> clicks = Events("ClickEvent");
    EXPECT_NE(std::find(clicks.begin(), clicks.end(), "Review=Go to Review"), clicks.end());
    world->Seconds(0.5);
    EXPECT_FALSE(Open(popups()->m_popupReview));
    // A later review id asks again.
    ConfigManager::Instance()->REVIEW_POPUP_ID += 1;
    EXPECT_FALSE(data->IsReviewed());
    // Put back because the manager is shared through Instance(). The check above is an EXPECT, so
    // this line runs even if it fails.
    ConfigManager::Instance()->REVIEW_POPUP_ID -= 1;
}

TEST_F(Settings, RatingCountsEvenWhenTheDesktopCannotOpenTheStorePage) {
    LoadGame();
    // The desktop's own opener: a store link has none, and says so once.
    engine::Application::SetOpenURLHandler({});
    // The holder is activated directly, which opens the prompt without playing up to the twentieth
    // clear.
    popups()->m_popupReview->gameObject()->SetActive(true);
    world->Seconds(0.5);
    // Cleared once the popup is open, so the single warning counted below belongs to the tap.
    world->log().Clear();
    TapIn(popups()->m_popupReview, "BtnYes");
    EXPECT_TRUE(GameData::Instance()->IsReviewed());
    EXPECT_EQ(world->log().Count(engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(world->log().Contains(engine::LogLevel::Warning, "no opener for market: links"));
    world->Seconds(0.5);
    EXPECT_FALSE(Open(popups()->m_popupReview));
}

TEST_F(Settings, TheBackKeyOnTheTitleAsksBeforeQuittingAndQuitsWithTheStoreKept) {
    GameData::Instance()->SetIsSound(false);
    // Hints reach the store through SaveUserData, while the sound switch goes through GameData;
    // the reopened store is checked for both.
    Static::s_hintCount = 7;
    Static::SaveUserData();
    LoadGame();
    Key(engine::KeyCode::Escape);
    ASSERT_TRUE(Open(popups()->m_popupExit));
    world->Seconds(0.5);
    Key(engine::KeyCode::Escape);  // a second back answers "stay"
    world->Seconds(0.5);
    EXPECT_FALSE(Open(popups()->m_popupExit));
    // Still false after two back presses: the first only opened the question and the second closed
    // it.
    EXPECT_FALSE(engine::Application::isQuitRequested());

    Key(engine::KeyCode::Escape);
    world->Seconds(0.5);
    ASSERT_TRUE(Open(popups()->m_popupExit));
    TapIn(popups()->m_popupExit, "BtnYes");
    // The request is a flag that the test can read; the process goes on, which allows the store to
    // be reopened below.
    EXPECT_TRUE(engine::Application::isQuitRequested());
    // What the next start reads: the store as it was left.
    engine::PlayerPrefs::Close();
    ASSERT_TRUE(engine::PlayerPrefs::Open(world->dataFolder() / "prefs.db"));
    EXPECT_FALSE(GameData::Instance()->IsSound());
    Static::LoadUserData();
    EXPECT_EQ(Static::s_hintCount, 7);
}

// The promotion popup, opened from the settings: a picture opens the link of the last entry
// holding its sprite, and a picture without a link opens nothing.
TEST_F(Settings, ThePromotionPicturesOpenTheirLinks) {
    LoadGame();
    engine::Sprite* a = engine::Sprites::Load("promo_0");
    engine::Sprite* b = engine::Sprites::Load("promo_1");
    engine::Sprite* c = engine::Sprites::Load("promo_2");
    struct Case {
        const char* what;
        std::vector<engine::Sprite*> banners;
        std::vector<std::string> urls;
        const char* tapped;
        std::vector<std::string> opened;
    };
    const Case cases[] = {
        {"held twice: the last entry", {a, b, a}, {"https://x.test/a1", "https://x.test/b", "https://x.test/a2"}, "Promo0",
         {"https://x.test/a2"}},
        {"held once", {a, b, c}, {"https://x.test/a", "https://x.test/b", "https://x.test/c"}, "Promo1",
         {"https://x.test/b"}},
        {"an empty link", {a, b, c}, {"https://x.test/a", "", "https://x.test/c"}, "Promo1", {}},
        {"past the links", {a, b, c}, {"https://x.test/a", "https://x.test/b"}, "Promo2", {}},
    };
    // The list of opened links grows over all the cases. This marks where the current case begins,
    // so only the links added by its own tap are compared.
    size_t seen = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Both lists are replaced while the popups are closed, so the promotion popup opens on
        // this case's pictures.
        hub()->m_banners.assign(k.banners.begin(), k.banners.end());
        hub()->m_bannerUrlsAos = k.urls;
        TapTitleGear();
        TapIn(popups()->m_popupSetting, "BtnMoreGames");
        world->Seconds(0.5);
        ASSERT_TRUE(Open(popups()->m_popupOrvane));
        TapIn(popups()->m_popupOrvane, k.tapped);
        const std::vector<std::string> opened(world->openedUrls().begin() + static_cast<std::ptrdiff_t>(seen),
                                              world->openedUrls().end());
        EXPECT_EQ(opened, k.opened);
        seen = world->openedUrls().size();
        // The promotion popup lies over the settings, so it is closed first to let the second tap
        // reach the button beneath.
        TapIn(popups()->m_popupOrvane, "BtnClose");
        world->Seconds(0.5);
        TapIn(popups()->m_popupSetting, "BtnClose");
        world->Seconds(0.5);
        ASSERT_FALSE(Open(popups()->m_popupOrvane));
        ASSERT_FALSE(Open(popups()->m_popupSetting));
    }
}

}  // namespace
