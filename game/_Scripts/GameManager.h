// The play controller: level start, the three input sources, the cat's walk with its preview
// arrows and trail, the hint walk, the Time-mode countdown and the level clear.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "_Scripts/TileManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "engine/input/Gestures.h"
#include "engine/loop/Routine.h"
#include "engine/render/LineRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class Tile;
class Mouse;

class GameManager : public engine::Behaviour {
public:
    // How a trail line is drawn: the footprint look or the plain line look.
    struct Material {
        engine::Ref<engine::Texture> texture;
        engine::LineTextureMode textureMode = engine::LineTextureMode::Stretch;
        float textureScale = 1;
        engine::Color color = engine::Color::White();
        float width = 0.5f;
    };

    // One planned walk: what the rules of the corridor give for one accepted direction.
    struct WalkPlan {
        std::vector<Tile*> tiles;                        // the tiles entered, in order
        std::vector<engine::SwipeDirection> directions;  // one per path point; [0] as accepted
        engine::SwipeDirection current = engine::SwipeDirection::None;
        std::vector<engine::SwipeDirection> waysOn;  // of the last CheckDirection
        bool clear = false;                          // stopped on the goal with no gift left
    };

    GameManager();

    static GameManager* Instance();

    static inline engine::Ref<GameManager> m_instance;
    static inline bool s_isActive = false;
    engine::Ref<engine::GameObject> m_joyPad;
    std::shared_ptr<TileRows> m_tiles;
    engine::Ref<engine::Transform> m_mouse;
    engine::Vec2 m_startPos{0, 0};
    engine::Ref<Tile> m_distTile;
    bool m_touchEnable = false;
    engine::Ref<engine::Image> m_imageEndHouse;
    engine::Ref<engine::Image> m_imageComplete;
    engine::Ref<engine::LineRenderer> m_lineRenderer;
    engine::Ref<engine::LineRenderer> m_lineRenderer2;
    Material m_materialFoot;
    Material m_materialLine;
    engine::Ref<engine::Transform> m_arrowParent;
    engine::Ref<engine::Prefab> m_arrowObjc;
    float m_moveDuration = 0.2f;
    float m_limitedTime = 0;
    engine::SequencePtr m_seq;
    std::vector<engine::SwipeDirection> m_dirList;
    std::vector<engine::Vec2> m_dirPos;
    std::vector<int> m_reversDirIndex;
    engine::Ref<engine::Text> m_textTimer;
    engine::Vec2 m_prevPos{0, 0};
    bool m_isMoving = false;
    bool m_selectedDirection = false;
    float m_chagnePosY = 0;
    float m_durationOfCan = 0.5f;
    engine::Ref<engine::Prefab> m_objCan;
    engine::Ref<engine::GameObject> m_distCan;
    engine::SequencePtr m_arrowSeq;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    // Level start and input.
    void GameStart();
    void SetGestureInput(bool enable);
    void SetDisableTouch() { SetGestureInput(false); }
    void OnTouchStart(const engine::GestureEvent&) {}
    void OnDragStart(const engine::GestureEvent& gesture);
    void OnDrag(const engine::GestureEvent& gesture);
    void OnDragEnd(const engine::GestureEvent&) {}
    void OnTouchUp(const engine::GestureEvent&) {}
    void OnJoyPadLeft();
    void OnJoyPadRight();
    void OnJoyPadUp();
    void OnJoyPadDown();
    std::vector<engine::SwipeDirection> CheckDirection(const Tile* tile, engine::SwipeDirection passDirection) const;
    void SetTutorialData();
    void SetFootPrint();
    void SetJoyPad();
    void Reset();

    // The walk.
    void MoveMouse(engine::SwipeDirection direction);
    // The rules of the corridor from `start`, without moving anything; `selected` says the
    // first tile left is the player's choice.
    WalkPlan PlanWalk(Tile* start, engine::SwipeDirection direction, bool selected);
    void RemoveFootPrint();
    void StopGame();
    void Replay();

    // The hint walk.
    void MoveHintWithDelay(const std::vector<Tile*>& moveTiles);
    void MoveHint(const std::vector<Tile*>& moveTiles);

    // The Time-mode countdown, run by name ("Timer") once per fixed step.
    engine::Routine Timer();

    // Changes at every level start and at a time-out; delayed calls made for one start check it
    // so that they cannot act on a later one.
    uint64_t PlayToken() const { return m_playToken; }
    // The countdown ran out on this start: no clear can follow.
    bool IsTimeOut() const { return m_isTimeOut; }

    static float FacingAngle(engine::SwipeDirection d);  // the cat sprite's local angle
    static float ArrowAngle(engine::SwipeDirection d);   // a preview arrow's world angle
    // The step between two path points of one tile; None when they are not neighbours.
    static engine::SwipeDirection StepDirection(engine::Vec3 from, engine::Vec3 to);
    static std::string TimerText(int minutes, int seconds, float hundredths);

private:
    // What a move or hint walk keeps for its callbacks.
    struct Walk {
        std::vector<engine::Vec3> path;
        std::vector<engine::SwipeDirection> directions;
        std::vector<float> z;  // per path point, for the trail
        std::vector<engine::SwipeDirection> waysOn;
        engine::SwipeDirection current = engine::SwipeDirection::None;
        engine::Ref<Tile> last;
        bool clear = false;
    };

    void StartMove(engine::SwipeDirection direction);
    Mouse* CatMouse() const;
    void DestroyPreviewArrows();
    void BuildPreviewArrows(const Walk& walk);
    // The tween sequence of a move or hint walk; `onDone` runs when it completes.
    void BuildWalkSequence(const std::shared_ptr<Walk>& walk, std::function<void()> onDone);
    void MoveDone(const std::shared_ptr<Walk>& walk);
    void HintWalkDone(const std::shared_ptr<Walk>& walk);
    void SettleCat(Tile* tile);
    void ReleaseInput(uint64_t token, bool advanceTutorial);
    void LevelClear();
    void TimeOut();
    void ShowJoyPadSetting();
    Tile* CatTile() const;
    int SideOf(engine::SwipeDirection d) const;

    // Trail steps.
    void PlanTrail(Walk& walk);
    void TrailMoveStart(const Walk& walk);
    void TrailHeadAdvance(const Walk& walk, size_t k);
    void TrailStepEnd(const Walk& walk, size_t k);
    void TrailMoveEnd();
    void ClearTrail();

    std::vector<int> m_gestureIds;
    std::vector<uint8_t> m_walkSeen;  // per (tile, side): a step already taken this walk
    uint64_t m_playToken = 0;
    bool m_isTimeOut = false;
};
