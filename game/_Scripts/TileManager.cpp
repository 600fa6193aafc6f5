// The maze board.
#include "_Scripts/TileManager.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <bit>
#include <cmath>
#include <string_view>

#include "_Scripts/GameManager.h"
#include "_Scripts/Mouse.h"
#include "_Scripts/ObjectController.h"
#include "_Scripts/Static.h"
#include "_Scripts/Tile.h"
#include "_Scripts/_ForEditor/MazeGenerator.h"
#include "_Scripts/_Utils/Switch.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Physics2D.h"
#include "engine/services/Analytics.h"
#include "engine/text/NumberRead.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"

using namespace engine;

namespace {

// Lays the maze board out from pooled cells, loads and saves maps, searches routes for hints and
// serves the map editor. Start fills the pool once; each layout then activates a leading run of
// it, places cells between BeginLayout and EndLayout, and finishes with DrawLines. Layouts also
// fill flat index arrays, which Search walks instead of the cells. Outside a layout, wall and tint
// changes reach those arrays through NoteWalls and NoteTint, while changed cell types are picked
// up by a refresh when a search fails.
int32_t SaturatingTruncate(float f) {
    if (std::isnan(f)) return 0;
    if (f >= 2147483648.0f) return INT32_MAX;
    if (f <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(f);
}

// Whole numbers below 2^24 come through the float unchanged, so they skip it.
constexpr int64_t kExactInFloat = int64_t{1} << 24;

// Goes through float for large values, so they are rounded before the cut: 16777217 reads as
// 16777216. Fractions are cut towards zero, 2.9 to 2 and -2.9 to -2. Strings, booleans, null,
// arrays and objects match none of the number pointers and read as 0.
template <class Json>
int32_t ReadNumber(const Json& v) {
    // Unsigned first: an unsigned number also answers to the signed pointer.
    if (const auto* u = v.template get_ptr<const typename Json::number_unsigned_t*>())
        return *u < static_cast<uint64_t>(kExactInFloat) ? static_cast<int32_t>(*u)
                                                          : SaturatingTruncate(static_cast<float>(*u));
    if (const auto* i = v.template get_ptr<const typename Json::number_integer_t*>())
        return *i > -kExactInFloat && *i < kExactInFloat ? static_cast<int32_t>(*i)
                                                          : SaturatingTruncate(static_cast<float>(*i));
    // When DoubleToFloat yields no value, the sign picks an infinity, which SaturatingTruncate
    // turns into INT32_MAX or INT32_MIN.
    if (const auto* d = v.template get_ptr<const typename Json::number_float_t*>())
        return SaturatingTruncate(DoubleToFloat(*d).value_or(*d > 0 ? HUGE_VALF : -HUGE_VALF));
    return 0;
}

constexpr Color32 kHintRed{255, 0, 0, 255};

void SetGridColumns(Transform* parent, int columns) {
    if (!parent) return;
    if (auto* grid = parent->gameObject()->GetComponent<GridLayoutGroup>()) {
        grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
        grid->constraintCount = columns;
    }
}

// The cat marker at m_start carries the Mouse component. A missing marker or component gives null,
// and the callers here test for that.
Mouse* CatOf(Transform* cat) { return cat ? cat->gameObject()->GetComponent<Mouse>() : nullptr; }

void Show(GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

}  // namespace

int32_t MapNumber(const nlohmann::json& value) { return ReadNumber(value); }
int32_t MapNumber(const nlohmann::ordered_json& value) { return ReadNumber(value); }

// Both direction lists follow the wall order of Tile::m_isWall: left, right, top, bottom. Wall
// side s therefore leads to the neighbour at offset m_dirPos[s], and the neighbour table,
// CheckDirection and Search all depend on that match. Top is row + 1, so rows count upwards from
// the bottom of the board.
TileManager::TileManager()
    : m_tiles(std::make_shared<TileRows>()),
      m_dirList{SwipeDirection::Left, SwipeDirection::Right, SwipeDirection::Up, SwipeDirection::Down},
      m_dirPos{{-1, 0}, {1, 0}, {0, 1}, {0, -1}} {}

TileManager* TileManager::Instance() { return m_instance.get(); }

void TileManager::Awake() {
    if (!m_instance) m_instance = this;
    // The route search draws from a stream of its own, seeded from the game's.
    m_random.InitState(static_cast<uint32_t>(Random::Range(0, INT32_MAX)));
}

int TileManager::Rows(int columns) const {
    // Whole columns never land on a half, so ties-to-even never shows.
    return static_cast<int>(std::nearbyint(m_sizeRate * static_cast<float>(columns)));
}

// k is the screen's height-to-width ratio relative to 1.775, held at 1 or more so that wide
// screens do not zoom in further. With k = 1, 5 columns give a size of 10 and 10 columns give 5 *
// 1.8 + 10 = 19.
void TileManager::FitCamera(int columns, bool withTouchArea) {
    const int w = Application::screenWidth();
    const int h = Application::screenHeight();
    float k = w > 0 ? (static_cast<float>(h) / static_cast<float>(w)) / 1.775f : 1.0f;
    if (!(k >= 1)) k = 1;
    const float n = static_cast<float>(columns);
    const float fitted = k * ((n - 5) * 1.8f + 10);
    // Wide boards are taller than that fit allows for under the top band: the view widens just
    // enough that the top row stays in sight. The camera stands 0.072 of its size below the board.
    float size = fitted;
    if (m_clearTop > 0 && w > 0 && h > 0) {
        // The share of the view's half-height left below the top band, whose height is given for a
        // screen 750 wide. The 2 is there because an orthographic size is half the view's height.
        // With m_clearTop = 100 on a 750 x 1500 screen, free is 1 - 200 / 1500, about 0.867.
        const float free = 1 - 2 * m_clearTop * (static_cast<float>(w) / 750.0f) / static_cast<float>(h);
        // Cells stand 2 units apart, so half the board's height equals its row count; the
        // container's own height is added to reach the top edge in world units.
        const float top = static_cast<float>(Rows(columns)) + (m_tileParent ? m_tileParent->position().y : 0.0f);
        // The camera stands at -0.072 * size, so the highest clear point is size * (free - 0.072);
        // solving for the top edge gives this quotient. The test keeps the divisor above 0.05, so
        // a band that covers nearly the whole view does not blow the size up.
        if (free - 0.072f > 0.05f) size = std::max(size, top / (free - 0.072f));
    }
    if (Camera* cam = m_camera.get()) cam->orthographicSize = size;
    if (!withTouchArea) return;
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    if (auto* box = gm->gameObject()->GetComponent<BoxCollider2D>()) {
        // The touch box starts from a slightly larger base, 11 instead of 10, and is then
        // stretched by the same factor as the camera, so it keeps pace when the view was widened
        // for the top band.
        const float s = k * ((n - 5) * 1.8f + 11) * (size / fitted);
        box->size = {1.5f * s, 2 * s};
    }
}

void TileManager::Start() {
    Analytics::LogEvent("Scene", "Scene", "TileManager");
    FitCamera(m_boardSize, false);

    // Wall lines and the hint line ride on the board object, in world positions.
    for (int i = 0; i < m_maxLines; ++i) {
        GameObject* go = GameObject::Create("Lines", transform());
        auto* line = go->AddComponent<DiscreteLines>();
        line->width = 0.4f;
        line->sortingLayerName = "Game";
        // The three lists grow together, so index i means the same wall line in m_drawLine,
        // m_drawLines and m_drawLineColors. Cells choose among them by number, and DrawLines pairs
        // them up again by index.
        m_drawLine.push_back(line);
        m_drawLines.emplace_back();
        m_drawLineColors.emplace_back();
    }
    {
        GameObject* go = GameObject::Create("Hint", transform());
        auto* line = go->AddComponent<DiscreteLines>();
        line->width = 0.3f;
        line->sortingLayerName = "Game";
        line->sortingOrder = 2;
        m_drawHint = line;
    }

    SetGridColumns(m_tileParent.get(), m_boardSize);

    // The pool holds the widest board; it is filled once and only reused afterwards.
    if (Prefab* cell = m_tileObject.get(); cell && m_tileParent) {
        const int rows = Rows(m_maxBoardSize);
        const size_t total = static_cast<size_t>(std::max(0, m_maxBoardSize)) * static_cast<size_t>(std::max(0, rows));
        m_objectPool.reserve(total);
        m_poolTiles.reserve(total);
        for (size_t i = 0; i < total; ++i) {
            GameObject* go = Instantiate(*cell, m_tileParent.get());
            go->transform()->SetLocalScale({1, 1, 1});
            m_objectPool.push_back(go);
            // Parallel to m_objectPool: the Tile at place i belongs to the object at place i.
            // Looking the component up once here spares TakeCell the search on every layout.
            m_poolTiles.push_back(go->GetComponent<Tile>());
            // New cells start switched off because KeepActiveCells expects everything past its
            // leading run to be inactive.
            go->SetActive(false);
        }
    }

    SetTiles(m_boardSize);
}

void TileManager::ClearLineData() {
    for (auto& segments : m_drawLines) segments.clear();
    for (auto& colors : m_drawLineColors) colors.clear();
}

// Going from 40 active cells to 28 switches off 39 down to 28; going back switches on 28 to 39,
// and the loop that does not apply runs zero times. The count is clamped to the pool first, so a
// larger request activates the whole pool and stays in range.
void TileManager::KeepActiveCells(size_t used) {
    used = std::min(used, m_objectPool.size());
    // Only the board switches pool cells on and off, and always a leading run of them: the end
    // state of deactivating every cell and reactivating the used ones, without toggling the cells
    // that stay (a full board would otherwise flip 6,000 objects).
    for (size_t i = m_activeCells; i-- > used;)
        if (GameObject* go = m_objectPool[i].get()) go->SetActive(false);
    for (size_t i = m_activeCells; i < used; ++i)
        if (GameObject* go = m_objectPool[i].get()) go->SetActive(true);
    m_activeCells = used;
}

// Places pool cell `index` and gives it its number and grid position. Returns null when the pool
// has no such cell, and callers then leave it out of the row. With `reset` the cell first goes
// back to four walls and no type; without it, its former walls and colour stay.
Tile* TileManager::TakeCell(size_t index, int c, int r, int rowLength, int rowCount, int tileNum, bool reset) {
    if (index >= m_poolTiles.size()) return nullptr;
    Tile* tile = m_poolTiles[index].get();
    if (!tile) return nullptr;
    // Centres the row on the container with a spacing of 2: five cells get x = -4, -2, 0, 2, 4. On
    // a loaded map rowLength is that of the row itself, so a shorter row is centred too.
    const Vec2 at{static_cast<float>(2 * c - (rowLength - 1)), static_cast<float>(2 * r - (rowCount - 1))};
    if (RectTransform* rt = tile->m_rectTransform.get()) {
        rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rt->SetAnchoredPosition(at);
        // The world position is worked out from the values BeginLayout cached. SetWall and
        // LayWalls measure their segments from it, so it must be set before any wall of the cell
        // is laid.
        tile->m_layoutPos = m_parentToWorld.Apply(m_cellOrigin + at);
    } else {
        tile->transform()->SetLocalPosition({at.x, at.y, 0});
        tile->m_layoutPos = m_parentToWorld.Apply(at);
    }
    // Comes before the number and grid position are written, because ResetTile sets both back to
    // zero.
    if (reset) tile->ResetTile();
    tile->m_tileNum = tileNum;
    tile->m_pos = {static_cast<float>(c), static_cast<float>(r)};
    // Named by number; most layouts give a cell the number it had already.
    if (tile->m_namedAs != tileNum) {
        tile->gameObject()->SetName("Tile " + std::to_string(tileNum));
        tile->m_namedAs = tileNum;
    }
    return tile;
}

void TileManager::SyncWallImages(const std::vector<Tile*>& cells) {
    // Switched in one pass after the layout rather than cell by cell inside it: the images lie
    // apart from the cells, and the layout runs faster without them in between.
    for (Tile* cell : cells) cell->SyncWallImages();
}

// Must be paired with EndLayout. While the depth is above zero, cells hold back image switching
// and index updates, and LoadTileDataImpl takes the short way through LayWalls. The container's
// transform is read once here, so it must not move until the layout is over.
void TileManager::BeginLayout() {
    ++Tile::s_layoutDepth;
    Tile::s_layoutBoard = this;
    Transform* parent = m_tileParent.get();
    m_parentToWorld = parent ? parent->LocalToWorld() : Affine2D{};
    // A cell anchored at the container's centre sits at that centre plus its anchored position.
    auto* rect = parent ? dynamic_cast<RectTransform*>(parent) : nullptr;
    m_cellOrigin = rect ? rect->rect().center() : Vec2{0, 0};
}

void TileManager::EndLayout() {
    if (Tile::s_layoutDepth > 0) --Tile::s_layoutDepth;
    // Layouts may nest: at depth 2 the first call just counts down to 1, and the index check waits
    // for the outermost end.
    if (Tile::s_layoutDepth > 0) return;
    Tile::s_layoutBoard = nullptr;
    // A cell missing from the pool leaves the index short: build it from the rows instead.
    if (!CellIndexCurrent()) RebuildCellIndex();
}

// Lays an empty board with every wall standing. ResetTile queues no segments, so DrawLines finds
// the lists empty and wipes the drawn walls; the cells' own images show the walls instead.
// m_boardSize is not written here; that is left to the callers.
void TileManager::SetTiles(int count) {
    if (count < 1 || count > m_maxBoardSize) {
        Log::Error("TileManager: a board of " + std::to_string(count) + " columns does not fit the pool of " +
                   std::to_string(m_maxBoardSize) + "; clamped");
        count = std::clamp(count, 1, std::max(1, m_maxBoardSize));
    }
    ClearLineData();
    m_tiles->clear();
    SetGridColumns(m_tileParent.get(), count);
    const int rows = Rows(count);
    KeepActiveCells(static_cast<size_t>(rows) * static_cast<size_t>(count));
    BeginLayout();
    // The index must have its shape before cells are taken, since IndexCell ignores places beyond
    // the arrays.
    ShapeCellIndex(std::vector<size_t>(static_cast<size_t>(rows), static_cast<size_t>(count)));
    m_tiles->reserve(static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        TileRow row;
        row.reserve(static_cast<size_t>(count));
        for (int c = 0; c < count; ++c) {
            // Numbers run along each row from the bottom one: with 5 columns, column 2 of row 3 is
            // 17. On this even board the same number serves as pool place, cell number and index
            // place.
            const int num = r * count + c;
            if (Tile* t = TakeCell(static_cast<size_t>(num), c, r, count, rows, num)) {
                row.emplace_back(t);
                t->SyncWallImages();
                IndexCell(static_cast<size_t>(num), t);
            }
        }
        m_tiles->push_back(std::move(row));
    }
    EndLayout();
    DrawLines();
}

// Hands the queued segments to the line objects. An empty list still needs its Resize(0) and Draw,
// or the walls of the former level would stay on screen. The queues are kept, so segments added
// later by SetWall join the earlier ones at the next call.
void TileManager::DrawLines() {
    ObjectController* oc = ObjectController::Instance();
    Texture* texture = oc ? oc->m_lineTexture.get() : nullptr;
    for (size_t i = 0; i < m_drawLine.size() && i < m_drawLines.size(); ++i) {
        DiscreteLines* line = m_drawLine[i].get();
        if (!line) continue;
        const auto& segments = m_drawLines[i];
        if (segments.empty()) {
            line->Resize(0);
        } else {
            line->SetSegments(segments.data(), segments.size());
            // The line's colour covers every segment, whatever each was queued with.
            line->SetColor(m_lineColor);
            if (texture) line->SetTexture(texture);
        }
        line->Draw();
    }
}

// Makes the marker a child of the cell, and that parent link is the record of where it stands:
// CatTile reads the cat's cell from it. The position is zeroed so the marker sits in the middle of
// its new cell whatever offset it had before.
void TileManager::MoveMarker(Transform* marker, Tile* cell) {
    if (!marker || !cell) return;
    marker->SetParent(cell->transform(), false);
    if (auto* rt = dynamic_cast<RectTransform*>(marker)) {
        rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rt->SetAnchoredPosition({0, 0});
    } else {
        marker->SetLocalPosition({0, 0, 0});
    }
}

void TileManager::PlayCatState(Transform* cat, const char* state) {
    Mouse* mouse = CatOf(cat);
    Transform* pipkin = mouse ? mouse->m_pipkin.get() : nullptr;
    if (!pipkin) return;
    if (auto* animator = pipkin->gameObject()->GetComponent<Animator>()) animator->Play(state);
}

void TileManager::HideMarkers() {
    // Besides being hidden, each marker is taken off its cell and parented to the board, so it no
    // longer hangs on a pool object that the next layout may switch off or reuse.
    for (Transform* marker : {m_start.get(), m_end.get(), m_gift.get()}) {
        if (!marker) continue;
        marker->gameObject()->SetActive(false);
        marker->SetParent(transform(), false);
    }
}

// Clears what a level leaves behind: hint line, footprints, dark overlay, timer, reveal holes and
// markers. Outside a map load it then lays an empty board of m_boardSize columns, and it lets
// touches through again at the end.
void TileManager::ResetTiles() {
    EraseHint();
    if (GameManager* gm = GameManager::Instance()) gm->RemoveFootPrint();
    Show(m_shadowBg.get(), false);
    if (TileManager* board = Instance()) board->TimerStop();
    Show(m_timer.get(), false);
    if (Mouse* mouse = CatOf(m_start.get())) {
        Show(mouse->m_reverseMask.get(), false);
        Show(mouse->m_endReverseMask.get(), false);
        Show(mouse->m_giftReverseMask.get(), false);
        mouse->SetArrow({});
    }
    // Runs before SetTiles so that no marker is still the child of a cell that KeepActiveCells may
    // switch off.
    HideMarkers();
    // A map load lays every cell out again itself, so its empty board would be thrown away.
    if (!m_inMapLoad) SetTiles(m_boardSize);
    Static::s_selectedTile = TileType::None;
    m_touchEnable = true;
}

void TileManager::LoadGameMap(const nlohmann::json& json) { LoadGameMapImpl(json); }
void TileManager::LoadGameMap(const nlohmann::ordered_json& json) { LoadGameMapImpl(json); }
void TileManager::LoadTileData(Tile* tile, const nlohmann::json& json) { LoadTileDataImpl(tile, json); }
void TileManager::LoadTileData(Tile* tile, const nlohmann::ordered_json& json) { LoadTileDataImpl(tile, json); }

// Loads a level to play. A map beyond the pool is cut down and logged rather than refused, unlike
// in LoadMapImpl. The layout, camera and wall lines are finished before GameStart is called, so
// the game begins on a complete board.
template <class Json>
void TileManager::LoadGameMapImpl(const Json& json) {
    ClearLineData();
    if (json.is_object()) {
        auto it = json.find("bSize");
        if (it != json.end() && !it->is_null()) {
            // A missing or null width keeps the current one, while a value that is not a number
            // reads as 0 and is clamped to 1. The width sets the camera and the grid's column
            // count; the length of each row comes from mapData.
            int32_t size = ReadNumber(*it);
            if (size < 1 || size > m_maxBoardSize) {
                Log::Error("TileManager: map width " + std::to_string(size) + " is outside 1.." +
                           std::to_string(m_maxBoardSize) + "; clamped");
                size = std::clamp<int32_t>(size, 1, std::max(1, m_maxBoardSize));
            }
            m_boardSize = size;
        }
    }
    FitCamera(m_boardSize, true);
    // Tells ResetTiles to skip its own SetTiles. It is raised for this one call, so later resets
    // lay an empty board again.
    m_inMapLoad = true;
    ResetTiles();
    m_inMapLoad = false;

    if (Mouse* mouse = CatOf(m_start.get())) {
        mouse->SetArrow({});
        if (Transform* pipkin = mouse->m_pipkin.get()) pipkin->SetLocalRotation(0);
    }
    HideMarkers();
    Static::s_selectedTile = TileType::None;
    m_touchEnable = true;

    m_tiles->clear();
    SetGridColumns(m_tileParent.get(), m_boardSize);

    const Json* rows = nullptr;
    if (json.is_object()) {
        auto it = json.find("mapData");
        if (it != json.end() && it->is_array()) rows = &*it;
    }
    // The pool's shape bounds every layout: rows and cells beyond it are dropped.
    const int maxRows = Rows(m_maxBoardSize);
    int rowCount = 0;
    size_t cellCount = 0;
    bool dropped = false;
    std::vector<size_t> lengths;
    if (rows) {
        const size_t n = rows->size();
        rowCount = static_cast<int>(std::min<size_t>(n, static_cast<size_t>(std::max(0, maxRows))));
        dropped = n > static_cast<size_t>(rowCount);
        // This first pass just measures. KeepActiveCells needs the total and ShapeCellIndex the
        // row lengths before any cell is taken. A row that is not an array keeps length 0 and uses
        // no pool cell.
        lengths.assign(static_cast<size_t>(rowCount), 0);
        for (int r = 0; r < rowCount; ++r) {
            const Json& row = (*rows)[static_cast<size_t>(r)];
            if (!row.is_array()) continue;
            const size_t len = row.size();
            const size_t kept = std::min<size_t>(len, static_cast<size_t>(std::max(0, m_maxBoardSize)));
            dropped = dropped || kept < len;
            cellCount += kept;
            lengths[static_cast<size_t>(r)] = kept;
        }
    }
    if (dropped)
        Log::Error("TileManager: the map is larger than the board's pool of " + std::to_string(m_maxBoardSize) +
                   " x " + std::to_string(maxRows) + " cells; the rows and cells beyond it are dropped");
    KeepActiveCells(cellCount);

    BeginLayout();
    ShapeCellIndex(lengths);
    if (rows) {
        size_t next = 0;
        m_tiles->reserve(static_cast<size_t>(rowCount));
        for (int r = 0; r < rowCount; ++r) {
            const Json& row = (*rows)[static_cast<size_t>(r)];
            TileRow tiles;
            // A row that is not an array stays as an empty row, so m_tiles[r] remains row r.
            if (const auto* cells = row.template get_ptr<const typename Json::array_t*>()) {
                const int len = static_cast<int>(std::min<size_t>(cells->size(), static_cast<size_t>(std::max(0, m_maxBoardSize))));
                tiles.reserve(static_cast<size_t>(len));
                for (int c = 0; c < len; ++c) {
                    const size_t at = next++;
                    // `at` runs on across rows and is unique, while the cell number is based on
                    // the row's own length and can repeat on uneven boards: after a row of 5, a
                    // row of 3 starts at 3. The pool and the route index therefore go by `at`, not
                    // by the number.
                    Tile* tile = TakeCell(at, c, r, len, rowCount, r * len + c);
                    if (!tile) continue;
                    tiles.emplace_back(tile);
                    // The next cell's numbers are on their way while this one is laid.
                    if (c + 1 < len)
                        if (const auto* next = (*cells)[static_cast<size_t>(c) + 1].template get_ptr<const typename Json::array_t*>())
                            __builtin_prefetch(next->data());
                    LoadTileDataImpl(tile, (*cells)[static_cast<size_t>(c)]);
                    // Checked after the map's walls are in. TakeCell stood all four and the map
                    // may have opened some again, so just the cells whose images differ from the
                    // final walls are kept for the pass after the loop.
                    if (tile->WallImagesToChange() != 0) m_unsyncedCells.push_back(tile);
                    IndexCell(at, tile);
                }
            }
            m_tiles->push_back(std::move(tiles));
        }
    }
    SyncWallImages(m_unsyncedCells);
    m_unsyncedCells.clear();
    EndLayout();

    // Sets the camera 0.072 of its size below the origin, the offset FitCamera reckons with: a
    // size of 10 gives y = -0.72. A change to one needs the same change in the other.
    if (Camera* cam = m_camera.get()) cam->transform()->SetPosition({0, cam->orthographicSize / 10 * -0.72f, -10});
    DrawLines();
    if (GameManager* gm = GameManager::Instance()) gm->GameStart();

    // Comes after GameStart because RunDarkReveal reads the play token, and its lock must belong
    // to the start just made.
    if (Static::s_gameMode == GameMode::DarkMode) {
        RunDarkReveal();
    } else {
        Show(m_shadowBg.get(), false);
        if (Mouse* mouse = CatOf(m_start.get())) {
            Show(mouse->m_reverseMask.get(), false);
            Show(mouse->m_endReverseMask.get(), false);
            Show(mouse->m_giftReverseMask.get(), false);
        }
        if (Static::s_gameMode == GameMode::Time) Show(m_timer.get(), true);
    }
}

// Counted from the call, the overlay fades out from 0.5 to 1.0 s, which is when movement is
// released, and fades back in from 1.0 to 4.0 s. The holes over the cat, goal and gift grow from
// 1.3 to 1.8 s, while the overlay is darkening.
void TileManager::RunDarkReveal() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    gm->m_isMoving = true;
    // The reveal belongs to this start: a later start has its own lock.
    const uint64_t token = gm->PlayToken();
    Ref<GameManager> gmRef(gm);
    // May run after the manager is gone or another start has begun. The Ref then gives null or the
    // token differs, and the newer start's lock is left alone.
    auto release = [gmRef, token] {
        if (GameManager* g = gmRef.get(); g && g->PlayToken() == token) g->m_isMoving = false;
    };
    Image* shadow = m_shadowBg ? m_shadowBg->GetComponent<Image>() : nullptr;
    if (GameObject* bg = m_shadowBg.get()) {
        bg->SetActive(true);
        if (shadow) {
            // The tweens run on after this method returns, so they hold a Ref and test it at each
            // use; an image destroyed in between reads as alpha 0 and is not written.
            Ref<Image> img(shadow);
            auto get = [img] { return img ? img->color.a : 0.0f; };
            auto set = [img](float a) {
                if (Image* i = img.get()) i->color.a = a;
            };
            tween::To(get, set, 0.0f, 0.5)->SetDelay(0.5).SetTarget(Ref<Object>(shadow)).OnComplete(release);
            tween::To(get, set, 1.0f, 3.0)->SetDelay(1.0).SetEase(Ease::Linear).SetTarget(Ref<Object>(shadow));
        } else {
            tween::DelayedCall(1.0, release, false);
        }
    } else {
        // Without a shadow the lock still lasts the reveal's 1.0 s.
        tween::DelayedCall(1.0, release, false);
    }
    if (Mouse* mouse = CatOf(m_start.get())) {
        for (GameObject* hole : {mouse->m_reverseMask.get(), mouse->m_endReverseMask.get(), mouse->m_giftReverseMask.get()}) {
            if (!hole) continue;
            hole->SetActive(true);
            hole->transform()->SetLocalScale({0, 0, 0});
            tween::Scale(hole->transform(), Vec3{1, 1, 1}, 0.5)->SetDelay(1.3);
        }
    }
}

// A cell is stored as [type, left, right, top, bottom]: [1, 1, 0, 1, 1] is the start with its
// right wall open. An empty array reads as a plain cell, and sides missing from a short one keep
// their walls. A value that is not an array leaves the cell untouched, type included.
template <class Json>
void TileManager::LoadTileDataImpl(Tile* tile, const Json& json) {
    const auto* cell = json.template get_ptr<const typename Json::array_t*>();
    if (!tile || !cell) return;
    const size_t n = cell->size();
    const int32_t type = n > 0 ? ReadNumber((*cell)[0]) : 0;
    switch (type) {
        case 1:
            tile->m_tileType = TileType::Start;
            if (Transform* cat = m_start.get()) {
                cat->gameObject()->SetActive(true);
                MoveMarker(cat, tile);
                PlayCatState(cat, Static::s_gameMode == GameMode::Christmas ? "Pipkin_Run2" : "Pipkin_Run");
            }
            break;
        case 2:
            tile->m_tileType = TileType::End;
            if (Transform* end = m_end.get()) {
                end->gameObject()->SetActive(true);
                MoveMarker(end, tile);
            }
            break;
        case 3:
            tile->m_tileType = TileType::Gift;
            if (Transform* gift = m_gift.get()) {
                gift->gameObject()->SetActive(true);
                MoveMarker(gift, tile);
            }
            break;
        default: tile->m_tileType = TileType::None; break;
    }
    // During this board's own layout the flags are gathered and laid in one go. Otherwise SetWall
    // is used, which also switches the wall images and updates the route index.
    if (Tile::s_layoutDepth > 0 && Tile::s_layoutBoard == this) {
        int32_t flags[4];
        size_t count = 0;
        for (size_t i = 1; i < 5 && i < n; ++i) flags[count++] = ReadNumber((*cell)[i]);
        LayWalls(*tile, flags, count);
        return;
    }
    for (size_t i = 1; i < 5 && i < n; ++i) {
        const int32_t flag = ReadNumber((*cell)[i]);
        if (flag == 0) tile->SetWall(static_cast<int>(i - 1), false, false);
        else if (flag == 1) tile->SetWall(static_cast<int>(i - 1), true, false);
    }
}

// Matches what SetWall does for each side during a layout: 1 stands the wall and queues a segment,
// 0 opens it, and any other value keeps it and queues nothing. The flags 1, 0, 2, 1 leave bits 0
// and 3 in `standing`, open the right side and keep the top as it was.
void TileManager::LayWalls(Tile& tile, const int32_t* flags, size_t count) {
    // A maze's walls are anyone's guess, so they are read without branching on each one.
    unsigned standing = 0;
    for (size_t side = 0; side < count && side < 4; ++side) {
        const unsigned stands = flags[side] == 1, keeps = flags[side] != 0 && flags[side] != 1;
        tile.m_isWall[side] = (stands | (keeps & static_cast<unsigned>(tile.m_isWall[side]))) != 0;
        standing |= stands << side;
    }
    if (m_drawLines.empty() || m_drawLineColors.size() != m_drawLines.size()) return;
    const int lines = static_cast<int>(m_drawLines.size());
    // The same choice of list as in Tile::DrawLine. The two must agree, or a cell's walls would
    // land in different lines depending on how they were set.
    int line = lines == 3 ? tile.m_tileNum % 3 : tile.m_tileNum % lines;
    if (line < 0) line += lines;
    std::vector<Segment>& segments = m_drawLines[static_cast<size_t>(line)];
    std::vector<Color32>& colors = m_drawLineColors[static_cast<size_t>(line)];
    // Each round takes the lowest set bit and then clears it, so 1001 yields side 0 and then side
    // 3.
    for (; standing != 0; standing &= standing - 1) {
        segments.push_back(Tile::WallLine(std::countr_zero(standing), tile.m_layoutPos));
        colors.push_back(Color32(0, 0, 0, 255));
    }
}

// ---- Route search and hints ----

Tile* TileManager::CatTile() const {
    Transform* cat = m_start.get();
    Transform* parent = cat ? cat->parent() : nullptr;
    // The board stores no cell for the cat; it is the Tile on the marker's parent, as MoveMarker
    // set it. Without a parent, or with one that is no cell, the result is null and FindPath
    // returns no route.
    return parent ? parent->gameObject()->GetComponent<Tile>() : nullptr;
}

bool TileManager::IsInside(Vec2 pos) const {
    // Written as negated comparisons so that a NaN coordinate counts as outside. The row is
    // checked before its length is read, because rows of a loaded map can differ in length.
    if (!(pos.x >= 0) || !(pos.y >= 0)) return false;
    if (!(pos.y < static_cast<float>(m_tiles->size()))) return false;
    const size_t row = static_cast<size_t>(pos.y);
    return pos.x < static_cast<float>((*m_tiles)[row].size());
}

// Lists the open sides that lead to an existing cell without an m_isPathChecked mark. It reads
// rows and cells directly, not the route index, and looks at this cell's own wall, not at the
// neighbour's facing one.
std::vector<SwipeDirection> TileManager::CheckDirection(const Tile* tile) const {
    std::vector<SwipeDirection> out;
    if (!tile) return out;
    const TileRows& rows = *m_tiles;
    const int r = tile->Row(), c = tile->Column();
    for (int s = 0; s < 4; ++s) {
        if (tile->m_isWall[static_cast<size_t>(s)]) continue;
        const int nr = r + static_cast<int>(m_dirPos[static_cast<size_t>(s)].y);
        const int nc = c + static_cast<int>(m_dirPos[static_cast<size_t>(s)].x);
        if (nr < 0 || nc < 0 || static_cast<size_t>(nr) >= rows.size()) continue;
        const TileRow& row = rows[static_cast<size_t>(nr)];
        if (static_cast<size_t>(nc) >= row.size()) continue;
        const Tile* next = row[static_cast<size_t>(nc)].get();
        if (!next || next->m_isPathChecked) continue;
        out.push_back(m_dirList[static_cast<size_t>(s)]);
    }
    return out;
}

// Cell (r, c) has place m_rowStart[r] + c: rows of 5 and 3 give starts 0, 5, 8, so column 1 of row
// 1 is place 6. Refs, ids, wall bits, types and tints are wiped on every call, so each cell must
// go through IndexCell again; row starts and neighbours survive when the shape is unchanged.
void TileManager::ShapeCellIndex(const std::vector<size_t>& rowLengths) {
    // Level after level the board mostly keeps its shape, and with it the neighbour table.
    const bool sameShape = rowLengths == m_shapedRows && m_rowStart.size() == rowLengths.size() + 1;
    if (!sameShape) {
        m_rowStart.assign(rowLengths.size() + 1, 0);
        for (size_t r = 0; r < rowLengths.size(); ++r) m_rowStart[r + 1] = m_rowStart[r] + rowLengths[r];
    }
    const size_t total = m_rowStart.back();
    m_cellRefs.assign(total, Ref<Tile>());
    m_cellIds.assign(total, 0);
    m_cellBits.assign(total, 0);
    m_cellType.assign(total, TileType::None);
    m_cellTinted.assign(total, 0);
    if (sameShape) return;
    m_shapedRows = rowLengths;
    // Four places per cell in wall order, where -1 means no neighbour: past the board's edge, or
    // beyond the end of a shorter row next to it. Walls play no part here, which is why the table
    // can outlive a level.
    m_cellNeighbours.assign(total * 4, -1);
    size_t i = 0;
    for (size_t r = 0; r < rowLengths.size(); ++r) {
        for (size_t c = 0; c < rowLengths[r]; ++c, ++i) {
            for (size_t s = 0; s < 4; ++s) {
                const long nr = static_cast<long>(r) + static_cast<long>(m_dirPos[s].y);
                const long nc = static_cast<long>(c) + static_cast<long>(m_dirPos[s].x);
                if (nr < 0 || nc < 0 || static_cast<size_t>(nr) >= rowLengths.size()) continue;
                if (static_cast<size_t>(nc) >= rowLengths[static_cast<size_t>(nr)]) continue;
                m_cellNeighbours[i * 4 + s] = static_cast<int32_t>(m_rowStart[static_cast<size_t>(nr)] + static_cast<size_t>(nc));
            }
        }
    }
}

namespace {
// A set bit means an open side, the reverse of Tile::m_shownWalls: a cell with just its right wall
// open gives 0010.
uint8_t OpenSides(const Tile& tile) {
    uint8_t bits = 0;
    for (size_t s = 0; s < 4; ++s) bits |= static_cast<uint8_t>(!tile.m_isWall[s]) << s;
    return bits;
}
}  // namespace

// Copies the cell's type and walls as they are now, so it must come after the cell's data is
// loaded. It also tells the cell its place, which CellSlot later uses to get back here.
void TileManager::IndexCell(size_t index, Tile* tile) {
    if (index >= m_cellIds.size() || !tile) return;
    m_cellRefs[index] = tile;
    m_cellIds[index] = tile->GetInstanceID();
    m_cellType[index] = tile->m_tileType;
    m_cellBits[index] = OpenSides(*tile);
    tile->m_cellIndex = static_cast<int>(index);
}

void TileManager::RebuildCellIndex() {
    const TileRows& rows = *m_tiles;
    std::vector<size_t> lengths(rows.size());
    for (size_t r = 0; r < rows.size(); ++r) lengths[r] = rows[r].size();
    ShapeCellIndex(lengths);
    size_t i = 0;
    for (const TileRow& row : rows)
        for (const auto& ref : row) {
            // Ref and id are stored before IndexCell, which skips a ref that no longer resolves.
            // The ids then still match the rows, so CellIndexCurrent does not ask for a rebuild on
            // every search because of one lost cell.
            m_cellRefs[i] = ref;
            m_cellIds[i] = ref.id();
            IndexCell(i, ref.get());
            ++i;
        }
}

// A cell that has left the board keeps the place from an earlier layout, and another cell may hold
// that place now. Comparing the instance id catches this and gives -1, so NoteWalls and NoteTint
// never write to another cell's entry.
int TileManager::CellSlot(const Tile& tile) const {
    const int i = tile.m_cellIndex;
    if (i < 0 || static_cast<size_t>(i) >= m_cellIds.size() || m_cellIds[static_cast<size_t>(i)] != tile.GetInstanceID())
        return -1;
    return i;
}

void TileManager::NoteWalls(const Tile& tile) {
    const int i = CellSlot(tile);
    if (i >= 0) m_cellBits[static_cast<size_t>(i)] = OpenSides(tile);
}

void TileManager::NoteTint(const Tile& tile, bool tinted) {
    const int i = CellSlot(tile);
    if (i >= 0) m_cellTinted[static_cast<size_t>(i)] = tinted ? 1 : 0;
}

void TileManager::RefreshCellTypes() {
    for (size_t i = 0; i < m_cellRefs.size(); ++i)
        if (const Tile* t = m_cellRefs[i].get()) m_cellType[i] = t->m_tileType;
}

// Compares the shape and the cell ids, but not walls or types: walls are kept up by NoteWalls, and
// types are refreshed by PathChecker when a search fails.
bool TileManager::CellIndexCurrent() const {
    const TileRows& rows = *m_tiles;
    if (m_rowStart.size() != rows.size() + 1) return false;
    size_t i = 0;
    for (size_t r = 0; r < rows.size(); ++r) {
        // Every row length is matched before its ids are read, which keeps i within m_cellIds in
        // the loop below.
        if (m_rowStart[r + 1] - m_rowStart[r] != rows[r].size()) return false;
        for (const auto& ref : rows[r])
            if (ref.id() != m_cellIds[i++]) return false;
    }
    return true;
}

int TileManager::IndexOf(const Tile* tile) {
    if (!tile) return -1;
    // The rows may have been edited since the last layout: the index follows them.
    if (!CellIndexCurrent()) RebuildCellIndex();
    return CellSlot(*tile);
}

// Returns the route from the target back to the cat, or nothing when there is none. The start is
// put on the stack here and once more when Search leaves it, so it stands twice at the end: from A
// through B to C the result is C, B, A, A. ShowHint, DrawHint and m_pathCount all work with that
// double entry.
std::vector<Tile*> TileManager::FindPath() {
    m_findPath.clear();
    std::vector<Tile*> route;
    Tile* start = CatTile();
    const int from = IndexOf(start);
    if (from < 0) return route;  // the cat is not on the board
    m_findPath.emplace_back(start);
    PathChecker(start);
    route.reserve(m_findPath.size());
    for (size_t i = m_findPath.size(); i-- > 0;) route.push_back(m_findPath[i].get());
    return route;
}

void TileManager::PathChecker(Tile* currentTile) {
    const int from = IndexOf(currentTile);
    if (from < 0) return;
    // Search empties m_findPath when it fails, so the second run needs this copy to begin from the
    // same stack.
    const std::vector<Ref<Tile>> before = m_findPath;
    // What stands on a cell changes without the board hearing of it (the editor's brush): the
    // index's types are checked at the target, and a search that met a stale one, or found
    // nothing, runs once more on fresh types.
    if (Search(from)) return;
    RefreshCellTypes();
    m_findPath = before;
    Search(from);
}

// A depth-first walk that steps to a random unvisited neighbour through an open side and backs up
// at dead ends; what is left on the stack at the target is the route. It ends because no cell is
// entered twice. In a maze with loops the route need not be the shortest, and it may differ from
// call to call.
bool TileManager::Search(int from) {
    const TileType target = m_hasGiftOnBoard ? TileType::Gift : TileType::End;
    // The visited marks are the search's own (the cells' m_isPathChecked stay false); the
    // stack holds cell indices and becomes m_findPath at the end.
    // One place past the cells stands for "off the board" and always reads as visited, so the
    // step choice below needs no branch on where a neighbour lies.
    const size_t offBoard = m_cellIds.size();
    m_visited.assign(offBoard + 1, 0);
    m_visited[offBoard] = 1;
    uint8_t* visited = m_visited.data();
    const uint8_t* open = m_cellBits.data();
    const int32_t* neighbours = m_cellNeighbours.data();
    // What stands on the stack already (FindPath's start) keeps its place under the search.
    m_searchStack.clear();
    for (const auto& t : m_findPath)
        if (const Tile* tile = t.get())
            if (const int i = CellSlot(*tile); i >= 0) m_searchStack.push_back(i);
    m_backtracked.clear();
    int current = from;
    visited[current] = 1;  // the start is never tested
    bool reached = false;
    for (;;) {
        const uint8_t bits = open[current];
        const int32_t* around = neighbours + static_cast<ptrdiff_t>(current) * 4;
        int next[4];
        int n = 0;
        for (int s = 0; s < 4; ++s) {
            const int to = around[s];
            const size_t at = to >= 0 ? static_cast<size_t>(to) : offBoard;
            next[n] = to;
            // Every side writes its candidate, but n moves on just for an open side with an
            // unvisited neighbour, so the next side overwrites a rejected one. With bits 0101 and
            // both neighbours unvisited, left and top end up in next[0] and next[1] and n is 2.
            n += static_cast<int>((bits >> s) & 1u & (visited[at] ^ 1u));
        }
        if (n == 0) {
            // Dead end: back to the cell the search came from. An empty stack means the whole
            // reachable maze was searched without meeting the target.
            if (m_searchStack.empty()) break;
            current = m_searchStack.back();
            m_searchStack.pop_back();
            if (m_cellTinted[static_cast<size_t>(current)]) m_backtracked.push_back(current);
            continue;
        }
        // With a single way on no random number is drawn, so corridors leave m_random where it
        // was.
        const int to = next[n == 1 ? 0 : m_random.NextBelow(static_cast<uint32_t>(n))];  // as Range(0, n)
        visited[to] = 1;
        // The cell being left goes on the stack, not the one entered. That is why the target is
        // missing from the stack at the end and is added to m_findPath separately.
        m_searchStack.push_back(current);
        current = to;
        if (m_cellType[static_cast<size_t>(to)] == target) {
            const Tile* t = m_cellRefs[static_cast<size_t>(to)].get();
            reached = t && t->m_tileType == target;  // else the index was stale
            break;
        }
    }
    // Each cell the search backed out of gets its normal colour again, where something coloured it.
    for (int i : m_backtracked)
        if (Tile* t = m_cellRefs[static_cast<size_t>(i)].get()) t->SetOriginColor();
    m_findPath.clear();
    if (!reached) return false;
    m_findPath.reserve(m_searchStack.size() + 1);
    for (int i : m_searchStack) m_findPath.push_back(m_cellRefs[static_cast<size_t>(i)]);
    m_findPath.push_back(m_cellRefs[static_cast<size_t>(current)]);
    return true;
}

// Moves the cat about a third of the way to the gift, or to the goal once no gift is on the board.
// Every reason to refuse is tested before the hint count is lowered and saved.
void TileManager::ShowHint() {
    if (ObjectController* oc = ObjectController::Instance()) {
        int top = -1;
        for (size_t i = 0; i < oc->m_canvas.size(); ++i)
            if (GameObject* c = oc->m_canvas[i].get(); c && c->activeSelf()) top = static_cast<int>(i);
        // `top` is the last active entry of m_canvas, and hints are refused while it is one of the
        // first three. With entries 1 and 4 active it is 4 and the hint goes ahead.
        if (top >= 0 && top <= 2) return;
    }
    GameManager* gm = GameManager::Instance();
    if (!gm || gm->m_isMoving) return;
    if (Static::s_hintCount <= 0) return;

    // The walk is worked out before anything is spent: a hint that cannot move the cat to the
    // target costs nothing.
    const std::vector<Tile*> route = FindPath();
    const int n = static_cast<int>(route.size());
    const TileType target = m_hasGiftOnBoard ? TileType::Gift : TileType::End;
    // The front of the route is where the search ended, so its type must be the target's.
    if (n == 0 || !route.front() || route.front()->m_tileType != target) return;
    const int step = static_cast<int>(static_cast<float>(m_pathCount) / 3.0f);
    // Takes step + 2 entries from the cat's end of the route, one of them the doubled start, which
    // makes `step` moves. With m_pathCount and n both 12, step is 4 and k is 6: entries 11 down to
    // 6 hold five cells and four moves. On a short remainder k stops at 0 and the walk goes all
    // the way.
    const int k = std::max(0, n - step - 2);
    std::vector<Tile*> walk;
    for (int i = n - 1; i >= k; --i) {
        Tile* t = route[static_cast<size_t>(i)];
        // Drops the start's second entry, so the walk does not begin with a move onto the cat's
        // own cell.
        if (t && std::find(walk.begin(), walk.end(), t) == walk.end()) walk.push_back(t);
    }
    // A path count below 3 gives a step of 0 and leaves just the start, so there is no move to
    // make and no hint is spent.
    if (walk.size() < 2) return;

    Static::s_hintCount = std::max(0, Static::s_hintCount - 1);
    Static::SaveUserData();
    if (ObjectController* oc = ObjectController::Instance()) oc->SetHintText();
    // Set before the walk begins, so that another request is turned away by the m_isMoving test
    // above while the cat is walking.
    gm->m_isMoving = true;
    gm->MoveHintWithDelay(walk);
}

void TileManager::DrawHint() {
    DiscreteLines* line = m_drawHint.get();
    const std::vector<Tile*> route = FindPath();
    std::vector<Vec2> points;
    for (size_t k = 0; k + 1 < route.size(); ++k) {
        if (!route[k] || !route[k + 1]) continue;
        Vec2 a = route[k]->transform()->position().xy();
        Vec2 b = route[k + 1]->transform()->position().xy();
        // Lengthen each stroke a little at both ends so that the corners close.
        if (a.x == b.x) {
            // A stroke from y = 4 down to y = 2 becomes 4.15 to 1.85, whichever end is higher.
            if (a.y > b.y) { a.y += 0.15f; b.y -= 0.15f; }
            else if (b.y > a.y) { b.y += 0.15f; a.y -= 0.15f; }
            else { a.y -= 0.15f; b.y += 0.15f; }
        }
        // For the start's double entry both points were equal, and the block above has already
        // moved their y values apart. This one is then skipped, and the pair becomes a vertical
        // stub 0.3 long.
        if (a.y == b.y) {
            if (a.x > b.x) { a.x += 0.15f; b.x -= 0.15f; }
            else if (b.x > a.x) { b.x += 0.15f; a.x -= 0.15f; }
            else { a.x -= 0.15f; b.x += 0.15f; }
        }
        points.push_back(a);
        points.push_back(b);
    }
    if (!line) return;
    // Without a route the list is empty, so this also clears the hint drawn before.
    line->Resize(static_cast<int>(points.size()));
    line->SetPoints(std::move(points));
    line->SetColor(kHintRed);
    line->Draw();
}

void TileManager::EraseHint() {
    if (DiscreteLines* line = m_drawHint.get()) {
        line->Resize(0);
        line->Draw();
    }
}

// ---- Level flow ----

void TileManager::Replay() {
    // Stays at 0 when no route is found, and ShowHint then has no step to give.
    m_pathCount = 0;
    if (Mouse* mouse = CatOf(m_start.get())) mouse->SetArrow({});
    for (const TileRow& row : *m_tiles) {
        for (const auto& t : row) {
            Tile* tile = t.get();
            if (tile && tile->m_tileType == TileType::Start) {
                MoveMarker(m_start.get(), tile);
                // Leaves just the current row; the rows above are still looked through, so if
                // several held a start cell the cat would end up in the last of them.
                break;
            }
        }
    }
    // Measured after the cat is back on the start, because FindPath begins at the cat's parent
    // cell. The length counts the start twice, and ShowHint takes a third of it as its step.
    const size_t length = FindPath().size();
    if (length > 0) m_pathCount = static_cast<int>(length);
}

// Clearing m_hasGiftOnBoard turns Search and ShowHint towards the goal from now on. The gift's
// cell keeps its type, which no longer matters to the search once the target is End.
void TileManager::SetGiftOnCat() {
    if (!m_start || !m_gift) return;
    m_gift->gameObject()->SetActive(false);
    m_hasGiftOnBoard = false;
    PlayCatState(m_start.get(), "Pipkin_Run3");
}

void TileManager::TimerStart() {
    if (Animator* a = m_timeAnimator.get()) a->SetEnabled(true);
}

void TileManager::TimerStop() {
    if (Animator* a = m_timeAnimator.get()) a->SetEnabled(false);
}

void TileManager::OnSwitch(int index, std::function<void()> done) {
    if (Switch* s = m_switcher.get()) s->OnSwitch(index, std::move(done));
}

void TileManager::OnReSwitch(int index, std::function<void()> done) {
    if (Switch* s = m_switcher.get()) s->OnReSwitch(index, std::move(done));
}

void TileManager::BackToLevel() {
    // Made on the first use and kept for the rest of the run.
    static const std::function<void()> done = [] {
        // The board is looked up when the switch has finished instead of being captured, because
        // this one function object is shared by all calls and may outlive the board that made the
        // first.
        if (TileManager* board = TileManager::Instance()) board->BackToLevelSwitchDone();
    };
    if (Switch* s = m_switcher.get()) s->OnReSwitch(3, done);
}

void TileManager::BackToLevelSwitchDone() {
    if (GameManager* gm = GameManager::Instance()) gm->StopGame();
    if (ObjectController* oc = ObjectController::Instance()) Show(oc->m_mainTextLevelBg.get(), false);
    if (TileManager* board = TileManager::Instance()) board->ResetTiles();
}

// ---- Map editor ----

namespace {

// The wall side a wall image's tag names; -1 for any other object.
int SideOfTag(const std::string& tag) {
    if (tag == "LeftB") return 0;
    if (tag == "RightB") return 1;
    if (tag == "TopB") return 2;
    if (tag == "BottomB") return 3;
    return -1;
}

}  // namespace

// A wall between two cells is stored in both, as the right side of one and the left side of the
// other. This finds the touched side and its counterpart so that callers can change them together.
// `out` is filled just before returning true and is untouched otherwise.
bool TileManager::PickWall(const GestureEvent& gesture, PickedWall& out) const {
    GameObject* picked = gesture.pickedObject.get();
    if (!picked) return false;
    const int tagSide = SideOfTag(picked->tag());
    if (tagSide < 0) return false;
    Transform* parent = picked->transform()->parent();
    Tile* tile = parent ? parent->gameObject()->GetComponent<Tile>() : nullptr;
    if (!tile) return false;
    // The side is where the image sits in the cell's list, not what its tag says.
    int side = -1;
    for (size_t i = 0; i < tile->m_imageWall.size() && i < 4; ++i) {
        const Image* img = tile->m_imageWall[i].get();
        if (img && img->gameObject() == picked) {
            side = static_cast<int>(i);
            break;
        }
    }
    if (side < 0) return false;
    const TileRows& rows = *m_tiles;
    const int c = tile->Column(), r = tile->Row();
    if (r < 0 || c < 0 || static_cast<size_t>(r) >= rows.size()) return false;
    // The tag picks the neighbour and its facing side: a top wall in row 2 belongs with side 3,
    // the bottom, of the cell in row 3.
    int nc = c, nr = r, nside = -1;
    switch (tagSide) {
        case 0: nc = c - 1; nside = 1; break;
        case 1: nc = c + 1; nside = 0; break;
        case 2: nr = r + 1; nside = 3; break;
        default: nr = r - 1; nside = 2; break;
    }
    // Walls on the board's outer edge stay as they are.
    if (nr < 0 || nc < 0 || static_cast<size_t>(nr) >= rows.size()) return false;
    if (tagSide <= 1 && static_cast<size_t>(nc) >= rows[static_cast<size_t>(r)].size()) return false;
    const TileRow& across = rows[static_cast<size_t>(nr)];
    // The neighbouring row may be shorter than this one, so a cell can lack a partner above or
    // below even inside the board.
    if (static_cast<size_t>(nc) >= across.size()) return false;
    Tile* neighbour = across[static_cast<size_t>(nc)].get();
    if (!neighbour) return false;
    out = {tile, side, neighbour, nside};
    return true;
}

void TileManager::OnTouchStart(const GestureEvent& gesture) {
    PickedWall w;
    if (!PickWall(gesture, w)) return;
    // The new state is the opposite of the touched cell's wall and is written to both cells, so
    // they agree afterwards even if they differed before.
    const bool standing = !w.tile->m_isWall[static_cast<size_t>(w.side)];
    w.neighbour->SetWall(w.neighbourSide, standing, false);
    w.tile->SetWall(w.side, standing, false);
    // Remembered so that a drag that starts on the same image does not at once remove the wall
    // this touch has just stood.
    prevPickedObj = gesture.pickedObject;
}

void TileManager::OnDrag(const GestureEvent& gesture) {
    // A drag only removes walls, and not the one it changed last again.
    if (gesture.pickedObject.get() && gesture.pickedObject.get() == prevPickedObj.get()) return;
    PickedWall w;
    if (!PickWall(gesture, w)) return;
    // An open wall is passed over without becoming the last changed object.
    if (!w.tile->m_isWall[static_cast<size_t>(w.side)]) return;
    w.neighbour->SetWall(w.neighbourSide, false, false);
    w.tile->SetWall(w.side, false, false);
    prevPickedObj = gesture.pickedObject;
}

void TileManager::PlaceMarkerByTouch(Transform* marker, Tile* cell, TileType type) {
    // The start and the goal never share a cell: a tap on the other marker's cell is ignored.
    const TileType other = type == TileType::Start ? TileType::End : TileType::Start;
    if (cell->m_tileType == other) return;
    if (marker) marker->gameObject()->SetActive(true);
    // Takes the type off every cell that has it, so that after the next assignment exactly one
    // cell carries it. The route index is not told about this; PathChecker refreshes the types
    // when a search needs them.
    for (const TileRow& row : *m_tiles)
        for (const auto& t : row)
            if (Tile* tile = t.get(); tile && tile->m_tileType == type) tile->m_tileType = TileType::None;
    cell->m_tileType = type;
    MoveMarker(marker, cell);
}

void TileManager::OnTouchUp(const GestureEvent& gesture) {
    GameObject* picked = gesture.pickedObject.get();
    if (!picked || Static::s_selectedTile == TileType::None) return;
    Tile* cell = picked->GetComponent<Tile>();
    if (!cell) return;
    // Start and End can be placed by a tap; with Gift selected nothing happens.
    if (Static::s_selectedTile == TileType::Start) PlaceMarkerByTouch(m_start.get(), cell, TileType::Start);
    else if (Static::s_selectedTile == TileType::End) PlaceMarkerByTouch(m_end.get(), cell, TileType::End);
}

int TileManager::NextBoardSize() {
    // Sizes run in a ring from 5 to m_maxBoardSize: one past the largest returns to 5.
    m_boardSize = m_boardSize + 1 > m_maxBoardSize ? 5 : m_boardSize + 1;
    if (GameManager* gm = GameManager::Instance()) gm->SetDisableTouch();
    FitCamera(m_boardSize, true);
    ResetTiles();
    return m_boardSize;
}

int TileManager::PrevBoardSize() {
    // The reverse of the ring in NextBoardSize: going down from 5 gives 4, which wraps to
    // m_maxBoardSize.
    m_boardSize = m_boardSize - 1 <= 4 ? m_maxBoardSize : m_boardSize - 1;
    if (GameManager* gm = GameManager::Instance()) gm->SetDisableTouch();
    ResetTiles();
    FitCamera(m_boardSize, true);
    return m_boardSize;
}

void TileManager::SetBoardSize(int count) {
    FitCamera(count, true);
    SetTiles(count);
}

void TileManager::SetStartEndPoint() {
    TileRows& rows = *m_tiles;
    if (rows.empty() || rows[0].empty()) return;
    const int C = static_cast<int>(rows[0].size());
    const int R = static_cast<int>(rows.size());
    size_t cells = 0;
    for (const TileRow& row : rows) cells += row.size();
    if (cells < 2) return;  // no room for a start and a goal apart
    // Keeps the start to the left and goalColumn the goal to the right. Below 7 columns they take
    // the first and last column; with 7 to 10 they draw from the first and last three, so 9
    // columns give 0..2 and 6..8. Wider boards draw from all columns, and there the two may meet.
    auto startColumn = [&] {
        int c = Random::Range(0, C);
        if (C < 7) c = 0;
        else if (C <= 10) c = Random::Range(0, 3);
        return c;
    };
    auto goalColumn = [&] {
        int c = Random::Range(0, C);
        if (C < 7) c = C - 1;
        else if (C <= 10) c = Random::Range(C - 3, C);
        return c;
    };
    // Rows may be shorter than the bottom one on a loaded map: a column past a row's end takes
    // the row's last cell.
    auto cellAt = [&](int c, int r) -> Tile* {
        TileRow& row = rows[static_cast<size_t>(r)];
        if (row.empty()) return nullptr;
        return row[static_cast<size_t>(std::min<int>(c, static_cast<int>(row.size()) - 1))].get();
    };
    const int sc = startColumn();
    const int sr = Random::Range(0, R);
    Tile* start = cellAt(sc, sr);
    Tile* goal = nullptr;
    // The goal is drawn again until it stands apart from the start (only boards wider than ten
    // columns can draw the same cell; a row with no cells counts as a miss too).
    for (int tries = 0; tries < 10000 && (!goal || goal == start); ++tries) {
        const int gc = goalColumn();
        const int gr = Random::Range(0, R);
        goal = cellAt(gc, gr);
    }
    // Left before any type or marker is changed, so a failed draw keeps the former start and goal.
    if (!start || !goal || goal == start) return;

    for (const TileRow& row : rows)
        for (const auto& t : row)
            if (Tile* tile = t.get(); tile && tile->m_tileType != TileType::None) tile->m_tileType = TileType::None;
    start->m_tileType = TileType::Start;
    if (Mouse* mouse = CatOf(m_start.get())) mouse->SetArrow({});
    if (Transform* cat = m_start.get()) {
        cat->gameObject()->SetActive(true);
        MoveMarker(cat, start);
    }
    goal->m_tileType = TileType::End;
    if (Transform* end = m_end.get()) {
        end->gameObject()->SetActive(true);
        MoveMarker(end, goal);
    }
    // The gift marker shows only where this carve puts a gift: an earlier carve's stays otherwise.
    if (Transform* marker = m_gift.get()) marker->gameObject()->SetActive(false);
    // PlaceGift counts every cell but these two as free, which holds because the loop above has
    // cleared all other types.
    if (m_isMakeGift) PlaceGift(start, goal);
}

void TileManager::PlaceGift(Tile* start, Tile* goal) {
    // What SetGiftPoint finds once every type but the start's and the goal's has been cleared:
    // the cells other than those two, in board order. Counted instead of collected, so that the
    // cells themselves are not visited again.
    const TileRows& rows = *m_tiles;
    size_t cells = 0;
    for (const TileRow& row : rows) cells += row.size();
    if (cells <= 2) return;
    const auto count = static_cast<int32_t>(std::min<size_t>(cells - 2, INT32_MAX));
    // k counts down over the eligible cells: a draw of 2 passes two of them and takes the third.
    // Start and goal were already taken off the count, so each remaining cell has the same chance.
    size_t k = static_cast<size_t>(Random::Range(0, count));
    Tile* gift = nullptr;
    for (const TileRow& row : rows) {
        for (const auto& t : row) {
            Tile* tile = t.get();
            if (!tile || tile == start || tile == goal) continue;
            if (k == 0) {
                gift = tile;
                break;
            }
            --k;
        }
        if (gift) break;
    }
    // Empty refs were included in the count but are passed over in the loop, so the draw can run
    // past the last cell. No gift is placed then.
    if (!gift) return;
    gift->m_tileType = TileType::Gift;
    if (Transform* marker = m_gift.get()) {
        marker->gameObject()->SetActive(true);
        MoveMarker(marker, gift);
    }
}

void TileManager::SetGiftPoint() {
    // Every cell other than the start and the goal, rows from the bottom, cells from the left.
    // The gift goes on the first entry of a random shuffle of that list, which is the entry of
    // one uniform draw: the rest of the shuffle is never looked at, so it is not made.
    std::vector<Tile*> free;
    for (const TileRow& row : *m_tiles)
        for (const auto& t : row)
            if (Tile* tile = t.get(); tile && tile->m_tileType != TileType::Start && tile->m_tileType != TileType::End)
                free.push_back(tile);
    // A board with nothing but a start and a goal has no room for a gift, and its types and marker
    // stay as they are.
    if (free.empty()) return;
    const auto count = static_cast<int32_t>(std::min<size_t>(free.size(), INT32_MAX));
    Tile* gift = free[static_cast<size_t>(Random::Range(0, count))];
    gift->m_tileType = TileType::Gift;
    if (Transform* marker = m_gift.get()) {
        marker->gameObject()->SetActive(true);
        MoveMarker(marker, gift);
    }
}

// Writes the form LoadTileDataImpl reads: type, then left, right, top, bottom with 1 for a
// standing wall. A lost cell is written as [0, 1, 1, 1, 1] instead of being left out, so the cells
// after it keep their columns.
nlohmann::ordered_json TileManager::SaveTileData(const Tile* tile) const {
    nlohmann::ordered_json cell = nlohmann::ordered_json::array();
    int type = 0;
    if (tile) {
        switch (tile->m_tileType) {
            case TileType::Gift: type = 3; break;
            case TileType::End: type = 2; break;
            case TileType::Start: type = 1; break;
            default: break;
        }
    }
    cell.push_back(type);
    for (size_t s = 0; s < 4; ++s) cell.push_back(tile && !tile->m_isWall[s] ? 0 : 1);
    return cell;
}

nlohmann::ordered_json TileManager::SaveMap() const {
    // An ordered object keeps its keys in the order they are added, so bSize is written before
    // mapData.
    nlohmann::ordered_json map = nlohmann::ordered_json::object();
    map["bSize"] = m_boardSize;
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (const TileRow& row : *m_tiles) {
        nlohmann::ordered_json cells = nlohmann::ordered_json::array();
        for (const auto& t : row) cells.push_back(SaveTileData(t.get()));
        rows.push_back(std::move(cells));
    }
    map["mapData"] = std::move(rows);
    return map;
}

// Applies the pool limits that LoadGameMapImpl clamps to, but answers no instead. A width that is
// not a number reads as 0 and fails. A map without mapData fits, and a row that is no array takes
// up no cells.
template <class Json>
bool TileManager::FitsPool(const Json& json) const {
    if (!json.is_object()) return true;  // nothing to lay out, nothing too large
    const int maxRows = Rows(m_maxBoardSize);
    if (auto it = json.find("bSize"); it != json.end() && !it->is_null()) {
        const int32_t size = ReadNumber(*it);
        if (size < 1 || size > m_maxBoardSize) return false;
    }
    auto it = json.find("mapData");
    if (it == json.end() || !it->is_array()) return true;
    if (it->size() > static_cast<size_t>(std::max(0, maxRows))) return false;
    for (const auto& row : *it)
        if (row.is_array() && row.size() > static_cast<size_t>(std::max(0, m_maxBoardSize))) return false;
    return true;
}

// The template's body is in this .cpp, so both JSON types are instantiated here for other source
// files to link against.
template bool TileManager::FitsPool(const nlohmann::json&) const;
template bool TileManager::FitsPool(const nlohmann::ordered_json&) const;

void TileManager::LoadMap(const nlohmann::json& json) { LoadMapImpl(json); }
void TileManager::LoadMap(const nlohmann::ordered_json& json) { LoadMapImpl(json); }

// Loads a map into the editor. The size check comes before any change, so a refused map leaves the
// board as it was, and the layout below needs no clamping. Unlike LoadGameMapImpl it starts no
// game and does not refit the camera.
template <class Json>
void TileManager::LoadMapImpl(const Json& json) {
    if (!FitsPool(json)) {
        Log::Error("TileManager: the map does not fit the editor's board of at most " + std::to_string(m_maxBoardSize) +
                   " x " + std::to_string(Rows(m_maxBoardSize)) + " cells; not loaded");
        return;
    }
    ClearLineData();
    if (json.is_object())
        if (auto it = json.find("bSize"); it != json.end() && !it->is_null()) m_boardSize = ReadNumber(*it);
    if (Mouse* mouse = CatOf(m_start.get())) mouse->SetArrow({});
    // Hides all three markers; LoadTileDataImpl shows again the ones whose cell types occur in the
    // map.
    HideMarkers();
    Static::s_selectedTile = TileType::None;
    m_touchEnable = true;

    m_tiles->clear();
    SetGridColumns(m_tileParent.get(), m_boardSize);
    const Json* rows = nullptr;
    if (json.is_object())
        if (auto it = json.find("mapData"); it != json.end() && it->is_array()) rows = &*it;
    size_t cellCount = 0;
    std::vector<size_t> lengths;
    if (rows)
        for (const auto& row : *rows) {
            // An entry is added for each row, even one that is no array, so the lengths match
            // m_tiles row for row and EndLayout finds the index current.
            lengths.push_back(row.is_array() ? row.size() : 0);
            cellCount += lengths.back();
        }
    KeepActiveCells(cellCount);

    // Unlike a level load, the cells are not reset first: what the map leaves unset keeps the
    // state the cell had before.
    BeginLayout();
    ShapeCellIndex(lengths);
    if (rows) {
        size_t next = 0;
        const int rowCount = static_cast<int>(rows->size());
        m_tiles->reserve(rows->size());
        for (int r = 0; r < rowCount; ++r) {
            const Json& row = (*rows)[static_cast<size_t>(r)];
            TileRow tiles;
            if (row.is_array()) {
                const int len = static_cast<int>(row.size());
                tiles.reserve(row.size());
                for (int c = 0; c < len; ++c) {
                    const size_t at = next++;
                    Tile* tile = TakeCell(at, c, r, len, rowCount, r * len + c, false);
                    if (!tile) continue;
                    tiles.emplace_back(tile);
                    // Needs the number and world position TakeCell has just set, since LayWalls
                    // picks the line and measures the segments from them. The images and the index
                    // follow because both copy the walls read here.
                    LoadTileDataImpl(tile, row[static_cast<size_t>(c)]);
                    tile->SyncWallImages();
                    IndexCell(at, tile);
                }
            }
            m_tiles->push_back(std::move(tiles));
        }
    }
    EndLayout();
    DrawLines();
    // Comes last, when rows, route index and wall lines are all in place.
    if (MazeGenerator* generator = MazeGenerator::Instance()) generator->FindLoadPath();
}
