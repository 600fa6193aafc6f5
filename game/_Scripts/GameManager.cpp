// The play controller.
#include "_Scripts/GameManager.h"

#include <algorithm>
#include <cmath>

#include "_Scripts/Mouse.h"
#include "_Scripts/ObjectController.h"
#include "_Scripts/Static.h"
#include "_Scripts/Tile.h"
#include "_Scripts/TileManager.h"
#include "_Scripts/_Global/GameData.h"
#include "_Scripts/_Popup/PopupController.h"
#include "_Scripts/_Popup/PopupFail.h"
#include "_Scripts/_Popup/PopupResult.h"
#include "_Scripts/_Utils/SoundManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/loop/Time.h"
#include "engine/text/Format.h"

using namespace engine;

namespace {

// One name for starting and stopping, so GameStart, Replay and LevelClear all act on the same
// countdown. A different spelling in one of them would leave a countdown running.
constexpr const char* kTimerRoutine = "Timer";

bool IsStraight(SwipeDirection d) {
    return d == SwipeDirection::Left || d == SwipeDirection::Right || d == SwipeDirection::Up ||
           d == SwipeDirection::Down;
}

// Casting a float outside the int range is undefined in C++, so the ends are clamped first and NaN
// becomes 0. The upper test uses 2147483648 because a float can't hold INT32_MAX exactly. Inside
// the range the fraction is dropped towards zero: 29.9 gives 29 and -0.5 gives 0.
int32_t TruncateToInt(float f) {
    if (std::isnan(f)) return 0;
    if (f >= 2147483648.0f) return INT32_MAX;
    if (f <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(f);
}

// Trail offsets by step direction.
Vec2 HeadStep(SwipeDirection d) {
    // The head covers 0.1 units per tween update, whatever the frame time. It is therefore only
    // roughly level with the cat, and TrailStepEnd puts it exactly on the tile.
    switch (d) {
        case SwipeDirection::Up: return {0, 0.1f};
        case SwipeDirection::Down: return {0, -0.1f};
        case SwipeDirection::Right: return {0.1f, 0};
        case SwipeDirection::Left: return {-0.1f, 0};
        default: return {0, 0};
    }
}
// One whole tile in the step direction. Tiles lie 2 units apart, the same spacing that
// StepDirection tests for.
Vec2 CheckOffset(SwipeDirection d) {
    switch (d) {
        case SwipeDirection::Up: return {0, 2};
        case SwipeDirection::Down: return {0, -2};
        case SwipeDirection::Right: return {2, 0};
        case SwipeDirection::Left: return {-2, 0};
        default: return {0, 0};
    }
}
Vec2 DeadEndOffset(SwipeDirection d) { return CheckOffset(d) * 0.5f; }

// A duration authored as a decimal float, as the decimal it stands for (0.2f is 0.2 s, not
// 0.2000000030 s, so a walk of n tiles ends on the frame of n x 0.2 s).
double Seconds(float f) { return std::round(static_cast<double>(f) * 1e6) / 1e6; }

// Leaves z out on purpose: PlanTrail gives points a z of 0 or 5, so two points on the same tile
// may differ there and must still count as equal.
bool SameXY(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y; }

void AddPoint(LineRenderer& line, Vec3 p) {
    const int n = line.positionCount();
    line.SetPositionCount(n + 1);
    line.SetPosition(n, p);
}
// Drops the newest point, since the head of the trail is the last point of the line. The max keeps
// an empty line at 0 points.
void RemoveHead(LineRenderer& line) { line.SetPositionCount(std::max(0, line.positionCount() - 1)); }

// Enables a popup holder (its popup is built at once) and gives the popup, or none.
GameObject* OpenHolder(const Ref<QVAutoLoader>& holder) {
    // The holder has to be enabled before its popup is looked up, because enabling is what builds
    // it. If the child reference is unset, the holder's first child object is taken instead.
    QVAutoLoader* h = holder.get();
    if (!h) return nullptr;
    h->gameObject()->SetActive(true);
    if (GameObject* popup = h->child.get()) return popup;
    return h->gameObject()->childCount() > 0 ? h->gameObject()->child(0) : nullptr;
}

// Writes a level-end popup's "Level {0}" caption into its level text.
template <class Popup>
void SetLevelCaption(GameObject* popup, const std::string& caption) {
    // Does nothing when the popup is null, lacks the expected component or has no level text, so
    // callers can pass on whatever OpenHolder returned.
    Popup* p = popup ? popup->GetComponent<Popup>() : nullptr;
    if (Text* text = p ? p->m_textLevel.get() : nullptr) text->SetText(caption);
}

void PlayFirstChildState(const Ref<QVAutoLoader>& holder, const char* state) {
    QVAutoLoader* h = holder.get();
    if (!h || h->gameObject()->childCount() == 0) return;
    // A tutorial popup without its animator is skipped; the move goes on regardless.
    if (auto* animator = h->gameObject()->child(0)->GetComponent<Animator>()) animator->Play(state);
}

// Makes the marker a child of the tile and centres it there. SetParent with false keeps the local
// values rather than the world position, so the position must then be zeroed. A RectTransform also
// needs its anchors in the middle, or a zero anchored position would not mean the tile's centre.
void SettleOn(Transform* marker, Tile* tile) {
    if (!marker || !tile) return;
    marker->SetParent(tile->transform(), false);
    if (auto* rt = dynamic_cast<RectTransform*>(marker)) {
        rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rt->SetAnchoredPosition({0, 0});
    } else {
        marker->SetLocalPosition({0, 0, 0});
    }
}

}  // namespace

// The three direction tables share one index order, which is also the order of Tile::m_isWall: 0
// left, 1 right, 2 up, 3 down. m_reversDirIndex pairs 0 with 1 and 2 with 3. In m_dirPos, x is the
// column change and y the row change, so moving up goes to the next higher row. Reorder one table
// and the others, and the wall data, must follow.
GameManager::GameManager()
    : m_tiles(std::make_shared<TileRows>()),
      m_dirList{SwipeDirection::Left, SwipeDirection::Right, SwipeDirection::Up, SwipeDirection::Down},
      m_dirPos{{-1, 0}, {1, 0}, {0, 1}, {0, -1}},
      m_reversDirIndex{1, 0, 3, 2} {}

GameManager* GameManager::Instance() { return m_instance.get(); }

// The first instance to wake keeps the slot; a later one doesn't replace it while it is still set.
void GameManager::Awake() {
    if (!m_instance) m_instance = this;
}

// Applies the trail and joypad settings again each time the screen is enabled, so a change made
// while it was disabled shows up here.
void GameManager::OnEnable() {
    SetFootPrint();
    SetJoyPad();
    s_isActive = true;
}

void GameManager::OnDisable() {
    if (GameObject* pad = m_joyPad.get()) pad->SetActive(false);
    s_isActive = false;
}

// Gesture subscriptions are held by id outside this object, so they must be given back before it
// goes.
void GameManager::OnDestroy() {
    for (int id : m_gestureIds) Gestures::Unsubscribe(id);
    m_gestureIds.clear();
}

// Gives the index shared by the direction tables and the wall flags. It is -1 for None and for
// directions that are not straight, so callers must check before using it as an index.
int GameManager::SideOf(SwipeDirection d) const {
    for (size_t i = 0; i < m_dirList.size(); ++i)
        if (m_dirList[i] == d) return static_cast<int>(i);
    return -1;
}

// Before GameStart has set m_mouse, the board's start object stands in for the cat. The result can
// still be null, and callers test for that.
Mouse* GameManager::CatMouse() const {
    Transform* cat = m_mouse.get();
    if (!cat) {
        TileManager* board = TileManager::Instance();
        cat = board ? board->m_start.get() : nullptr;
    }
    return cat ? cat->gameObject()->GetComponent<Mouse>() : nullptr;
}

Tile* GameManager::CatTile() const {
    TileManager* board = TileManager::Instance();
    return board ? board->CatTile() : nullptr;
}

// Down is the rest pose at 0 degrees, and None falls to the same value. This scale differs from
// ArrowAngle, where 0 points right, so the two can't be swapped.
float GameManager::FacingAngle(SwipeDirection d) {
    switch (d) {
        case SwipeDirection::Up: return 180;
        case SwipeDirection::Right: return 90;
        case SwipeDirection::Left: return 270;
        default: return 0;
    }
}

float GameManager::ArrowAngle(SwipeDirection d) {
    switch (d) {
        case SwipeDirection::Up: return 90;
        case SwipeDirection::Down: return 270;
        case SwipeDirection::Left: return 180;
        default: return 0;
    }
}

// Names the step between two neighbouring tile positions, for example (4,2) to (6,2) is Right.
// Each axis must match the 2-unit spacing to within about 0.00001, because the squared distance is
// compared with 1e-10. Longer, diagonal or zero steps give None.
SwipeDirection GameManager::StepDirection(Vec3 from, Vec3 to) {
    const float dx = to.x - from.x, dy = to.y - from.y;
    auto near = [&](float x, float y) { return (dx - x) * (dx - x) + (dy - y) * (dy - y) < 1e-10f; };
    if (near(2, 0)) return SwipeDirection::Right;
    if (near(-2, 0)) return SwipeDirection::Left;
    if (near(0, 2)) return SwipeDirection::Up;
    if (near(0, -2)) return SwipeDirection::Down;
    return SwipeDirection::None;
}

// Minutes appear only when there are some: 1, 5, 0 gives "1:05:" with a small "00", while 0, 9, 99
// gives "9:" with a small "99".
std::string GameManager::TimerText(int minutes, int seconds, float hundredths) {
    if (minutes != 0) return Format("{0}:{1:00}:<size=30>{2:00}</size> ", minutes, seconds, hundredths);
    return Format("{0}:<size=30>{1:00}</size> ", seconds, hundredths);
}

// ---- Level start ----

void GameManager::GameStart() {
    // A new start: delayed calls and reveals of an earlier one no longer act.
    ++m_playToken;
    // Cleared before anything else, since LevelClear refuses to act while it is set.
    m_isTimeOut = false;
    TileManager* board = TileManager::Instance();
    ObjectController* oc = ObjectController::Instance();
    // Both ends must exist and be active for the board to count as laid out. Otherwise the whole
    // set-up is skipped and only the tutorial part below runs.
    const bool laidOut = board && board->m_start && board->m_end && board->m_start->gameObject()->activeSelf() &&
                         board->m_end->gameObject()->activeSelf();
    if (laidOut) {
        // Reset before the scan below, which only ever sets it. PlanWalk reads this flag to decide
        // whether the end tile may clear the level.
        board->m_hasGiftOnBoard = false;
        if (oc) {
            // The chapter is stored from 0 and logged from 1: chapter 0, level 7 becomes "Start
            // 1_0007". The Christmas mode has no chapters and logs just "Start 0007".
            const std::string chapterLevel =
                Format("Start {0}_{1:0000}", Static::s_selectedChapter + 1, Static::s_selectdLevel);
            switch (Static::s_gameMode) {
                case GameMode::Normal: oc->LogEventForLevel("Normal Level", chapterLevel); break;
                case GameMode::DarkMode: oc->LogEventForLevel("Dark Level", chapterLevel); break;
                case GameMode::Time: oc->LogEventForLevel("Time Level", chapterLevel); break;
                case GameMode::Christmas:
                    oc->LogEventForLevel("XMas Level", Format("Start {0:0000}", Static::s_selectdLevel));
                    break;
            }
        }
        // One gift is enough to know: the scan stops there.
        for (const TileRow& row : *board->m_tiles) {
            for (const auto& t : row)
                if (const Tile* tile = t.get(); tile && tile->m_tileType == TileType::Gift) {
                    board->m_hasGiftOnBoard = true;
                    break;
                }
            if (board->m_hasGiftOnBoard) break;
        }
        board->Replay();

        m_isMoving = false;
        if (LineRenderer* l1 = m_lineRenderer.get()) {
            l1->SetPositionCount(0);
            l1->sortingLayerName = "Game";
            l1->sortingOrder = 0;
        }
        // Shares the board's own rows instead of copying them, so changes to the board are seen by
        // the walk planner too.
        m_tiles = board->m_tiles;
        LineRenderer* l2 = m_lineRenderer2.get();
        if (Static::s_gameMode == GameMode::DarkMode) {
            if (l2) {
                l2->gameObject()->SetActive(true);
                l2->SetPositionCount(0);
                l2->sortingLayerName = "Game";
                l2->sortingOrder = 1;
            }
        } else {
            if (l2) l2->gameObject()->SetActive(false);
            if (Static::s_gameMode == GameMode::Time && m_textTimer) {
                const int columns = m_tiles->empty() ? 0 : static_cast<int>((*m_tiles)[0].size());
                // Three seconds per column of the first row: a board 10 columns wide gives 30
                // seconds, shown as "30:" with a small "00". An empty board gives 0.
                m_limitedTime = static_cast<float>(3 * columns);
                const int s = TruncateToInt(m_limitedTime);
                m_textTimer->SetText(TimerText(s / 60, s % 60, 0));
                // Holds moves back during the half-second lead-in, so the player can't walk before
                // the countdown starts. The callback below lifts the lock.
                m_isMoving = true;
                const uint64_t token = m_playToken;
                Ref<GameManager> self(this);
                Invoke("GameStart (lead-in done)", 0.5, [self, token] {
                    GameManager* gm = self.get();
                    // A replay inside the lead-in has its own; this one must not start a second countdown.
                    if (!gm || gm->m_playToken != token) return;
                    gm->m_isMoving = false;
                    if (TileManager* b = TileManager::Instance()) b->TimerStart();
                    // Stops a countdown that may still be running under this name before starting
                    // a new one, so that two never write the same text.
                    gm->StopCoroutine(kTimerRoutine);
                    gm->StartCoroutine(kTimerRoutine, gm->Timer());
                });
            }
        }
        board->EraseHint();
        Static::s_selectedTile = TileType::None;
        if (m_imageEndHouse && oc) m_imageEndHouse->SetSprite(oc->m_endHouse);
        if (oc && !oc->m_completeSprites.empty()) {
            // k is used as an index without a further check, which relies on Range leaving out its
            // upper bound. The test for an empty list above keeps that range from being empty.
            const int k = Random::Range(0, static_cast<int32_t>(oc->m_completeSprites.size()));
            if (Image* complete = m_imageComplete.get()) {
                complete->SetSprite(oc->m_completeSprites[static_cast<size_t>(k)]);
                complete->gameObject()->SetActive(false);
            }
        }
        // From here on CatMouse finds the cat through m_mouse, so this must come before the sprite
        // and arrow steps below.
        m_mouse = board->m_start;
        Mouse* mouse = CatMouse();
        if (oc && mouse && mouse->m_pipkin)
            if (auto* img = mouse->m_pipkin->gameObject()->GetComponent<Image>()) img->SetEnabled(true);
        if (Tile* tile = CatTile()) {
            // The tile is looked up again by row and column in m_tiles, so that walks start from
            // an entry of the rows the planner steps through. Outside the rows m_distTile stays
            // null, no arrows are shown and MoveMouse falls back to CatTile.
            m_startPos = tile->m_pos;
            const int r = tile->Row(), c = tile->Column();
            m_distTile = nullptr;
            if (r >= 0 && static_cast<size_t>(r) < m_tiles->size() && c >= 0 &&
                static_cast<size_t>(c) < (*m_tiles)[static_cast<size_t>(r)].size())
                m_distTile = (*m_tiles)[static_cast<size_t>(r)][static_cast<size_t>(c)];
        }
        // The board gives up its gesture input before the game takes it, so that one swipe isn't
        // handled by both.
        board->SetGestureInput(false);
        SetGestureInput(true);
        std::vector<SwipeDirection> open;
        // At the start there is no way back to leave out, so each side without a wall gets an
        // arrow.
        if (Tile* t = m_distTile.get())
            for (size_t i = 0; i < 4; ++i)
                if (!t->m_isWall[i]) open.push_back(m_dirList[i]);
        if (mouse) mouse->SetArrow(open);
    }

    // Tutorials.
    if (board && board->m_isEditor) return;
    GameData* data = GameData::Instance();
    PopupController* pc = PopupController::Instance();
    Ref<QVAutoLoader> chosen;
    if (data->IsFirstTime()) {
        // Clearing both flags makes a first-time player begin the tutorial again at its first step
        // on each start, until SetTutorialData ends the first-time state.
        data->SetIsDoneTutorial1(false);
        data->SetIsDoneTutorial2(false);
        if (pc) chosen = pc->m_popupTutorial;
    } else if (Static::s_gameMode == GameMode::Christmas && Static::s_selectdLevel == 1) {
        if (pc) chosen = pc->m_popupTutorial2;
    } else {
        return;
    }
    if (pc && chosen) OpenHolder(chosen);
}

// The early return makes repeated calls harmless: enabling twice would otherwise subscribe each
// handler twice and answer each swipe twice. Disabling gives back all the stored ids.
void GameManager::SetGestureInput(bool enable) {
    if (enable == m_touchEnable) return;
    m_touchEnable = enable;
    if (!enable) {
        for (int id : m_gestureIds) Gestures::Unsubscribe(id);
        m_gestureIds.clear();
        return;
    }
    // The handlers hold a Ref instead of a bare this, so a gesture that arrives after the object
    // is gone finds null and does nothing.
    Ref<GameManager> self(this);
    auto on = [self](void (GameManager::*handler)(const GestureEvent&)) {
        return [self, handler](const GestureEvent& e) {
            if (GameManager* gm = self.get()) (gm->*handler)(e);
        };
    };
    m_gestureIds.push_back(Gestures::Subscribe(GestureType::TouchStart, on(&GameManager::OnTouchStart)));
    m_gestureIds.push_back(Gestures::Subscribe(GestureType::DragStart, on(&GameManager::OnDragStart)));
    m_gestureIds.push_back(Gestures::Subscribe(GestureType::Drag, on(&GameManager::OnDrag)));
    m_gestureIds.push_back(Gestures::Subscribe(GestureType::DragEnd, on(&GameManager::OnDragEnd)));
    m_gestureIds.push_back(Gestures::Subscribe(GestureType::TouchUp, on(&GameManager::OnTouchUp)));
}

namespace {
bool PickedJoyPad(const GestureEvent& g) {
    GameObject* picked = g.pickedObject.get();
    return picked && picked->CompareTag("JoyPad");
}
}  // namespace

void GameManager::OnDragStart(const GestureEvent& gesture) {
    // Scales the gesture position to 750 by 1334 units, the same scale OnDrag uses, so the first
    // drag event gives a true difference and the pad doesn't jump.
    if (PickedJoyPad(gesture)) m_prevPos = gesture.position * Vec2{750, 1334};
}

void GameManager::OnDrag(const GestureEvent& gesture) {
    // Moving the joypad comes before the m_isMoving test and returns early, so the pad can be
    // dragged during a walk and such a drag never moves the cat.
    if (PickedJoyPad(gesture)) {
        const Vec2 p = gesture.position * Vec2{750, 1334};
        if (GameObject* pad = m_joyPad.get())
            if (RectTransform* rt = pad->rectTransform()) {
                // Adds only the change since the last event, which keeps the grip point under the
                // finger. The clamp limits the pad to 450 either side of its anchor, 450 below and
                // 550 above.
                Vec2 at = rt->anchoredPosition() + (p - m_prevPos);
                at.x = std::clamp(at.x, -450.0f, 450.0f);
                at.y = std::clamp(at.y, -450.0f, 550.0f);
                rt->SetAnchoredPosition(at);
            }
        m_prevPos = p;
        return;
    }
    // Drag events keep coming while the finger moves. This lock, set by StartMove and lifted by
    // ReleaseInput, makes one walk finish before the next begins.
    if (m_isMoving) return;
    const SwipeDirection swipe = gesture.swipe;
    TileManager* board = TileManager::Instance();
    if (board && board->m_isEditor) {
        if (!IsStraight(swipe)) return;
    } else {
        GameData* data = GameData::Instance();
        const bool done1 = data->IsDoneTutorial1();
        const bool done2 = data->IsDoneTutorial2();
        // First tutorial step: only a swipe up counts, and the hint animation is switched to its
        // empty state before the cat moves. The flag itself changes later, in SetTutorialData,
        // once the walk is over.
        if (!done1) {
            Mouse* mouse = CatMouse();
            if (swipe != SwipeDirection::Up || !mouse || !mouse->IsMovableDirection(SwipeDirection::Up)) return;
            if (PopupController* pc = PopupController::Instance())
                PlayFirstChildState(pc->m_popupTutorial, "Tutorial - Empty");
            StartMove(SwipeDirection::Up);
            return;
        }
        // Second tutorial step: other directions are ignored until a downward walk has been made.
        if (!done2 && swipe != SwipeDirection::Down) return;
        if (!IsStraight(swipe)) return;
    }
    Mouse* mouse = CatMouse();
    if (mouse && mouse->IsMovableDirection(swipe)) StartMove(swipe);
}

// The pad handlers, which the keys also use, apply the same two conditions as a swipe: no walk
// under way, and the cat able to go that way.
void GameManager::OnJoyPadLeft() {
    Mouse* mouse = CatMouse();
    if (!m_isMoving && mouse && mouse->IsMovableDirection(SwipeDirection::Left)) StartMove(SwipeDirection::Left);
}
void GameManager::OnJoyPadRight() {
    Mouse* mouse = CatMouse();
    if (!m_isMoving && mouse && mouse->IsMovableDirection(SwipeDirection::Right)) StartMove(SwipeDirection::Right);
}
void GameManager::OnJoyPadUp() {
    Mouse* mouse = CatMouse();
    if (!m_isMoving && mouse && mouse->IsMovableDirection(SwipeDirection::Up)) StartMove(SwipeDirection::Up);
}
void GameManager::OnJoyPadDown() {
    Mouse* mouse = CatMouse();
    if (!m_isMoving && mouse && mouse->IsMovableDirection(SwipeDirection::Down)) StartMove(SwipeDirection::Down);
}

void GameManager::Update() {
    // One key per frame, in this order; a held key does not repeat.
    if (Input::GetKeyDown(KeyCode::UpArrow) || Input::GetKeyDown(KeyCode::W)) OnJoyPadUp();
    else if (Input::GetKeyDown(KeyCode::DownArrow) || Input::GetKeyDown(KeyCode::S)) OnJoyPadDown();
    else if (Input::GetKeyDown(KeyCode::LeftArrow) || Input::GetKeyDown(KeyCode::A)) OnJoyPadLeft();
    else if (Input::GetKeyDown(KeyCode::RightArrow) || Input::GetKeyDown(KeyCode::D)) OnJoyPadRight();
}

// Lists the open sides of a tile apart from the way back. Arriving by Right (index 1) leaves out
// index 0, Left. A null tile or an unknown direction gives an empty list. PlanWalk applies the
// same rule inline, so a change here belongs there too.
std::vector<SwipeDirection> GameManager::CheckDirection(const Tile* tile, SwipeDirection passDirection) const {
    std::vector<SwipeDirection> out;
    const int i = SideOf(passDirection);
    if (!tile || i < 0) return out;
    for (int j = 0; j < 4; ++j)
        if (!tile->m_isWall[static_cast<size_t>(j)] && j != m_reversDirIndex[static_cast<size_t>(i)])
            out.push_back(m_dirList[static_cast<size_t>(j)]);
    return out;
}

// Moves the tutorial on by one step after each finished walk: the first sets flag 1 and shows the
// second animation, the next sets flag 2, hides the popup and ends the first-time state. With both
// flags set it does nothing. Hint walks don't reach it, as they release input with advanceTutorial
// false.
void GameManager::SetTutorialData() {
    TileManager* board = TileManager::Instance();
    if (board && board->m_isEditor) return;
    GameData* data = GameData::Instance();
    const bool done1 = data->IsDoneTutorial1();
    const bool done2 = data->IsDoneTutorial2();
    PopupController* pc = PopupController::Instance();
    if (!done1 && !done2) {
        data->SetIsDoneTutorial1(true);
        if (pc) PlayFirstChildState(pc->m_popupTutorial, "Tutorial - 2");
    } else if (done1 && !done2) {
        data->SetIsDoneTutorial2(true);
        if (pc)
            if (QVAutoLoader* holder = pc->m_popupTutorial.get()) holder->gameObject()->SetActive(false);
        data->SetIsFirstTime(false);
    }
}

void GameManager::SetFootPrint() {
    LineRenderer* l1 = m_lineRenderer.get();
    if (!l1) return;
    const Material& m = GameData::Instance()->IsFootPrint() ? m_materialFoot : m_materialLine;
    l1->texture = m.texture;
    l1->textureMode = m.textureMode;
    l1->textureScale = m.textureScale;
    l1->SetColor(m.color);
    l1->SetWidth(m.width);
}

// Leaves the pad alone while this object is inactive in the hierarchy, so a settings change can't
// bring it up over another screen. ShowJoyPadSetting has no such test and is what ReleaseInput
// uses after a walk.
void GameManager::SetJoyPad() {
    GameObject* pad = m_joyPad.get();
    if (!pad || !gameObject()->activeInHierarchy()) return;
    pad->SetActive(GameData::Instance()->IsJoyPad());
}

void GameManager::ShowJoyPadSetting() {
    if (GameObject* pad = m_joyPad.get()) pad->SetActive(GameData::Instance()->IsJoyPad());
}

void GameManager::Reset() {
    if (TileManager* board = TileManager::Instance()) {
        board->m_hasGiftOnBoard = false;
        board->ResetTiles();
    }
    SetGestureInput(false);
}

// ---- The walk ----

void GameManager::StartMove(SwipeDirection direction) {
    // The lock is taken before anything is built, and m_selectedDirection tells the planner that
    // the player has already chosen at the first tile.
    m_isMoving = true;
    m_selectedDirection = true;
    if (Mouse* mouse = CatMouse()) mouse->SetArrow({});
    MoveMouse(direction);
}

// Works out the whole walk before anything moves. The cat follows a corridor by itself and stops
// at a junction, a dead end, a gift, the edge or the end tile. The result holds the tiles entered
// without the start, the last direction, the ways open at the stop and whether the level is
// cleared. A null start gives an empty plan.
GameManager::WalkPlan GameManager::PlanWalk(Tile* start, SwipeDirection direction, bool selected) {
    WalkPlan plan;
    plan.current = direction;
    if (!start) return plan;
    TileManager* board = TileManager::Instance();
    const bool giftOnBoard = board && board->m_hasGiftOnBoard;
    const TileRows& rows = *m_tiles;
    size_t width = 0;
    // Rows may differ in length, so the longest sets the stride. Each (row, column) pair then has
    // its own entry in m_walkSeen.
    for (const TileRow& row : rows) width = std::max(width, row.size());
    m_walkSeen.assign(rows.size() * width, 0);

    Tile* t = start;
    SwipeDirection d = direction;
    int ways[4];
    int wayCount = 0;
    for (;;) {
        // Tested before the junction rules, so the end tile clears the level even with several
        // ways out. While a gift is still on the board it counts as an ordinary tile and the cat
        // may walk through it.
        if (t->m_tileType == TileType::End && !giftOnBoard) {
            plan.clear = true;
            break;
        }
        const int in = SideOf(d);
        wayCount = 0;
        if (in >= 0)
            for (int j = 0; j < 4; ++j)
                if (!t->m_isWall[static_cast<size_t>(j)] && j != m_reversDirIndex[static_cast<size_t>(in)])
                    ways[wayCount++] = j;
        if (wayCount == 0) break;
        // A junction normally ends the walk. At the starting tile the player's swipe has made that
        // choice, so the flag lets the first round pass and is then used up.
        if (selected) selected = false;
        else if (wayCount > 1) break;
        // Comes after the ways have been collected, so a walk that stops at a gift still reports
        // where the cat can go next.
        if (t->m_tileType == TileType::Gift) break;
        // The only way on may be a bend. Entering by Right a tile open to the left and up leaves
        // just Up, so the walk turns without asking the player.
        if (wayCount == 1) d = m_dirList[static_cast<size_t>(ways[0])];
        const int side = SideOf(d);
        if (side < 0) break;
        // Reached with a wall only when several ways were open and the chosen one is not among
        // them. The flag is used up by then, so the next round stops at the junction test and the
        // loop can't spin.
        if (t->m_isWall[static_cast<size_t>(side)]) continue;  // walled: the rules run again here
        const int r = t->Row(), c = t->Column();
        const int nr = r + static_cast<int>(m_dirPos[static_cast<size_t>(side)].y);
        const int nc = c + static_cast<int>(m_dirPos[static_cast<size_t>(side)].x);
        // The edge test measures the row the cat would enter.
        if (nr < 0 || static_cast<size_t>(nr) >= rows.size() || nc < 0 ||
            static_cast<size_t>(nc) >= rows[static_cast<size_t>(nr)].size())
            break;
        // A corridor that closes on itself: the same step from the same tile again ends the walk.
        if (r >= 0 && c >= 0 && static_cast<size_t>(r) < rows.size() && static_cast<size_t>(c) < width) {
            // One byte per tile with one bit per side. With a width of 10, leaving row 2, column 3
            // to the right sets bit 1 (value 2) in entry 23. Crossing the same tile in another
            // direction is still allowed, as that uses a different bit.
            uint8_t& seen = m_walkSeen[static_cast<size_t>(r) * width + static_cast<size_t>(c)];
            const uint8_t bit = static_cast<uint8_t>(1u << side);
            if (seen & bit) break;
            seen |= bit;
        }
        Tile* next = rows[static_cast<size_t>(nr)][static_cast<size_t>(nc)].get();
        if (!next) break;
        t = next;
        plan.tiles.push_back(t);
    }
    plan.current = d;
    plan.waysOn.reserve(static_cast<size_t>(wayCount));
    for (int i = 0; i < wayCount; ++i) plan.waysOn.push_back(m_dirList[static_cast<size_t>(ways[i])]);
    return plan;
}

// Turns a chosen direction into a running walk: plan the tiles, turn them into positions and
// directions, work out the trail depths, then build the arrows and the tween sequence. The Walk is
// shared by the callbacks, so it lives as long as the last of them.
void GameManager::MoveMouse(SwipeDirection direction) {
    if (GameObject* pad = m_joyPad.get()) pad->SetActive(false);
    m_seq = tween::Sequence();
    m_arrowSeq = tween::Sequence();

    // m_distTile is where the previous walk ended, and it moves on to the new destination at once
    // rather than on arrival. The cat's own tile is used only when none is known.
    Tile* start = m_distTile.get();
    if (!start) start = CatTile();
    Transform* cat = m_mouse.get();
    WalkPlan plan = PlanWalk(start, direction, m_selectedDirection);
    m_selectedDirection = false;
    if (!plan.tiles.empty()) m_distTile = plan.tiles.back();

    auto walk = std::make_shared<Walk>();
    walk->path.reserve(plan.tiles.size() + 1);
    walk->directions.reserve(plan.tiles.size() + 1);
    // Entry 0 is where the cat stands now. For each later k, directions[k] is the step that leads
    // into path[k], so both lists keep the same length and can be read with one index.
    walk->path.push_back(cat ? cat->position() : (start ? start->transform()->position() : Vec3{}));
    walk->directions.push_back(direction);
    for (Tile* t : plan.tiles) {
        const Vec3 p = t->transform()->position();
        walk->directions.push_back(StepDirection(walk->path.back(), p));
        walk->path.push_back(p);
    }
    walk->waysOn = std::move(plan.waysOn);
    walk->current = plan.current;
    walk->last = m_distTile;
    walk->clear = plan.clear;
    // Must run before BuildWalkSequence, which calls TrailMoveStart at once and reads walk.z.
    PlanTrail(*walk);

    BuildPreviewArrows(*walk);
    Ref<GameManager> self(this);
    BuildWalkSequence(walk, [self, walk] {
        if (GameManager* gm = self.get()) gm->MoveDone(walk);
    });
}

void GameManager::DestroyPreviewArrows() {
    Transform* parent = m_arrowParent.get();
    if (!parent) return;
    GameObject* go = parent->gameObject();
    // Removed from the back, so the indexes still to come stay valid, and at once, because
    // BuildPreviewArrows counts the children straight afterwards and would tint and animate
    // leftovers.
    for (size_t i = go->childCount(); i-- > 0;) DestroyImmediate(go->child(i));
}

void GameManager::BuildPreviewArrows(const Walk& walk) {
    DestroyPreviewArrows();
    Transform* parent = m_arrowParent.get();
    if (!parent) return;
    Prefab* arrow = m_arrowObjc.get();
    auto place = [&](Vec3 at, SwipeDirection d) {
        GameObject* go = Instantiate(*arrow, parent);
        go->transform()->SetPosition(at);
        go->transform()->SetRotation(ArrowAngle(d));
    };
    if (arrow) {
        // Two arrows per step, one on the tile and one halfway, plus a last one at the
        // destination. A path of 3 points gives 2 x 2 + 1 = 5 arrows.
        for (size_t k = 1; k < walk.path.size(); ++k) {
            const Vec3 a = walk.path[k - 1], b = walk.path[k];
            place(a, walk.directions[k]);
            place(Vec3::Lerp(a, b, 0.5f), walk.directions[k]);
        }
        place(walk.path.back(), walk.directions.back());
    }
    // Red in the Christmas mode and the second chapter, green elsewhere, at half opacity; a
    // flash runs along them from the cat to the destination.
    const bool red = Static::s_gameMode == GameMode::Christmas || Static::s_selectedChapter == 1;
    const Color tint = red ? Color(1, 0, 0, 0.5f) : Color(0, 1, 0, 0.5f);
    GameObject* go = parent->gameObject();
    for (size_t i = 0; i < go->childCount(); ++i) {
        Image* img = go->child(i)->GetComponent<Image>();
        if (img) img->color = tint;
        Ref<Image> ref(img);
        // Each arrow starts its own fade from half to full opacity and back, 0.2 s each way, while
        // the next starts 0.02 s later. That overlap makes the flash appear to run. Arrows may be
        // destroyed in mid-fade, hence the Ref checks.
        m_arrowSeq->AppendCallback([ref] {
            Image* image = ref.get();
            if (!image) return;
            auto fade = tween::To([ref] { return ref ? ref->color.a : 0.0f; },
                                  [ref](float a) {
                                      if (Image* i = ref.get()) i->color.a = a;
                                  },
                                  1.0f, 0.2);
            fade->SetLoops(2, LoopType::Yoyo).SetTarget(Ref<Object>(image));
        });
        m_arrowSeq->AppendInterval(0.02);
    }
    m_arrowSeq->AppendInterval(0.3);
    // Loops until killed, so each path that ends a walk (MoveDone, RemoveFootPrint, TimeOut) must
    // kill the sequence as well as destroy the arrows.
    m_arrowSeq->SetLoops(-1);
}

// Puts a turn and a move in the sequence for each path entry, in that order, so the cat faces the
// way it is about to go. The turns take no time, and a walk of 4 tiles lasts 4 times
// m_moveDuration. Without a cat only the turns are added, and onDone still follows.
void GameManager::BuildWalkSequence(const std::shared_ptr<Walk>& walk, std::function<void()> onDone) {
    Transform* cat = m_mouse.get();
    Mouse* mouse = CatMouse();
    Transform* pipkin = mouse ? mouse->m_pipkin.get() : nullptr;
    Ref<GameManager> self(this);
    for (size_t k = 0; k < walk->path.size(); ++k) {
        if (pipkin) {
            auto turn = tween::LocalRotate(pipkin, FacingAngle(walk->directions[k]), 0);
            turn->SetEase(Ease::Linear);
            m_seq->Append(turn);
        }
        if (!cat) continue;
        if (k == 0) {
            // A move of zero length that puts the cat on the first point; for a hint walk that is
            // the first listed tile. TrailMoveStart runs now, while the sequence is being built,
            // so the trail has its head point before the first update moves it.
            m_seq->Append(tween::Move(cat, walk->path[0], 0));
            TrailMoveStart(*walk);
            continue;
        }
        auto step = tween::Move(cat, walk->path[k], Seconds(m_moveDuration));
        step->SetEase(Ease::Linear)
            .OnUpdate([self, walk, k] {
                if (GameManager* gm = self.get()) gm->TrailHeadAdvance(*walk, k);
            })
            .OnComplete([self, walk, k] {
                if (GameManager* gm = self.get()) gm->TrailStepEnd(*walk, k);
            });
        m_seq->Append(step);
    }
    m_seq->OnComplete(std::move(onDone));
}

void GameManager::SettleCat(Tile* tile) { SettleOn(m_mouse.get(), tile); }

// Unlocks moves a tenth of a second after a walk. The token is the one current when the walk
// ended; GameStart and TimeOut both raise it, so an older release can't lift their lock. The
// joypad comes back before that test, because each walk hid it.
void GameManager::ReleaseInput(uint64_t token, bool advanceTutorial) {
    Ref<GameManager> self(this);
    Invoke("MoveMouse (input release)", 0.1, [self, token, advanceTutorial] {
        GameManager* gm = self.get();
        if (!gm) return;
        gm->ShowJoyPadSetting();
        // A release left over from an earlier start must not unlock a later one.
        if (gm->m_playToken != token) return;
        gm->m_isMoving = false;
        if (advanceTutorial) gm->SetTutorialData();
    });
}

// Ends a player's walk: previews go first, then the trail is trimmed, a gift is picked up, the cat
// settles on its tile and the new arrows appear. LevelClear comes last because it clears those
// arrows again.
void GameManager::MoveDone(const std::shared_ptr<Walk>& walk) {
    if (m_arrowSeq) m_arrowSeq->Kill();
    DestroyPreviewArrows();
    TrailMoveEnd();
    Tile* tile = walk->last.get();
    if (tile && tile->m_tileType == TileType::Gift) {
        // Once taken, the tile must lose its gift type, or PlanWalk would stop there at once and
        // the cat could never leave it.
        tile->m_tileType = TileType::None;
        if (TileManager* board = TileManager::Instance()) board->SetGiftOnCat();
    }
    SettleCat(tile);
    // waysOn leaves out the side the cat came from, so the reverse of the last direction is added.
    // Arriving by Right with Up open gives arrows for Up and Left.
    std::vector<SwipeDirection> arrows = walk->waysOn;
    if (const int i = SideOf(walk->current); i >= 0)
        arrows.push_back(m_dirList[static_cast<size_t>(m_reversDirIndex[static_cast<size_t>(i)])]);
    if (Mouse* mouse = CatMouse()) mouse->SetArrow(arrows);
    ReleaseInput(m_playToken, true);
    if (walk->clear) LevelClear();
}

void GameManager::LevelClear() {
    // A level whose time ran out stays failed.
    if (m_isTimeOut) return;
    Mouse* mouse = CatMouse();
    if (mouse) mouse->SetArrow({});
    SetGestureInput(false);
    ObjectController* oc = ObjectController::Instance();
    if (oc && mouse && mouse->m_pipkin)
        if (auto* img = mouse->m_pipkin->gameObject()->GetComponent<Image>()) img->SetEnabled(false);
    if (Image* complete = m_imageComplete.get()) complete->gameObject()->SetActive(true);
    if (!oc) return;
    if (Static::s_gameMode == GameMode::Time) {
        // The board's timer and the countdown routine are stopped separately, before the result
        // shows, so the time can't run out on a cleared level.
        if (TileManager* board = TileManager::Instance()) board->TimerStop();
        StopCoroutine(kTimerRoutine);
    }
    if (PopupController* pc = PopupController::Instance())
        if (GameObject* popup = OpenHolder(pc->m_popupReult))
            SetLevelCaption<PopupResult>(popup, Format("Level {0}", Static::s_selectdLevel));
    const int32_t level = Static::s_selectdLevel;
    const int32_t chapter = Static::s_selectedChapter;
    // Progress only goes up: replaying level 5 with 12 already reached leaves 12.
    auto raise = [level](int32_t& last) { last = std::max(last, level); };
    // The chapter is used as an index into the per-mode lists, so a value outside 0 to 4 records
    // nothing. The Christmas mode keeps a single number and needs no check.
    const bool chapterOk = chapter >= 0 && chapter < 5;
    switch (Static::s_gameMode) {
        case GameMode::Normal:
            if (chapterOk) raise(Static::s_mode1LastLevel[static_cast<size_t>(chapter)]);
            break;
        case GameMode::DarkMode:
            if (chapterOk) raise(Static::s_mode2LastLevel[static_cast<size_t>(chapter)]);
            break;
        case GameMode::Time:
            if (chapterOk) raise(Static::s_mode3LastLevel[static_cast<size_t>(chapter)]);
            break;
        case GameMode::Christmas: raise(Static::s_mode4LastLevel); break;
    }
    Static::SaveUserData();
}

// Stops the walk in progress, including tweens acting on the cat itself, before the trail is
// emptied. In the other order a late update could draw on a cleared line.
void GameManager::RemoveFootPrint() {
    if (m_seq) {
        m_seq->Kill();
        if (Transform* cat = m_mouse.get()) tween::Kill(cat);
    }
    if (m_arrowSeq) m_arrowSeq->Kill();
    DestroyPreviewArrows();
    ClearTrail();
}

void GameManager::StopGame() {
    RemoveFootPrint();
    if (GameObject* can = m_distCan.get()) Destroy(can);
    m_distCan.reset();
}

// The old countdown must stop before GameStart, because in the Time mode the new one begins only
// after the lead-in. Left running, it could call TimeOut during that half second.
void GameManager::Replay() {
    StopGame();
    StopCoroutine(kTimerRoutine);
    GameStart();
}

// ---- The hint walk ----

void GameManager::MoveHintWithDelay(const std::vector<Tile*>& moveTiles) {
    // Locks moves from the moment the hint is asked for, not when the cat sets off, so the player
    // can't walk away during the wait.
    m_isMoving = true;
    Prefab* marker = m_objCan.get();
    if (!marker || moveTiles.empty() || !moveTiles.back()) {
        MoveHint(moveTiles);
        return;
    }
    GameObject* can = Instantiate(*marker, moveTiles.back()->transform());
    can->transform()->SetLocalScale({1, 1, 1});
    can->transform()->SetLocalPosition({0, 0, 0});
    m_distCan = can;
    // The wait outlasts this call, so the tiles are kept as Refs. Any that are gone when it ends
    // are left out of the list passed to MoveHint.
    std::vector<Ref<Tile>> tiles(moveTiles.begin(), moveTiles.end());
    Ref<GameManager> self(this);
    m_seq = tween::Sequence();
    m_seq->AppendInterval(Seconds(m_durationOfCan)).AppendCallback([self, tiles] {
        GameManager* gm = self.get();
        if (!gm) return;
        if (SoundManager* sound = SoundManager::Instance()) sound->PlayFx2("Hint");
        std::vector<Tile*> list;
        for (const auto& t : tiles)
            if (Tile* p = t.get()) list.push_back(p);
        gm->MoveHint(list);
    });
}

// Walks the given tiles in order without the planner, so junctions and gifts on the way don't stop
// the cat; only the last tile decides the outcome. The tiles should be neighbours, as
// StepDirection gives None for any other step.
void GameManager::MoveHint(const std::vector<Tile*>& moveTiles) {
    if (GameObject* pad = m_joyPad.get()) pad->SetActive(false);
    m_seq = tween::Sequence();
    if (Mouse* mouse = CatMouse()) mouse->SetArrow({});
    // Nothing to walk, but the lock may already be held, so it still has to be released.
    if (moveTiles.empty()) {
        ReleaseInput(m_playToken, false);
        return;
    }
    auto walk = std::make_shared<Walk>();
    walk->path.push_back(moveTiles[0]->transform()->position());
    walk->directions.push_back(moveTiles.size() > 1
                                   ? StepDirection(walk->path[0], moveTiles[1]->transform()->position())
                                   : SwipeDirection::None);
    for (size_t k = 1; k < moveTiles.size(); ++k) {
        const Vec3 p = moveTiles[k]->transform()->position();
        walk->directions.push_back(StepDirection(walk->path.back(), p));
        walk->path.push_back(p);
    }
    Tile* last = moveTiles.back();
    m_distTile = last;
    walk->last = last;
    // Unlike a planned walk, this lists each open side of the last tile, the way back included.
    // HintWalkDone can therefore show the arrows as they are.
    for (size_t i = 0; i < 4; ++i)
        if (!last->m_isWall[i]) walk->waysOn.push_back(m_dirList[i]);
    walk->current = walk->directions.back();
    TileManager* board = TileManager::Instance();
    walk->clear = last->m_tileType == TileType::End && !(board && board->m_hasGiftOnBoard);
    PlanTrail(*walk);
    Ref<GameManager> self(this);
    BuildWalkSequence(walk, [self, walk] {
        if (GameManager* gm = self.get()) gm->HintWalkDone(walk);
    });
}

// Matches MoveDone for the gift, the cat and a possible clear, but removes the target marker
// instead of preview arrows and doesn't advance the tutorial.
void GameManager::HintWalkDone(const std::shared_ptr<Walk>& walk) {
    if (GameObject* can = m_distCan.get()) Destroy(can);
    m_distCan.reset();
    Tile* tile = walk->last.get();
    if (tile && tile->m_tileType == TileType::Gift) {
        tile->m_tileType = TileType::None;
        if (TileManager* board = TileManager::Instance()) board->SetGiftOnCat();
    }
    SettleCat(tile);
    if (Mouse* mouse = CatMouse()) mouse->SetArrow(walk->waysOn);
    ReleaseInput(m_playToken, false);
    if (walk->clear) LevelClear();
}

// ---- The Time-mode countdown ----

Routine GameManager::Timer() {
    const float limit = m_limitedTime;
    float elapsed = 0, fraction = 0;
    int minutes = TruncateToInt(limit) / 60;
    int seconds = TruncateToInt(limit) % 60;
    for (;;) {
        if (!(limit >= elapsed)) {
            TimeOut();
            co_return;
        }
        fraction -= Time::fixedDeltaTime();
        if (fraction < 0) {
            // fraction starts at 0, so the first pass lands here at once: a 30-second limit shows
            // "29:" with "99" on its first step. The last full second shows "0:" with falling
            // hundredths.
            elapsed += 1;
            fraction = 0.99f;
            const int left = TruncateToInt(limit - elapsed);
            minutes = left / 60;
            seconds = left % 60;
        }
        // Shows a clean zero for one step once the limit is passed. The test at the top of the
        // loop then calls TimeOut on the next step and ends the routine.
        if (limit < elapsed) {
            minutes = 0;
            seconds = 0;
            fraction = 0;
        }
        if (Text* text = m_textTimer.get()) text->SetText(TimerText(minutes, seconds, fraction * 100));
        co_await WaitForFixedUpdate{};
    }
}

void GameManager::TimeOut() {
    if (TileManager* board = TileManager::Instance()) board->TimerStop();
    // Play ends here as a clear ends it: nothing moves on, nothing can clear the level, and the
    // lock stays until the next start.
    m_isTimeOut = true;
    // Makes pending releases stale. Without this, a walk that ended just before the time ran out
    // would lift the lock set on the next line.
    ++m_playToken;
    m_isMoving = true;
    if (m_seq) m_seq->Kill();
    if (Transform* cat = m_mouse.get()) tween::Kill(cat);
    if (m_arrowSeq) m_arrowSeq->Kill();
    DestroyPreviewArrows();
    if (GameObject* can = m_distCan.get()) Destroy(can);
    m_distCan.reset();
    if (Mouse* mouse = CatMouse()) mouse->SetArrow({});
    SetGestureInput(false);
    if (PopupController* pc = PopupController::Instance())
        if (GameObject* popup = OpenHolder(pc->m_popupFail))
            SetLevelCaption<PopupFail>(popup, Format("Level {0}", Static::s_selectdLevel));
}

// ---- The trail ----

void GameManager::PlanTrail(Walk& walk) {
    // Gives a point a z of 5 when its y differs from the point before and 0 when it is the same.
    // With 2 remembered, heights 2, 2, 4, 4 give 0, 0, 5, 0. The last height is kept in
    // m_chagnePosY between walks, so the result depends on where the previous one ended.
    walk.z.resize(walk.path.size());
    for (size_t k = 0; k < walk.path.size(); ++k) {
        const float y = walk.path[k].y;
        walk.z[k] = y != m_chagnePosY ? 5.0f : 0.0f;
        m_chagnePosY = y;
    }
}

// Prepares the last point of each line to be the moving head. An empty line gets two points on the
// same spot, a fixed tail and a head. Otherwise a point is added at a corner, so the finished
// segment stays where it is.
void GameManager::TrailMoveStart(const Walk& walk) {
    LineRenderer* l1 = m_lineRenderer.get();
    if (!l1 || walk.path.empty()) return;
    const Vec3 p{walk.path[0].x, walk.path[0].y, walk.z[0]};
    const Vec2 check = CheckOffset(walk.directions[0]);
    auto start = [&](LineRenderer& line) {
        const int n = line.positionCount();
        if (n >= 3) {
            const Vec3 h = line.GetPosition(n - 1), v = line.GetPosition(n - 2);
            // The last segment lies along the move: the old head runs on.
            if (h.x + check.x == v.x || h.y + check.y == v.y) return;
            AddPoint(line, p);
        } else if (n >= 1) {
            AddPoint(line, p);
        } else {
            AddPoint(line, p);
            AddPoint(line, p);
        }
    };
    start(*l1);
    if (Static::s_gameMode == GameMode::DarkMode)
        if (LineRenderer* l2 = m_lineRenderer2.get()) start(*l2);
}

void GameManager::TrailHeadAdvance(const Walk& walk, size_t k) {
    LineRenderer* l1 = m_lineRenderer.get();
    if (!l1 || k >= walk.path.size()) return;
    const int n = l1->positionCount();
    if (n == 0) return;
    const SwipeDirection d = walk.directions[k];
    const Vec3 target = walk.path[k];
    const Vec3 head = l1->GetPosition(n - 1);
    // The step is taken only if it doesn't pass the target. Going right to x = 4, a head at 3.95
    // would reach 4.05, so it waits there for TrailStepEnd to place it.
    const Vec2 p = head.xy() + HeadStep(d);
    bool before = false;
    switch (d) {
        case SwipeDirection::Left: before = p.x >= target.x; break;
        case SwipeDirection::Right: before = p.x <= target.x; break;
        case SwipeDirection::Down: before = p.y >= target.y; break;
        case SwipeDirection::Up: before = p.y <= target.y; break;
        default: break;
    }
    if (before) l1->SetPosition(n - 1, {p.x, p.y, walk.z[k]});
}

// Closes one tile of the walk: plays the step sound, puts the head exactly on the tile and adds a
// second point there as the next head. Points A, head become A, B, B on reaching B.
void GameManager::TrailStepEnd(const Walk& walk, size_t k) {
    LineRenderer* l1 = m_lineRenderer.get();
    if (!l1 || k >= walk.path.size()) return;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayFx("Step");
    const Vec3 target{walk.path[k].x, walk.path[k].y, walk.z[k]};
    auto snap = [&](LineRenderer& line, bool keepOne) {
        const int n = line.positionCount();
        if (n == 0) {
            AddPoint(line, target);
            return;
        }
        line.SetPosition(n - 1, target);
        // If the head lands on the point before it, the cat has gone back over its last segment.
        // A, B, C with the head moved back to B reads A, B, B and shrinks to A, B, which leaves B
        // as the head.
        if (n >= 2 && SameXY(line.GetPosition(n - 1), line.GetPosition(n - 2))) {
            // Back over the last segment: the trail winds up.
            RemoveHead(line);
            if (keepOne && line.positionCount() == 1) AddPoint(line, target);
        } else {
            AddPoint(line, target);
        }
    };
    snap(*l1, true);
    if (Static::s_gameMode != GameMode::DarkMode) return;
    LineRenderer* l2 = m_lineRenderer2.get();
    if (!l2) return;
    snap(*l2, false);
    if (k + 1 == walk.path.size() && walk.waysOn.empty() && l2->positionCount() > 0) {
        // Line 2 reaches half a tile into the dead end.
        const Vec2 off = DeadEndOffset(walk.directions[k]);
        l2->SetPosition(l2->positionCount() - 1, {walk.path[k].x + off.x, walk.path[k].y + off.y, walk.path[k].z});
    }
}

// Removes the spare head that the last step added, so the next walk compares its direction with a
// real segment. Shorter lines are left as they are, which keeps the tail and head of a fresh line.
void GameManager::TrailMoveEnd() {
    for (LineRenderer* line : {m_lineRenderer.get(), m_lineRenderer2.get()}) {
        if (!line) continue;
        const int n = line->positionCount();
        if (n >= 3 && SameXY(line->GetPosition(n - 1), line->GetPosition(n - 2))) RemoveHead(*line);
    }
}

void GameManager::ClearTrail() {
    if (LineRenderer* l1 = m_lineRenderer.get()) l1->SetPositionCount(0);
    if (Static::s_gameMode == GameMode::DarkMode)
        if (LineRenderer* l2 = m_lineRenderer2.get()) l2->SetPositionCount(0);
}
