// A chapter button.
#include "_Scripts/ButtonChapter.h"

#include <algorithm>
#include <cmath>

#include "_Scripts/CanvasChapter.h"
#include "_Scripts/ObjectController.h"
#include "_Scripts/Static.h"
#include "_Scripts/TileManager.h"
#include "_Scripts/_Utils/LevelListAdapter.h"
#include "_Scripts/_Utils/SoundManager.h"
#include "_Scripts/_Utils/Switch.h"
#include "engine/text/Format.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {
// Shows a chapter's progress and turns a clean tap into opening its level list. While enabled, the
// button listens to gestures: a touch on it shrinks it, a drag start marks the touch as a drag,
// and touch up restores the size and goes on only if there was no drag. Opening stores mode and
// chapter in Static, brings page and theme into line, then has TileManager switch screens.
// Progress is read when the button is enabled, not while it stays on screen.
int RoundHalfEven(float v) { return static_cast<int>(std::nearbyint(std::clamp(v, -2.0e9f, 2.0e9f))); }

// The last cleared level of a chapter, 0 for a chapter index outside the five.
int LastCleared(GameMode mode, int chapter) {
    if (chapter < 0 || chapter >= 5) return 0;
    const size_t c = static_cast<size_t>(chapter);
    switch (mode) {
        case GameMode::Normal: return Static::s_mode1LastLevel[c];
        case GameMode::DarkMode: return Static::s_mode2LastLevel[c];
        case GameMode::Time: return Static::s_mode3LastLevel[c];
        case GameMode::Christmas: break;
    }
    return 0;
}
}  // namespace

// Rounding to the nearest whole number keeps the trip through float from costing a percent: 57
// reads "57%".
std::string ButtonChapter::ProgressText(int cleared) {
    const float f = static_cast<float>(cleared) / 100.0f;
    return Format("{0}%", RoundHalfEven(f * 100.0f));
}

void ButtonChapter::OnEnable() {
    ShowProgress();
    SetGestureInput(true);
}

void ButtonChapter::OnDisable() { SetGestureInput(false); }
void ButtonChapter::OnDestroy() { SetGestureInput(false); }

// Levels count out of 100: 40 cleared fills the bar to 0.4 and reads "40%", and 100 also shows the
// badge. The badge is only switched on here, not off. Christmas buttons return early and keep what
// the scene gave them.
void ButtonChapter::ShowProgress() {
    if (m_gameMode == GameMode::Christmas) return;
    const int n = LastCleared(m_gameMode, m_chapterIndex);
    const float f = static_cast<float>(n) / 100.0f;
    if (f >= 1)
        if (GameObject* clear = m_imageClear.get()) clear->SetActive(true);
    // A cleared chapter reads 100% next to its badge, not what the text held before.
    if (Text* text = m_textComplete.get()) text->SetText(ProgressText(std::min(n, 100)));
    if (Image* fill = m_imageComplete.get()) fill->SetFillAmount(f);
}

// Old subscriptions are dropped first, so a repeated call cannot make a handler run twice, and a
// destroy after a disable finds an empty list.
void ButtonChapter::SetGestureInput(bool enable) {
    for (int id : m_gestureIds) Gestures::Unsubscribe(id);
    m_gestureIds.clear();
    if (!enable) return;
    Ref<ButtonChapter> self(this);
    // Each callback holds a Ref instead of `this`, so a gesture that arrives after the button is
    // gone is ignored.
    auto on = [self](void (ButtonChapter::*handler)(const GestureEvent&)) {
        return [self, handler](const GestureEvent& e) {
            if (ButtonChapter* b = self.get()) (b->*handler)(e);
        };
    };
    m_gestureIds.push_back(Gestures::Subscribe(GestureType::TouchStart, on(&ButtonChapter::OnTouchStart)));
    m_gestureIds.push_back(Gestures::Subscribe(GestureType::TouchUp, on(&ButtonChapter::OnTouchUp)));
    m_gestureIds.push_back(Gestures::Subscribe(GestureType::DragStart, on(&ButtonChapter::OnDragStart)));
}

bool ButtonChapter::IsMine(const GestureEvent& gesture) const {
    GameObject* picked = gesture.pickedObject.get();
    // Chapter buttons can share the tag, so the object itself is compared too.
    return picked && picked->CompareTag(kTag) && picked == gameObject();
}

void ButtonChapter::OnTouchStart(const GestureEvent& gesture) {
    if (IsMine(gesture)) tween::Scale(transform(), Vec3{0.95f, 0.95f, 1}, 0.1);
}

// There is no IsMine check, so a drag that starts elsewhere also cancels the tap.
void ButtonChapter::OnDragStart(const GestureEvent&) {
    m_isDraging = true;
    tween::Scale(transform(), Vec3{1, 1, 1}, 0.1);
}

void ButtonChapter::OnTouchUp(const GestureEvent& gesture) {
    tween::Scale(transform(), Vec3{1, 1, 1}, 0.1);
    // The flag is copied and cleared before the early return; otherwise one drag would swallow the
    // next tap as well.
    const bool dragged = m_isDraging;
    m_isDraging = false;
    if (dragged || !IsMine(gesture)) return;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayFx("Button");

    TileManager* board = TileManager::Instance();
    Switch* switcher = board ? board->m_switcher.get() : nullptr;
    // A tap during a running switch is dropped. A switcher can only come from a board, so past
    // this line board is not null.
    if (!switcher || switcher->m_isSwitching) return;

    ObjectController* hub = ObjectController::Instance();
    LevelListAdapter* list = hub ? hub->m_levelListAdapter.get() : nullptr;
    // The list adapter is shared, so the capacity is set on every tap; otherwise the 500 of a
    // Christmas tap would stay for the next chapter.
    if (list) list->m_capacity = 100;
    switch (m_gameMode) {
        case GameMode::Normal:
            if (hub) hub->LogEventForButton("Click Normal Chapter", Format("Chapter {0}", m_chapterIndex + 1));
            break;
        case GameMode::DarkMode:
            if (hub) hub->LogEventForButton("Click Dark Chapter", Format("Chapter {0}", m_chapterIndex + 1));
            break;
        case GameMode::Time:
            if (hub) hub->LogEventForButton("Click Time Chapter", Format("Chapter {0}", m_chapterIndex + 1));
            break;
        case GameMode::Christmas:
            if (hub) hub->LogEventForButton("Click Xmas Chapter", "Chapter X-Mas");
            if (list) list->m_capacity = 500;
            break;
    }
    // The list opens in the mode of the button tapped, and the screen keeps that mode's page,
    // whatever page or mode an earlier shortcut left behind.
    Static::s_gameMode = m_gameMode;
    // Page index and mode value are the same number, so the cast names the page. ShowPage jumps
    // without a tween.
    if (CanvasChapter* screen = GetComponentInParent<CanvasChapter>())
        if (screen->m_scrollIndex != static_cast<int>(m_gameMode)) screen->ShowPage(static_cast<int>(m_gameMode));
    Static::s_selectedChapter = m_chapterIndex;
    if (hub) hub->SetTheme(m_themeIndex >= 0 ? m_themeIndex : m_chapterIndex);
    // The switch comes last, so mode, chapter, capacity and theme are already set when it begins.
    board->OnSwitch(1, nullptr);
}
