// The screen switcher.
#include "_Scripts/_Utils/Switch.h"

#include <string>

#include <nlohmann/json.hpp>

#include "_Scripts/ObjectController.h"
#include "_Scripts/Static.h"
#include "_Scripts/TileManager.h"
#include "_Scripts/_Global/AdsManager.h"
#include "_Scripts/_Global/GameData.h"
#include "_Scripts/_Utils/SoundManager.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/text/Format.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {
// Moves between screens in three steps: a transition starts, the screens swap after m_switchTime
// seconds, and the end of the overlay animation finishes it. OnSwitch and OnReSwitch set
// m_isSwitching and schedule the swap; ForwardSwap, BackSwap or FirstRunSwap changes the active
// canvases; EndTransition clears the flag and settles the music. The screens are entries of the
// ObjectController's m_canvas, numbered from 0. The flag makes further requests fail until the
// transition is over.
constexpr int kScreens = 4;
constexpr int kGameScreen = 3;
constexpr int kLevelList = 2;

SoundManager* Sound() { return SoundManager::Instance(); }
void Fx2(const char* name) {
    if (SoundManager* s = Sound()) s->PlayFx2(name);
}
void FadeOutMusic() {
    if (SoundManager* s = Sound()) s->FadeOutBg();
}
void SetActive(GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
// Gives null for a missing hub or an index outside m_canvas, which SetActive above accepts, so
// callers can pass the result straight on.
GameObject* Screen(ObjectController* hub, int i) {
    if (!hub || i < 0 || static_cast<size_t>(i) >= hub->m_canvas.size()) return nullptr;
    return hub->m_canvas[static_cast<size_t>(i)].get();
}
// The shared frame and the current mode's decoration follow the arrival screen.
void DressFor(ObjectController* hub, int arrival) {
    // The mode indexes m_modeObjects, so it is checked against both ends first. Only the current
    // mode's object is touched; those of other modes keep their state.
    const int mode = static_cast<int>(Static::s_gameMode);
    if (mode >= 0 && static_cast<size_t>(mode) < hub->m_modeObjects.size())
        SetActive(hub->m_modeObjects[static_cast<size_t>(mode)].get(), arrival == kLevelList);
    SetActive(hub->m_canvasMain.get(), arrival == kLevelList || arrival == kGameScreen);
}
}  // namespace

const char* Switch::MusicFor(int arrival) {
    if (arrival != kGameScreen) return "MainBg";
    switch (Static::s_gameMode) {
        case GameMode::Normal: return "NormalBg";
        case GameMode::DarkMode: return "DarkBg";
        case GameMode::Time: return "TimeBg";
        case GameMode::Christmas: return "XMasBg";
    }
    // Reached only by a mode value outside the four cases. EndTransition takes the empty name to
    // mean that no new tune is started.
    return "";
}

void Switch::PickFace() {
    ObjectController* hub = ObjectController::Instance();
    Image* face = m_pipkinFace.get();
    if (!hub || !face || hub->m_pipkinFaces.empty()) return;
    const int k = Random::Range(0, static_cast<int32_t>(hub->m_pipkinFaces.size()));
    face->SetSprite(hub->m_pipkinFaces[static_cast<size_t>(k)]);
}

// The end step travels with the animation, so the overlay's length, not m_switchTime, decides when
// new requests are accepted again.
void Switch::StartOverlay(std::function<void()> end) {
    AnimatorCallback* overlay = m_animator.get();
    if (!overlay) {
        // Without an overlay there is no animation to wait for: the transition ends at once.
        if (end) end();
        return;
    }
    overlay->gameObject()->SetActive(true);
    overlay->Play(kStateName, std::move(end));
}

bool Switch::OnSwitch(int index) {
    if (index == 0)
        if (ObjectController* hub = ObjectController::Instance()) hub->SetAds();
    return OnSwitch(index, nullptr);
}

bool Switch::OnReSwitch(int index) { return OnReSwitch(index, nullptr); }

// Leaving screen 2 on a later run, for example: the music fades out, ForwardSwap(2) shows screen 3
// and hides 2 after the delay, and EndTransition(3) starts the mode's music when the overlay ends.
bool Switch::OnSwitch(int index, std::function<void()> done) {
    if (m_isSwitching) return false;
    Fx2("Switch1");
    m_isSwitching = true;
    PickFace();

    // The delayed call and the overlay's end may come after this object is gone; through the Ref
    // they then do nothing.
    Ref<Switch> self(this);
    int from = index;  // the screen the music and the end step count from
    const double delay = m_switchTime;
    if (GameData::Instance()->IsFirstTime()) {
        if (index == 0) {
            // Set now, ahead of the delayed swap, because FirstRunSwap reads the level for its
            // caption and EndTransition reads the mode for its music.
            Static::s_gameMode = GameMode::Normal;
            Static::s_selectedChapter = 0;
            Static::s_selectdLevel = 1;
            // Map names count from 0 with five digits, so level 1 loads "Maps/N_00000".
            const std::optional<std::string> map = Resources::LoadText(Format("Maps/N_{0:00000}", 0));
            ObjectController* hub = ObjectController::Instance();
            if (map && !map->empty() && hub) {
                SetActive(hub->m_btnBackToLevel.get(), true);
                SetActive(hub->m_btnBackToChapter.get(), false);
                std::string text = *map;
                tween::DelayedCall(delay, [self, text] {
                    if (Switch* s = self.get()) s->FirstRunSwap(text);
                });
            }
            // The jump skips the screens between, so the end step counts from 2: 2 + 1 gives 3,
            // the game screen, and its music.
            from = kLevelList;
            FadeOutMusic();
        } else if (index == kLevelList) {
            FadeOutMusic();
        }
    } else {
        tween::DelayedCall(delay, [self, index, done] {
            if (Switch* s = self.get()) s->ForwardSwap(index, done);
        });
        // Only the step into the game screen changes the tune, so the old one fades out under the
        // overlay. Between the other screens "MainBg" plays on.
        if (index == kLevelList) FadeOutMusic();
    }
    StartOverlay([self, from] {
        if (Switch* s = self.get()) s->EndTransition(from + 1);
    });
    return true;
}

void Switch::ForwardSwap(int index, const std::function<void()>& done) {
    Fx2("Switch2");
    ObjectController* hub = ObjectController::Instance();
    if (hub && !hub->m_canvas.empty()) {
        const int arrival = index + 1;
        if (GameObject* next = Screen(hub, arrival)) {
            next->SetActive(true);
            DressFor(hub, arrival);
        }
        SetActive(Screen(hub, index), false);
    }
    // Runs after the canvases have changed, so the callback finds the arrival screen already
    // active.
    if (done) done();
}

void Switch::FirstRunSwap(const std::string& map) {
    Fx2("Switch2");
    ObjectController* hub = ObjectController::Instance();
    if (hub && !hub->m_canvas.empty()) {
        if (hub->m_canvas.size() > kGameScreen) SetActive(Screen(hub, kGameScreen), true);
        SetActive(Screen(hub, 0), false);
    }
    if (hub) {
        SetActive(hub->m_canvasMain.get(), true);
        SetActive(hub->m_mainTextLevelBg.get(), true);
        if (Text* caption = hub->m_textLevel.get()) caption->SetText(Format("Lv.{0}", Static::s_selectdLevel));
    }
    // With exceptions turned off, malformed text yields a discarded JSON value instead of throwing
    // out of the delayed call.
    if (TileManager* board = TileManager::Instance()) board->LoadGameMap(nlohmann::json::parse(map, nullptr, false));
}

bool Switch::OnReSwitch(int index, std::function<void()> done) {
    if (m_isSwitching) return false;
    Fx2("Switch1");
    m_isSwitching = true;
    // Going back from the game screen returns to "MainBg", so the mode's music fades out first.
    if (index == kGameScreen) FadeOutMusic();
    PickFace();
    Ref<Switch> self(this);
    StartOverlay([self, index] {
        if (Switch* s = self.get()) s->EndTransition(index - 1);
    });
    tween::DelayedCall(m_switchTime, [self, index, done] {
        if (Switch* s = self.get()) s->BackSwap(index, done);
    });
    return true;
}

void Switch::BackSwap(int index, const std::function<void()>& done) {
    Fx2("Switch2");
    ObjectController* hub = ObjectController::Instance();
    if (hub && !hub->m_canvas.empty()) {
        const int arrival = index - 1;
        if (arrival >= 0) {
            // The title shows no banner; OnSwitch(0) calls SetAds when the player leaves it again.
            if (arrival == 0) AdsManager::Instance()->HideBanner();
            SetActive(Screen(hub, arrival), true);
            DressFor(hub, arrival);
        }
        SetActive(Screen(hub, index), false);
    }
    if (done) done();
}

void Switch::EndTransition(int arrival) {
    if (AnimatorCallback* overlay = m_animator.get()) overlay->gameObject()->SetActive(false);
    // Cleared before the early returns below, so a missing sound manager or an arrival outside 0
    // to 3 can't leave the switcher refusing requests.
    m_isSwitching = false;
    if (arrival < 0 || arrival >= kScreens) return;
    SoundManager* sound = Sound();
    if (!sound) return;
    const std::string music = MusicFor(arrival);
    if (!music.empty()) sound->PlayBg(music);
    // Needed after PlayBg because an earlier fade-out leaves the source at or near volume 0, and
    // PlayBg doesn't touch the volume.
    sound->FadeInBg();
}
