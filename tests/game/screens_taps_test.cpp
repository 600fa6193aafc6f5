// Every button and toggle the game scene shows, on each screen and in each popup, tapped through
// the event system in a fresh game: each does something the player notices (a screen, a popup, a
// stored value, a link, a log line), so a dead button or a screen without its event system fails.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "_Scripts/ButtonChapter.h"
#include "_Scripts/CanvasChapter.h"
#include "_Scripts/_Global/ConfigManager.h"
#include "engine/render/Renderer.h"
#include "engine/services/Share.h"
#include "engine/services/SimulatedAdNetwork.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Toggle.h"
#include "popup_menu_fixture.h"
#include "support/Taps.h"

namespace {

using engine::GameObject;

// What the player can notice after a tap.
struct Seen {
    int screen = -1;
    std::set<std::string> popups;  // the open popup holders
    std::string stored;            // the player's settings, consents and counts as stored
    int page = -1;                 // the chapter page shown
    size_t links = 0, shares = 0;
    bool quit = false;
};

// One control of a screen or popup, by its name and its parent's, and what tapping it does:
// "screen N" (0 the title, 1 the chapters, 2 the level list, 3 the level), "popup NAME" (opens that popup), "closes" (the popup or panel tapped in goes),
// "level N" (the popup goes and level N is played), "stored", "page", "link", "share", "quit",
// "ticks" (the toggle turns on), "walks" (the cat leaves its cell), "log TEXT" or "shows NAME" (an
// object of that name appears).
struct Control {
    std::string control;
    std::string effect;
    std::vector<std::string> first = {};  // tapped before, where the control does something only after them
};

class EveryButton : public menu_test::MenuWorld {
protected:
    std::vector<std::string> links;
    std::shared_ptr<engine::RecordingShare> share;
    engine::Toggle* toggle = nullptr;  // the control tapped, when a toggle
    Tile* catBefore = nullptr;

    void SetUp() override {
        MenuWorld::SetUp();
        links.clear();
        engine::Application::SetOpenURLHandler([this](const std::string& url) { links.push_back(url); });
        share = std::make_shared<engine::RecordingShare>();
        engine::ShareService::SetCurrent(share);
    }
    void TearDown() override {
        engine::Application::SetOpenURLHandler({});
        engine::ShareService::SetCurrent(nullptr);
        engine::Application::ResetQuit();
        engine::Application::ResetLocale();
        MenuWorld::TearDown();
    }
    // A new game with a returning player's store, for the next tap.
    void Fresh() {
        TearDown();
        SetUp();
    }

    // ---- The ways to each screen and popup, by taps and keys as the player goes there ----

    // Ads that fill, so that the native ads show their call to action.
    static void FillingAds() {
        engine::AdNetworkSettings ads = engine::AdNetworkSettings::Quiet();
        ads.fill = 1;
        engine::SimulatedAdNetwork::Instance().Reset(ads);
    }
    void Title() {
        LoadGame();
        world->Seconds(2);
    }
    void TapNamed(const std::string& control, GameObject* root = nullptr) {
        GameObject* go = Find(control, root);
        ASSERT_NE(go, nullptr) << control << " is not shown";
        testing_support::Tap(*world, go);
        world->Seconds(1.5);
    }
    void Chapters() {
        Title();
        TapNamed("TitleCanvas/BtnStart");
        ASSERT_TRUE(Settled());
    }
    void Levels(GameMode mode) {
        Chapters();
        if (mode != GameMode::Normal) {
            const char* tab = mode == GameMode::DarkMode ? "TabDARK/Button"
                              : mode == GameMode::Time   ? "TabTIME/Button"
                                                         : "TabCHRISTMAS/Button";
            TapNamed(tab);
        }
        TapChapter(mode, 0);
        ASSERT_TRUE(Settled());
        world->Seconds(1);
    }
    void Playing(GameMode mode = GameMode::Normal) {
        Levels(mode);
        TapNamed("Cell0/BtnLevel");
        ASSERT_TRUE(Settled());
        ASSERT_TRUE(Idle());
    }

    // ---- The controls shown and pressable ----

    static std::string KeyOf(GameObject* go) {
        engine::Transform* parent = go->transform()->parent();
        return (parent ? parent->gameObject()->name() + "/" : "") + go->name();
    }
    static bool Under(GameObject* go, GameObject* root) {
        for (engine::Transform* t = go->transform(); t; t = t->parent())
            if (t == root->transform()) return true;
        return false;
    }
    // Buttons, toggles and the chapter buttons (which take the gesture stream's taps), by key.
    std::map<std::string, GameObject*> Shown(GameObject* root) const {
        std::map<std::string, GameObject*> out;
        auto add = [&](GameObject* go) {
            if (root && !Under(go, root)) return;
            EXPECT_TRUE(out.emplace(KeyOf(go), go).second) << "two controls are named " << KeyOf(go);
        };
        for (engine::Button* b : testing_support::ShownButtons()) add(b->gameObject());
        for (engine::Toggle* t : engine::FindObjectsOfType<engine::Toggle>())
            if (t->IsInteractable()) add(t->gameObject());
        if (Screen() == 1)
            for (const auto& ref : scene.chapterButtons[static_cast<size_t>(scene.chapter->m_scrollIndex)])
                if (ButtonChapter* b = ref.get(); b && b->gameObject()->activeInHierarchy()) add(b->gameObject());
        return out;
    }
    GameObject* Find(const std::string& control, GameObject* root) const {
        const auto shown = Shown(root);
        const auto it = shown.find(control);
        return it == shown.end() ? nullptr : it->second;
    }

    // ---- What the player notices ----

    static std::set<std::string> OpenPopups() {
        std::set<std::string> out;
        for (QVAutoLoader* holder : engine::FindObjectsOfType<QVAutoLoader>())
            if (holder->child) out.insert(holder->gameObject()->name());
        return out;
    }
    static std::string Stored() {
        GameData* d = GameData::Instance();
        Static::LoadUserData();
        std::string flags;
        for (bool b : {d->IsSound(), d->IsEffect(), d->IsJoyPad(), d->IsFootPrint(), d->IsReviewed(),
                       d->IsAcceptedStipulationEU()})
            flags += b ? '1' : '0';
        return flags + " " + std::to_string(engine::PlayerPrefs::GetInt(GameData::PrefKey::StipulationAllowed, 0)) + " " +
               std::to_string(engine::PlayerPrefs::GetInt(GameData::PrefKey::StipulationAllowedEU, 0)) + " " +
               Static::UserDataJson();
    }
    Seen Now() const {
        Seen s;
        s.screen = Screen();
        s.popups = OpenPopups();
        s.stored = Stored();
        s.page = scene.chapter ? scene.chapter->m_scrollIndex : -1;
        s.links = links.size();
        s.shares = share->requests.size();
        s.quit = engine::Application::isQuitRequested();
        return s;
    }
    bool Happened(const std::string& effect, const Seen& before, const Seen& after, const std::string& popup) {
        const size_t space = effect.find(' ');
        const std::string kind = effect.substr(0, space);
        const std::string what = space == std::string::npos ? "" : effect.substr(space + 1);
        if (kind == "screen") return after.screen == std::stoi(what) && before.screen != after.screen;
        if (kind == "popup") return after.popups.count(what) && !before.popups.count(what);
        if (kind == "closes") {
            if (before.popups.count(popup)) return !after.popups.count(popup);
            GameObject* go = engine::FindGameObject(popup);
            return !go || !go->activeInHierarchy();
        }
        if (kind == "level") return Static::s_selectdLevel == std::stoi(what) && !after.popups.count(popup);
        if (kind == "ticks") {
            engine::Toggle* t = toggle;
            if (!what.empty()) {
                GameObject* go = Find(what, Root(popup));
                t = go ? go->GetComponent<engine::Toggle>() : nullptr;
            }
            return t && t->isOn();
        }
        if (kind == "walks") return play() && CatTile() != catBefore;
        if (kind == "stored") return after.stored != before.stored;
        if (kind == "page") return after.page != before.page;
        if (kind == "link") return after.links > before.links;
        if (kind == "share") return after.shares > before.shares;
        if (kind == "quit") return after.quit && !before.quit;
        if (kind == "log") {
            for (const auto& e : world->log().Entries())
                if (e.text.find(what) != std::string::npos) return true;
            return false;
        }
        if (kind == "shows") {
            GameObject* go = engine::FindGameObject(what);
            return go && go->activeInHierarchy();
        }
        ADD_FAILURE() << "no effect is called " << kind;
        return false;
    }

    // The popup or panel of that name, its built copy for a holder; none for a screen or when closed.
    static GameObject* Root(const std::string& within) {
        if (within.empty()) return nullptr;
        GameObject* holder = engine::FindGameObject(within);
        QVAutoLoader* loader = holder ? holder->GetComponent<QVAutoLoader>() : nullptr;
        if (loader) return loader->child.get();
        return holder && holder->activeInHierarchy() ? holder : nullptr;
    }
    Tile* CatTile() const { return scene.board ? scene.board->CatTile() : nullptr; }

    // Reaches the place in a fresh game, checks that exactly the listed controls are shown there,
    // then taps each in a game of its own and checks its effect. `popup` names the holder of the
    // popup (or the panel) the controls are in, empty for a screen.
    void TapEach(const std::string& place, const std::function<void()>& reach, const std::string& popup,
                 const std::vector<Control>& presses) {
        SCOPED_TRACE(place);
        auto root = [&] { return Root(popup); };
        Fresh();
        reach();
        if (!popup.empty()) {
            ASSERT_NE(root(), nullptr) << popup << " is not open";
        }
        // Every control shown is listed; those listed and not shown yet show after others' taps.
        std::set<std::string> listed, later, shown;
        for (const Control& p : presses) (p.first.empty() ? listed : later).insert(p.control);
        for (const auto& [key, go] : Shown(root())) {
            if (!later.count(key)) shown.insert(key);
            later.erase(key);
        }
        EXPECT_EQ(shown, listed) << "the controls shown differ from those listed";

        for (const Control& p : presses) {
            SCOPED_TRACE(p.control + " -> " + p.effect);
            Fresh();
            reach();
            for (const std::string& before : p.first) {
                GameObject* first = Find(before, root());
                ASSERT_NE(first, nullptr) << before << " is not shown";
                testing_support::Tap(*world, first);
                world->Seconds(1);
            }
            GameObject* go = Find(p.control, root());
            if (!go) {
                std::string shown;
                for (const auto& [key, control] : Shown(root())) shown += " " + key;
                FAIL() << "not shown; shown are" << shown;
            }
            world->log().Clear();
            toggle = go->GetComponent<engine::Toggle>();
            catBefore = CatTile();
            const Seen before = Now();
            testing_support::Tap(*world, go);
            world->Seconds(2);
            if (!Happened(p.effect, before, Now(), popup)) {
                std::string logged;
                for (const auto& e : world->log().Entries()) logged += "\n  " + e.text;
                ADD_FAILURE() << "the tap did nothing of the kind; the log after it:" << logged;
            }
        }
    }
};

TEST_F(EveryButton, OnTheTitle) {
    TapEach("title", [&] { Title(); }, "",
            {{"TitleCanvas/BtnStart", "screen 1"},
             {"TitleCanvas/BtnFreeFish", "log Reward Video is not loaded."},
             {"TitleCanvas/BtnAdWatchBonus", "popup PopupAdWatchBonus"},
             {"TitleCanvas/BtnAchievement", "shows GameServicesAchievements"},
             {"TitleCanvas/BtnMoreGames", "link"},
             {"TitleCanvas/BtnSetting", "popup PopupSetting"},
             {"TitleCanvas/BannerLoop", "link"}});
}

TEST_F(EveryButton, OnTheSplashThereIsNothingToTap) {
    TapEach("splash", [&] {
        engine::SceneManager::LoadScene(scenes::kSplash);
        world->Frames(3);
    }, "", {});
}

TEST_F(EveryButton, OnTheChapterScreen) {
    TapEach("chapters", [&] { Chapters(); }, "",
            {{"PageNORMAL/ButtonChapter1", "screen 2"},
             {"PageNORMAL/ButtonChapter2", "screen 2"},
             {"PageNORMAL/ButtonChapter3", "screen 2"},
             {"PageNORMAL/ButtonChapter4", "screen 2"},
             {"PageNORMAL/ButtonChapter5", "screen 2"},
             {"BottomLift/BtnRight", "page"},
             {"ChapterCanvas/BtnBack", "screen 0"},
             {"TabDARK/Button", "page"},
             {"TabTIME/Button", "page"},
             {"TabCHRISTMAS/Button", "page"}});
    TapEach("Dark chapters", [&] { Chapters(); TapNamed("TabDARK/Button"); }, "",
            {{"PageDARK/ButtonChapter1", "screen 2"},
             {"PageDARK/ButtonChapter2", "screen 2"},
             {"PageDARK/ButtonChapter3", "screen 2"},
             {"PageDARK/ButtonChapter4", "screen 2"},
             {"PageDARK/ButtonChapter5", "screen 2"},
             {"BottomLift/BtnLeft", "page"},
             {"BottomLift/BtnRight", "page"},
             {"ChapterCanvas/BtnBack", "screen 0"},
             {"TabNORMAL/Button", "page"},
             {"TabTIME/Button", "page"},
             {"TabCHRISTMAS/Button", "page"}});
}

TEST_F(EveryButton, OnTheLevelListAndInALevel) {
    TapEach("level list", [&] {
        FillingAds();
        Levels(GameMode::Normal);
    }, "",
            {{"Cell0/BtnLevel", "screen 3"},
             {"NativeBanner/BtnInstall", "log Native ad clicked"},
             {"AdNetworkView/Banner", "log OnBannerAdClickedEvent"},  // the bottom banner ad
             {"Canvas Main/BtnBackToChapter", "screen 1"},
             {"Canvas Main/BtnSetting", "popup PopupSetting"}});
    TapEach("level", [&] {
        Static::s_hintCount = 3;  // a hint spends one
        Static::SaveUserData();
        Playing();
    }, "",
            {{"GameCanvas/BtnHint", "stored"},
             {"Canvas Main/BtnBackToLevel", "screen 2"},
             {"Canvas Main/BtnSetting", "popup PopupPause"}});
    TapEach("level with the pad", [&] {
        GameData::Instance()->SetIsJoyPad(true);
        Static::s_hintCount = 3;
        Static::SaveUserData();
        Playing();
    }, "",
            {{"GameCanvas/BtnHint", "stored"},
             {"Canvas Main/BtnBackToLevel", "screen 2"},
             {"Canvas Main/BtnSetting", "popup PopupPause"},
             {"JoyPad/PadUp", "walks"},
             // The first level's start is open up and down only.
             {"JoyPad/PadDown", "walks", {"JoyPad/PadUp"}},
             {"JoyPad/PadRight", "walks", {"JoyPad/PadUp"}},
             {"JoyPad/PadLeft", "walks", {"JoyPad/PadUp", "JoyPad/PadRight"}}});
    TapEach("first Christmas level", [&] { Playing(GameMode::Christmas); }, "PopupTutorial2",
            {{"Panel/BtnOk", "closes"}});
}

TEST_F(EveryButton, InTheSettings) {
    const std::vector<Control> toggles = {{"Panel/ToggleSound", "stored"},
                                          {"Panel/ToggleFx", "stored"},
                                          {"Panel/ToggleJoyPad", "stored"},
                                          {"Trail/ToggleFootPrint", "stored"},
                                          // The pair keeps one of the two on: the line is the one first.
                                          {"Trail/ToggleLine", "stored", {"Trail/ToggleFootPrint"}}};
    std::vector<Control> title = toggles, level = toggles;
    title.insert(title.end(), {{"Panel/BtnPrivacy", "link"},
                               {"Panel/BtnWithdraw", "popup PopupWithdrawConsent"},
                               {"Panel/BtnMoreGames", "popup PopupOrvane"},
                               {"Panel/BtnClose", "closes"}});
    level.insert(level.end(), {{"Panel/BtnPrivacy", "link"},
                               {"Panel/BtnWithdraw", "popup PopupWithdrawConsent"},
                               {"Panel/BtnReplay", "closes"},
                               {"Panel/BtnClose", "closes"}});
    TapEach("settings", [&] { Title(); TapNamed("TitleCanvas/BtnSetting"); }, "PopupSetting", title);
    TapEach("pause", [&] { Playing(); TapNamed("Canvas Main/BtnSetting"); }, "PopupPause", level);
    TapEach("withdrawal", [&] { Title(); TapNamed("TitleCanvas/BtnSetting"); TapNamed("Panel/BtnWithdraw"); },
            "PopupWithdrawConsent", {{"Panel/BtnNo", "closes"}, {"Panel/BtnYes", "closes"}});
    TapEach("promotion", [&] { Title(); TapNamed("TitleCanvas/BtnSetting"); TapNamed("Panel/BtnMoreGames"); },
            "PopupOrvane",
            {{"Panel/Promo0", "link"}, {"Panel/Promo1", "link"}, {"Panel/Promo2", "link"}, {"Panel/BtnClose", "closes"}});
}

TEST_F(EveryButton, InTheTitlePopups) {
    TapEach("watch for fish", [&] { Title(); TapNamed("TitleCanvas/BtnAdWatchBonus"); }, "PopupAdWatchBonus",
            {{"Panel/BtnWatch", "log Reward Video is not loaded."}, {"Panel/BtnClose", "closes"}});
    TapEach("exit", [&] { Title(); Key(engine::KeyCode::Escape); world->Seconds(1); }, "PopupExit",
            {{"Panel/BtnNo", "closes"}, {"Panel/BtnYes", "quit"}});
    TapEach("daily bonus", [&] {
        Static::s_dailyBonusTime = "0";
        Static::SaveUserData();
        Title();
    }, "PopupBonus", {{"Panel/BtnClaim", "popup PopupGetFishes"}});
    TapEach("achievements", [&] { Title(); TapNamed("TitleCanvas/BtnAchievement"); }, "GameServicesAchievements",
            {{"GameServicesAchievements/Dim", "closes"}});
}

// The ad network's own full-screen ads, with a network that fills.
TEST_F(EveryButton, OnTheFullScreenAds) {
    TapEach("rewarded video", [&] {
        FillingAds();
        // The ads start with the first screen that shows the banner; back on the title once a
        // video is in.
        Chapters();
        TapNamed("ChapterCanvas/BtnBack");
        ASSERT_TRUE(Settled());
        ASSERT_TRUE(world->RunUntil(
            [&] { return world->log().Contains(engine::LogLevel::Error, "OnRewardedAdLoadedEvent"); }, 10));
        TapNamed("TitleCanvas/BtnFreeFish");
    }, "Fullscreen", {{"Fullscreen/Card", "log OnRewardedAdClickedEvent"}, {"Fullscreen/Close", "closes"}});
    TapEach("interstitial", [&] {
        FillingAds();
        Playing();
        PlayToGoal();
        ASSERT_TRUE(world->RunUntil([&] { return Result() != nullptr; }, 5));
        world->Seconds(1.5);
        TapNamed("Panel/BtnNext", Root("PopupResult"));
        world->Seconds(3);  // its close button comes after a countdown
    }, "Fullscreen", {{"Fullscreen/Card", "log OnInterstitialClickedEvent"}, {"Fullscreen/Close", "closes"}});
}

TEST_F(EveryButton, InTheConsentQuestions) {
    auto korean = [&] {
        engine::Application::SetSystemLanguage(engine::SystemLanguage::Korean);
        engine::Application::SetLocaleCountry("KR");
        Title();
    };
    TapEach("Korean terms", korean, "PopupStipulation",
            {{"Panel/Toggle1", "ticks"},
             {"Panel/Toggle2", "ticks"},
             {"Panel/BtnAllow1", "stored", {"Panel/Toggle2"}},
             {"Panel/BtnAllow2", "stored", {"Panel/Toggle1"}}});
    TapEach("EU consent", [&] {
        engine::Application::SetLocaleCountry("DE");
        Title();
    }, "PopupStipulationEU",
            {{"Panel/ToggleAccept", "ticks"},
             {"Panel/BtnPrivacy", "link"},
             {"Panel/BtnOk", "stored", {"Panel/ToggleAccept"}}});
}

TEST_F(EveryButton, AtTheEndOfALevel) {
    // The share takes a picture of the screen.
    ASSERT_TRUE(engine::Renderer::Init(engine::Renderer::Mode::Headless, 750, 1334));
    TapEach("cleared", [&] {
        FillingAds();
        Playing();
        PlayToGoal();
        ASSERT_TRUE(world->RunUntil([&] { return Result() != nullptr; }, 5));
        world->Seconds(1.5);
    }, "PopupResult",
            {{"Panel/BtnBack", "screen 2"},
             {"Panel/BtnReplay", "closes"},
             {"Panel/BtnNext", "level 2"},
             {"Panel/BtnShare", "share"},
             {"Native/BtnInstall", "log Native ad clicked"}});
    TapEach("review", [&] {
        GameData::Instance()->SetReviewPlayCount(ConfigManager::Instance()->REVIEW_POPUP_PLAY_COUNT - 1);
        Playing();
        PlayToGoal();
        ASSERT_TRUE(world->RunUntil([&] { return OpenPopups().count("PopupReview") > 0; }, 5));
        world->Seconds(1.5);
    }, "PopupReview", {{"Panel/BtnNo", "closes"}, {"Panel/BtnYes", "link"}});
    TapEach("out of time", [&] {
        Playing(GameMode::Time);
        ASSERT_TRUE(world->RunUntil([&] { return OpenPopups().count("PopupFail") > 0; }, 60));
        world->Seconds(1.5);
    }, "PopupFail", {{"Panel/BtnBack", "screen 2"}, {"Panel/BtnReplay", "closes"}});
    engine::Renderer::Shutdown();
}

}  // namespace
