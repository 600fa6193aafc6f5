// The editor's maze carver.
#include "_Scripts/_ForEditor/MazeGenerator.h"

#include <typeinfo>

#include "_Scripts/Tile.h"
#include "engine/core/Random.h"

using namespace engine;

namespace {
// Standing walls by wall bits.
constexpr uint8_t kStanding[16] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};
}  // namespace

MazeGenerator::MazeGenerator()
    : m_tiles(std::make_shared<TileRows>()),
      m_dirPos{{-1, 0}, {1, 0}, {0, 1}, {0, -1}},
      m_reversDirIndex{1, 0, 3, 2} {}

void MazeGenerator::Awake() {
    if (!m_instance) m_instance = this;
    m_random.InitState(static_cast<uint32_t>(Random::Range(0, INT32_MAX)));
}

void MazeGenerator::MakeMaze() {
    TileManager* board = TileManager::Instance();
    if (!board) return;
    m_tiles = board->m_tiles;
    const TileRows& rows = *m_tiles;
    if (rows.empty() || rows[0].empty() || !rows[0][0]) return;

    m_currentTile = rows[0][0];
    m_pathTiles.push_back(m_currentTile);
    // The base colours go on in the pass that copies the board for the carve.
    Snapshot(true);
    Carve();
    board->SetStartEndPoint();
    board->DrawHint();
    QueueStandingWalls();
}

void MazeGenerator::FindLoadPath() {
    TileManager* board = TileManager::Instance();
    if (!board) return;
    m_tiles = board->m_tiles;
    board->DrawHint();
}

void MazeGenerator::Snapshot(bool colour) {
    const TileRows& rows = *m_tiles;
    m_rowStart.assign(rows.size() + 1, 0);
    for (size_t r = 0; r < rows.size(); ++r) m_rowStart[r + 1] = m_rowStart[r] + rows[r].size();
    m_cells.resize(m_rowStart.back());
    size_t i = 0;
    for (const TileRow& row : rows) {
        for (const auto& t : row) {
            Cell& cell = m_cells[i++];
            cell.tile = t.get();
            if (cell.tile && colour) cell.tile->SetOriginColor();
            if (!cell.tile) {
                cell = {nullptr, -1, -1, 0xF, 0, true};  // a lost cell is never entered
                continue;
            }
            cell.column = static_cast<int16_t>(cell.tile->Column());
            cell.row = static_cast<int16_t>(cell.tile->Row());
            cell.walls = 0;
            cell.opened = 0;
            for (size_t s = 0; s < 4; ++s)
                if (cell.tile->m_isWall[s]) cell.walls |= static_cast<uint8_t>(1u << s);
            cell.checked = cell.tile->m_isChecked;
        }
    }
}

int MazeGenerator::CellAt(int column, int row) const {
    // IsInside: 0 <= row < rows and 0 <= column < cells in that row.
    if (row < 0 || column < 0 || static_cast<size_t>(row) + 1 >= m_rowStart.size()) return -1;
    const size_t at = m_rowStart[static_cast<size_t>(row)] + static_cast<size_t>(column);
    return at < m_rowStart[static_cast<size_t>(row) + 1] ? static_cast<int>(at) : -1;
}

int MazeGenerator::ValidCells(int at, std::array<int, 4>& cells, std::array<int, 4>& sides) const {
    const Cell& from = m_cells[static_cast<size_t>(at)];
    int n = 0;
    for (int i = 0; i < 4; ++i) {
        const Vec2 d = m_dirPos[static_cast<size_t>(i)];
        const int next = CellAt(from.column + static_cast<int>(d.x), from.row + static_cast<int>(d.y));
        if (next < 0) continue;
        const Cell& c = m_cells[static_cast<size_t>(next)];
        // Unvisited, with at least three of its four walls standing.
        if (!c.checked && kStanding[c.walls & 0xF] > 2) {
            cells[static_cast<size_t>(n)] = next;
            sides[static_cast<size_t>(n)] = i;
            ++n;
        }
    }
    return n;
}

void MazeGenerator::Generate() {
    Snapshot(false);
    Carve();
}

void MazeGenerator::Carve() {
    // The path as cell numbers; the Ref stack is filled from it at the end.
    m_stack.clear();
    auto indexOf = [&](const Tile* tile) -> int {
        if (!tile) return -1;
        const int at = CellAt(tile->Column(), tile->Row());
        return at >= 0 && m_cells[static_cast<size_t>(at)].tile == tile ? at : -1;
    };
    for (const auto& t : m_pathTiles) m_stack.push_back(indexOf(t.get()));
    m_pathTiles.clear();
    int current = indexOf(m_currentTile.get());
    std::array<int, 4> cells{}, sides{};
    while (!m_stack.empty()) {
        if (current < 0) {
            // A cell that is not on the board cannot be carved from: back along the path.
            current = m_stack.back();
            m_stack.pop_back();
            continue;
        }
        Cell& cell = m_cells[static_cast<size_t>(current)];
        cell.checked = true;
        const int n = ValidCells(current, cells, sides);
        if (n == 0) {
            // The first pop after a dead end gives the dead end itself back; it has no candidate
            // either, and the next pop steps back one cell.
            current = m_stack.back();
            m_stack.pop_back();
            continue;
        }
        const int k = m_random.Range(0, n);
        const int next = cells[static_cast<size_t>(k)];
        const int side = sides[static_cast<size_t>(k)];
        const int back = m_reversDirIndex[static_cast<size_t>(side)];
        Cell& to = m_cells[static_cast<size_t>(next)];
        cell.walls &= static_cast<uint8_t>(~(1u << side));
        cell.opened |= static_cast<uint8_t>(1u << side);
        to.walls &= static_cast<uint8_t>(~(1u << back));
        to.opened |= static_cast<uint8_t>(1u << back);
        current = next;
        m_stack.push_back(current);
    }
    m_currentTile = current >= 0 ? Ref<Tile>(m_cells[static_cast<size_t>(current)].tile) : Ref<Tile>();

    // Back onto the cells, in board order (the order the pool made them, so memory is walked
    // forwards): the visited marks, and the opened walls through the cells' setter (wall image and
    // flag change, no line segment is queued while carving).
    for (const Cell& c : m_cells) {
        if (!c.tile) continue;
        if (c.checked) c.tile->m_isChecked = true;
        for (int s = 0; s < 4; ++s)
            if (c.opened & (1u << s)) c.tile->SetWall(s, false, true);
    }
}

void MazeGenerator::QueueStandingWalls() {
    // Every standing wall is queued once, as the cell's setter queues it for a standing wall
    // outside a carve; the flags and the wall images already agree, so only the segments are new.
    // Cells with the same anchors under one container sit at their anchored position plus one
    // offset, so their world places follow through one transform of the container.
    const TileRows& rows = *m_tiles;
    Tile* first = nullptr;
    for (const TileRow& row : rows) {
        for (const auto& t : row)
            if ((first = t.get())) break;
        if (first) break;
    }
    if (!first) return;
    Transform* parent = first->transform()->parent();
    const auto* firstRect = dynamic_cast<const RectTransform*>(first->transform());
    const Affine2D toWorld = parent ? parent->LocalToWorld() : Affine2D{};
    const Vec2 offset = firstRect ? firstRect->localPosition().xy() - firstRect->anchoredPosition() : Vec2{};
    auto sameAnchors = [&](const Transform* t) {
        if (!firstRect || t->parent() != parent || typeid(*t) != typeid(*firstRect)) return false;
        const auto* rect = static_cast<const RectTransform*>(t);
        return rect->anchorMin() == firstRect->anchorMin() && rect->anchorMax() == firstRect->anchorMax() &&
               rect->pivot() == firstRect->pivot();
    };
    for (const TileRow& row : rows) {
        for (const auto& ref : row) {
            Tile* tile = ref.get();
            if (!tile) continue;
            const Transform* t = tile->transform();
            const Vec2 p = sameAnchors(t) ? toWorld.Apply(static_cast<const RectTransform*>(t)->anchoredPosition() + offset)
                                          : t->position().xy();
            for (int side = 0; side < 4; ++side)
                if (tile->m_isWall[static_cast<size_t>(side)]) {
                    const auto line = Tile::WallLine(side, p);
                    tile->DrawLine(line[0], line[1]);
                }
        }
    }
}

std::vector<Tile*> MazeGenerator::GetValidTiles(const Tile* tile) const {
    std::vector<Tile*> out;
    if (!tile) return out;
    const TileRows& rows = *m_tiles;
    for (size_t i = 0; i < 4; ++i) {
        const Vec2 p = tile->m_pos + m_dirPos[i];
        if (!IsInside(p.x, p.y)) continue;
        Tile* next = rows[static_cast<size_t>(p.y)][static_cast<size_t>(p.x)].get();
        if (next && !next->m_isChecked && HasThreeWallsIntact(next)) out.push_back(next);
    }
    return out;
}

bool MazeGenerator::IsInside(float x, float y) const {
    const TileRows& rows = *m_tiles;
    if (!(y >= 0) || !(x >= 0)) return false;
    if (!(y < static_cast<float>(rows.size()))) return false;
    return x < static_cast<float>(rows[static_cast<size_t>(y)].size());
}

bool MazeGenerator::HasThreeWallsIntact(const Tile* tile) const {
    if (!tile) return false;
    int standing = 0;
    for (bool wall : tile->m_isWall) standing += wall ? 1 : 0;
    return standing > 2;
}
