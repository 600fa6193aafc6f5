// The level-cleared popup.
#include "_Scripts/_Popup/PopupResult.h"

#include <nlohmann/json.hpp>

#include "Quillvane/QVNative.h"
#include "_Scripts/GameManager.h"
#include "_Scripts/ObjectController.h"
#include "_Scripts/Static.h"
#include "_Scripts/TileManager.h"
#include "_Scripts/_Global/AdsManager.h"
#include "_Scripts/_Global/ConfigManager.h"
#include "_Scripts/_Global/Define.h"
#include "_Scripts/_Global/GameCenterManager.h"
#include "_Scripts/_Global/GameData.h"
#include "_Scripts/_Popup/PopupController.h"
#include "_Scripts/_Popup/PopupReview.h"
#include "_Scripts/_Utils/SoundManager.h"
#include "engine/core/Application.h"
#include "engine/core/Resources.h"
#include "engine/render/Renderer.h"
#include "engine/text/Format.h"

using namespace engine;

namespace {
using IdFn = const std::string& (*)();
// Pastes mode, chapter and number into the name of a Define accessor, so QP_ACH(DARK, 2, 1)
// becomes &Define::ACHIEVEMENT_DARK2_1. The tables hold function addresses, and an id is fetched
// only when AchievementFor calls the chosen entry.
#define QP_ACH(M, C, N) &Define::ACHIEVEMENT_##M##C##_##N
// Chapter 1 reports at levels 1, 5, 10, 50 and 100; the later chapters at 50 and 100.
constexpr IdFn kFirst[3][5] = {
    {QP_ACH(NORMAL, 1, 1), QP_ACH(NORMAL, 1, 2), QP_ACH(NORMAL, 1, 3), QP_ACH(NORMAL, 1, 4), QP_ACH(NORMAL, 1, 5)},
    {QP_ACH(DARK, 1, 1), QP_ACH(DARK, 1, 2), QP_ACH(DARK, 1, 3), QP_ACH(DARK, 1, 4), QP_ACH(DARK, 1, 5)},
    {QP_ACH(TIME, 1, 1), QP_ACH(TIME, 1, 2), QP_ACH(TIME, 1, 3), QP_ACH(TIME, 1, 4), QP_ACH(TIME, 1, 5)}};
// Indexed by mode, then by 0-based chapter minus 1, then by 0 for level 50 or 1 for level 100. The
// order of the modes must match the value of m that AchievementFor picks.
constexpr IdFn kLater[3][4][2] = {
    {{QP_ACH(NORMAL, 2, 1), QP_ACH(NORMAL, 2, 2)}, {QP_ACH(NORMAL, 3, 1), QP_ACH(NORMAL, 3, 2)},
     {QP_ACH(NORMAL, 4, 1), QP_ACH(NORMAL, 4, 2)}, {QP_ACH(NORMAL, 5, 1), QP_ACH(NORMAL, 5, 2)}},
    {{QP_ACH(DARK, 2, 1), QP_ACH(DARK, 2, 2)}, {QP_ACH(DARK, 3, 1), QP_ACH(DARK, 3, 2)},
     {QP_ACH(DARK, 4, 1), QP_ACH(DARK, 4, 2)}, {QP_ACH(DARK, 5, 1), QP_ACH(DARK, 5, 2)}},
    {{QP_ACH(TIME, 2, 1), QP_ACH(TIME, 2, 2)}, {QP_ACH(TIME, 3, 1), QP_ACH(TIME, 3, 2)},
     {QP_ACH(TIME, 4, 1), QP_ACH(TIME, 4, 2)}, {QP_ACH(TIME, 5, 1), QP_ACH(TIME, 5, 2)}}};
#undef QP_ACH

// Applies whichever state is passed, so BackToList uses it both to hide and to show; an empty
// reference is skipped.
void HideIfSet(const Ref<GameObject>& go, bool active) {
    if (GameObject* g = go.get()) g->SetActive(active);
}

}  // namespace

// Levels are matched exactly, so a clear between two milestones reports nothing. DarkMode, chapter
// 2, level 100 reads kLater[1][1][1], which is the DARK3_2 id.
std::string PopupResult::AchievementFor(GameMode mode, int chapter, int level) {
    int m = -1;
    switch (mode) {
        case GameMode::Normal: m = 0; break;
        case GameMode::DarkMode: m = 1; break;
        case GameMode::Time: m = 2; break;
        case GameMode::Christmas: return "";
    }
    // m is still -1 for a value outside the enum, and chapters above 4 have no table row. Both
    // must be refused before the casts to size_t below, or the tables would be read out of bounds.
    if (m < 0 || chapter < 0 || chapter > 4) return "";
    const auto mi = static_cast<size_t>(m);
    if (chapter == 0) {
        constexpr int kLevels[5] = {1, 5, 10, 50, 100};
        for (size_t n = 0; n < 5; ++n)
            if (level == kLevels[n]) return kFirst[mi][n]();
        return "";
    }
    const auto ci = static_cast<size_t>(chapter - 1);
    if (level == 50) return kLater[mi][ci][0]();
    if (level == 100) return kLater[mi][ci][1]();
    return "";
}

std::string PopupResult::LevelAction(GameMode mode) {
    switch (mode) {
        case GameMode::Normal: return "Normal Level";
        case GameMode::DarkMode: return "Dark Level";
        case GameMode::Time: return "Time Level";
        case GameMode::Christmas: return "XMas Level";
    }
    return "";
}

// The stored chapter is 0-based and printed 1-based: chapter 1, level 7 with "Clear" gives "Clear
// 2_0007". Christmas has no chapters, so its label carries the level alone. The verb becomes part
// of the format string and must not contain braces.
std::string PopupResult::LevelLabel(const std::string& verb) {
    if (Static::s_gameMode == GameMode::Christmas) return Format(verb + " {0:0000}", Static::s_selectdLevel);
    return Format(verb + " {0}_{1:0000}", Static::s_selectedChapter + 1, Static::s_selectdLevel);
}

std::string PopupResult::ModeMusic(GameMode mode) {
    switch (mode) {
        case GameMode::Normal: return "NormalBg";
        case GameMode::DarkMode: return "DarkBg";
        case GameMode::Time: return "TimeBg";
        case GameMode::Christmas: return "XMasBg";
    }
    return "";
}

// The index is padded to five digits and counts through the whole mode, not within a chapter:
// Normal with index 105 gives "Maps/N_00105".
std::string PopupResult::MapName(GameMode mode, int index) {
    switch (mode) {
        case GameMode::Normal: return Format("Maps/N_{0:00000}", index);
        case GameMode::DarkMode: return Format("Maps/D_{0:00000}", index);
        case GameMode::Time: return Format("Maps/T_{0:00000}", index);
        case GameMode::Christmas: return Format("Maps/X_{0:00000}", index);
    }
    return "";
}

void PopupResult::Start() {
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->StopBg();
        sound->PlayFx("WinFx");
    }
    CheckAchievement();

    GameData* data = GameData::Instance();
    // The count is raised before the test, so with a limit of 5 the prompt comes on the fifth play
    // counted. It goes back to 0 only when the prompt really opens; otherwise it keeps growing,
    // and the >= test still passes later.
    data->SetReviewPlayCount(data->ReviewPlayCount() + 1);
    PopupController* pc = PopupController::Instance();
    if (data->ReviewPlayCount() >= ConfigManager::Instance()->REVIEW_POPUP_PLAY_COUNT && !data->IsReviewed() && pc &&
        pc->m_popupReview) {
        data->SetReviewPlayCount(0);
        // The review popup opens over this one; the native ad under it takes no taps meanwhile.
        pc->m_popupReview->gameObject()->SetActive(true);
        if (NativeAdCommon* native = m_native.get()) native->SetTouchEnable(false);
        // Its close gives the native ad its taps back.
        GameObject* child = pc->m_popupReview->child.get();
        if (PopupReview* review = child ? child->GetComponent<PopupReview>() : nullptr) {
            Ref<NativeAdCommon> native = m_native;
            review->m_callback = [native] {
                if (NativeAdCommon* n = native.get()) n->SetTouchEnable(true);
            };
        }
    }

    if (ObjectController* hub = ObjectController::Instance())
        hub->LogEventForLevel(LevelAction(Static::s_gameMode), LevelLabel("Clear"));

    // The listeners capture a Ref instead of this and look it up at each click, so a click that
    // arrives after the popup has gone does nothing.
    Ref<PopupResult> self(this);
    auto wire = [&self](const Ref<Button>& button, void (PopupResult::*handler)()) {
        if (Button* b = button.get()) b->onClick.AddListener([self, handler] {
            if (PopupResult* p = self.get()) (p->*handler)();
        });
    };
    wire(m_btnBack, &PopupResult::OnBack);
    wire(m_btnReplay, &PopupResult::OnReplay);
    wire(m_btnNext, &PopupResult::OnNext);
}

void PopupResult::CheckAchievement() {
    const std::string id = AchievementFor(Static::s_gameMode, Static::s_selectedChapter, Static::s_selectdLevel);
    if (!id.empty()) GameCenterManager::Instance()->ProgressAchievement(id);
}

void PopupResult::BackToList(GameObject* holderObject) {
    ObjectController* hub = ObjectController::Instance();
    const bool hadHub = hub != nullptr;
    if (hub) {
        HideIfSet(hub->m_btnBackToLevel, false);
        HideIfSet(hub->m_btnBackToChapter, true);
    }
    TileManager* board = TileManager::Instance();
    if (!board) return;
    Ref<GameObject> holder(holderObject);
    // The callback works on a Ref to the holder and fetches the hub and the board again, so it
    // relies on no raw pointer taken before the switch. The holder is disabled last, after the
    // tiles are reset.
    board->OnReSwitch(3, [holder, hadHub] {
        if (hadHub)
            if (ObjectController* oc = ObjectController::Instance()) HideIfSet(oc->m_mainTextLevelBg, false);
        if (TileManager* tm = TileManager::Instance()) tm->ResetTiles();
        if (GameObject* h = holder.get()) h->SetActive(false);
    });
}

void PopupResult::OnBack() { BackToList(gameObject()->parent()); }

// Start stopped the background music for the fanfare, so the mode's track has to be started again
// here. Disabling the parent closes the popup without going through Close.
void PopupResult::OnReplay() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayBg(ModeMusic(Static::s_gameMode));
    if (GameManager* play = GameManager::Instance()) play->Replay();
    if (GameObject* holder = gameObject()->parent()) holder->SetActive(false);
}

void PopupResult::OnNext() {
    // The last level of a chapter (and every Christmas level from 100 on) goes back to the list.
    if (Static::s_selectdLevel >= 100) {
        BackToList(gameObject()->parent());
        return;
    }
    AdsManager::Instance()->ShowInterstitialAds(AdsManager::Placement::Game, nullptr);
    // The selected level is 1-based and file indexes are 0-based, so the current level's number
    // already points at the next level's map. Chapter 1, level 7 gives 1 * 100 + 7 = 107, the map
    // of level 8 in that chapter.
    const int index = Static::s_gameMode == GameMode::Christmas ? Static::s_selectdLevel
                                                                : Static::s_selectedChapter * 100 + Static::s_selectdLevel;
    const std::optional<std::string> text = Resources::LoadText(MapName(Static::s_gameMode, index));
    if (!text || text->empty()) return;
    // Exceptions are turned off for this parse, so malformed text yields a discarded value and not
    // a throw. Each early return here leaves the level number unchanged and the popup open.
    nlohmann::json map = nlohmann::json::parse(*text, nullptr, false);
    if (map.is_discarded() || !map.is_object()) return;
    TileManager* board = TileManager::Instance();
    if (!board) return;
    Ref<GameObject> holder(gameObject()->parent());
    // The level number moves on only inside the switch callback, after the map has been read and
    // parsed. It is raised before the caption is written and the map is loaded, so both happen
    // under the new number.
    board->OnSwitch(2, [holder, map = std::move(map)] {
        Static::s_selectdLevel += 1;
        if (ObjectController* hub = ObjectController::Instance())
            if (Text* caption = hub->m_textLevel.get()) caption->SetText(Format("Lv.{0}", Static::s_selectdLevel));
        if (TileManager* tm = TileManager::Instance()) tm->LoadGameMap(map);
        if (GameObject* h = holder.get()) h->SetActive(false);
    });
}

void PopupResult::OnShare() {
    // The flag stays set from the first tap until ScreenShot finishes, so further taps cannot
    // start a second capture that writes the same file.
    if (m_isProcessing) return;
    m_isProcessing = true;
    StartCoroutine("ScreenShot", ScreenShot());
}

Routine PopupResult::ScreenShot() {
    // Capturing earlier in the frame could miss what has not been drawn yet.
    co_await WaitForEndOfFrame{};
    const std::string path = Application::persistentDataPath() + "/share.png";
    // A failed capture skips the share, but the flag below is cleared in both cases, so the player
    // can try again.
    if (Renderer::CaptureToPNG(path))
        QVNative::Instance()->ShareImageNative(Format("Down Link : {0}", Define::DownLink()), path);
    m_isProcessing = false;
}
