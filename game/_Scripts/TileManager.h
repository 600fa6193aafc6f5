// The maze board: the pooled cells, level layout from map JSON, wall lines, route search and
// hints, and the board's side of a level's life.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "_Scripts/_Global/GameTypes.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/input/Gestures.h"
#include "engine/render/Camera.h"
#include "engine/render/Color32.h"
#include "engine/render/DiscreteLines.h"

class Tile;
class Switch;

using TileRow = std::vector<engine::Ref<Tile>>;
using TileRows = std::vector<TileRow>;

// Every number of a map goes through this: read as a 32-bit float, truncated toward zero and
// saturated to the int range (NaN reads 0); anything that is not a number reads 0.
int32_t MapNumber(const nlohmann::json& value);
int32_t MapNumber(const nlohmann::ordered_json& value);

class TileManager : public engine::Behaviour {
public:
    using Segment = std::array<engine::Vec2, 2>;  // start, end

    TileManager();

    static TileManager* Instance();

    static inline engine::Ref<TileManager> m_instance;
    engine::Ref<engine::Transform> m_start;  // the cat marker, carrying Mouse
    engine::Ref<engine::Transform> m_end;
    engine::Ref<engine::Transform> m_gift;
    engine::Ref<engine::Transform> m_tileParent;
    engine::Ref<engine::Camera> m_camera;
    engine::Ref<engine::Prefab> m_tileObject;
    engine::Ref<engine::GameObject> m_shadowBg;  // may be absent
    engine::Ref<engine::GameObject> m_timer;     // may be absent
    engine::Ref<engine::Animator> m_timeAnimator;
    // m_tiles[row][column], row 0 at the bottom; one list for the life of the board, which the
    // play controller shares.
    std::shared_ptr<TileRows> m_tiles;
    int m_boardSize = 5;
    int m_maxBoardSize = 50;
    bool m_hasGiftOnBoard = false;
    bool m_isEditor = true;
    bool m_touchEnable = false;
    int m_maxLines = 3;
    float m_sizeRate = 1.2f;
    // Reference-canvas units (750 wide) at the top of the screen that the scene's top band covers;
    // the camera fit keeps the board's top row below them. 0: nothing covers the board.
    float m_clearTop = 0;
    std::vector<engine::Ref<engine::GameObject>> m_objectPool;
    std::vector<engine::Ref<engine::DiscreteLines>> m_drawLine;
    engine::Ref<engine::DiscreteLines> m_drawHint;
    engine::Color m_lineColor = engine::Color::Clear();
    engine::Ref<Switch> m_switcher;
    engine::Ref<engine::GameObject> prevPickedObj;
    bool m_isMakeGift = true;
    std::vector<std::vector<Segment>> m_drawLines;
    std::vector<std::vector<engine::Color32>> m_drawLineColors;
    int m_pathCount = 0;
    std::vector<engine::SwipeDirection> m_dirList;
    std::vector<engine::Vec2> m_dirPos;
    std::vector<engine::Ref<Tile>> m_findPath;  // the route-search stack, top at the back

    void Awake() override;
    void Start() override;
    void OnEnable() override { m_touchEnable = true; }
    void OnDisable() override { m_touchEnable = false; }

    // Board shape: rows(n), the whole number nearest to m_sizeRate x n in 32-bit floats.
    int Rows(int columns) const;
    // Fits the board camera to n columns; with the touch area, also sizes the play area.
    void FitCamera(int columns, bool withTouchArea);

    // Layout and loading.
    void SetTiles(int count);
    void LoadGameMap(const nlohmann::json& json);
    void LoadGameMap(const nlohmann::ordered_json& json);
    void LoadTileData(Tile* tile, const nlohmann::json& json);
    void LoadTileData(Tile* tile, const nlohmann::ordered_json& json);
    void ResetTiles();
    void ClearLineData();
    void DrawLines();

    // Route search and hints.
    std::vector<Tile*> FindPath();
    void PathChecker(Tile* currentTile);
    std::vector<engine::SwipeDirection> CheckDirection(const Tile* tile) const;
    bool IsInside(engine::Vec2 pos) const;
    void ShowHint();
    void DrawHint();
    void EraseHint();

    // Level flow.
    void Replay();
    void SetGiftOnCat();
    void TimerStart();
    void TimerStop();
    void OnSwitch(int index, std::function<void()> done);
    void OnReSwitch(int index, std::function<void()> done);
    void BackToLevel();
    // Runs when the switcher swaps the game screen for the level list.
    void BackToLevelSwitchDone();
    void SetGestureInput(bool isEnable) { m_touchEnable = isEnable; }

    // The cell the cat marker stands on, or none.
    Tile* CatTile() const;

    // Map editor: touch editing, board width, random markers, writing and loading maps.
    void OnTouchStart(const engine::GestureEvent& gesture);
    void OnDragStart(const engine::GestureEvent&) {}
    void OnDrag(const engine::GestureEvent& gesture);
    void OnDragEnd(const engine::GestureEvent&) {}
    void OnTouchUp(const engine::GestureEvent& gesture);
    int NextBoardSize();
    int PrevBoardSize();
    void SetBoardSize(int count);
    void OnMakeGift(bool isOn) { m_isMakeGift = isOn; }
    void SetStartEndPoint();
    void SetGiftPoint();
    nlohmann::ordered_json SaveMap() const;
    nlohmann::ordered_json SaveTileData(const Tile* tile) const;
    // Lays a stored map out in the editor. A map wider than the pool, or with more rows or cells
    // than it holds, is refused with an error in the log and the board stays as it was.
    void LoadMap(const nlohmann::json& json);
    void LoadMap(const nlohmann::ordered_json& json);
    // Whether a map's width and shape fit the pool (the editor's widest board).
    template <class Json>
    bool FitsPool(const Json& json) const;

private:
    template <class Json>
    void LoadGameMapImpl(const Json& json);
    template <class Json>
    void LoadMapImpl(const Json& json);
    // A wall image picked by a touch: its cell, its side and the cell across it (none at the
    // board's outer edge).
    struct PickedWall {
        Tile* tile = nullptr;
        int side = -1;
        Tile* neighbour = nullptr;
        int neighbourSide = -1;
    };
    bool PickWall(const engine::GestureEvent& gesture, PickedWall& out) const;
    void PlaceMarkerByTouch(engine::Transform* marker, Tile* cell, TileType type);
    // SetGiftPoint for a board whose only marked cells are `start` and `goal`.
    void PlaceGift(Tile* start, Tile* goal);
    template <class Json>
    void LoadTileDataImpl(Tile* tile, const Json& json);
    // What SetWall does inside a layout, for a whole cell at once: `flags` are the map's four wall
    // numbers (1 stands and queues the wall's line, 0 opens it, anything else leaves it).
    void LayWalls(Tile& tile, const int32_t* flags, size_t count);
    // Takes pool object `index` for cell (column c, row r) of a row of `rowLength` cells on a
    // board of `rowCount` rows: activated, placed, reset (unless `reset` is false: the editor's
    // loader keeps what the map leaves unset), numbered and named.
    Tile* TakeCell(size_t index, int c, int r, int rowLength, int rowCount, int tileNum, bool reset = true);
    // Brings the wall images of the cells a layout changed in line with their walls.
    void SyncWallImages(const std::vector<Tile*>& cells);
    // Leaves active exactly the first `used` pool objects among the container's children.
    void KeepActiveCells(size_t used);
    void HideMarkers();
    void RunDarkReveal();
    void MoveMarker(engine::Transform* marker, Tile* cell);
    static void PlayCatState(engine::Transform* cat, const char* state);

    std::vector<engine::Ref<Tile>> m_poolTiles;  // the Tile of each pool object
    // Layout state: wall images and segment places wait for the end of a layout.
    void BeginLayout();
    void EndLayout();
    engine::Affine2D m_parentToWorld;
    engine::Vec2 m_cellOrigin{0, 0};  // where a centred cell's anchored (0, 0) lies in the container
    bool m_inMapLoad = false;  // LoadGameMap lays the board itself: its reset skips the empty layout
    size_t m_activeCells = 0;  // pool objects 0 .. m_activeCells - 1 are the active ones
    // Sizes the route index for rows of these lengths; the layout then fills it cell by cell.
    void ShapeCellIndex(const std::vector<size_t>& rowLengths);
    void IndexCell(size_t index, Tile* tile);
    // Route search: a compact index of the laid board (cells, open sides by index), rebuilt at
    // each layout and kept current by the cells' wall setters, so that a search runs in cache
    // and dereferences only the cells it enters.
    friend class Tile;
    void RebuildCellIndex();
    bool CellIndexCurrent() const;
    int IndexOf(const Tile* tile);
    bool Search(int from);
    void RefreshCellTypes();
    void NoteWalls(const Tile& tile);
    void NoteTint(const Tile& tile, bool tinted);
    int CellSlot(const Tile& tile) const;
    std::vector<engine::Ref<Tile>> m_cellRefs;
    std::vector<uint64_t> m_cellIds;
    std::vector<uint8_t> m_cellBits;  // open sides, bit s for side s
    std::vector<TileType> m_cellType;  // as last seen; checked against the cell where it matters
    std::vector<uint8_t> m_cellTinted;  // coloured away from its normal colour by SetColor
    std::vector<int32_t> m_cellNeighbours;  // 4 per cell, by side; -1 off the board
    std::vector<size_t> m_rowStart;
    std::vector<size_t> m_shapedRows;  // the row lengths m_rowStart and m_cellNeighbours were made for
    std::vector<uint8_t> m_visited;
    std::vector<int> m_searchStack;
    std::vector<int> m_backtracked;
    std::vector<Tile*> m_unsyncedCells;  // a layout's cells whose wall images wait
    engine::RandomSource m_random{1};
};
