// The editor's level check.
#include "_Scripts/_ForEditor/MapCheck.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <queue>
#include <unordered_map>

#include "_Scripts/GameManager.h"
#include "_Scripts/Tile.h"
#include "_Scripts/TileManager.h"

using engine::SwipeDirection;

namespace {

constexpr SwipeDirection kDirs[4] = {SwipeDirection::Left, SwipeDirection::Right, SwipeDirection::Up,
                                     SwipeDirection::Down};

int SideOf(SwipeDirection d) {
    for (int i = 0; i < 4; ++i)
        if (kDirs[i] == d) return i;
    return -1;
}

uint8_t MaskOf(const std::vector<SwipeDirection>& dirs) {
    uint8_t m = 0;
    for (SwipeDirection d : dirs)
        if (const int s = SideOf(d); s >= 0) m |= static_cast<uint8_t>(1u << s);
    return m;
}

struct Cells {
    std::vector<Tile*> all;
    Tile* start = nullptr;
    Tile* gift = nullptr;
    int starts = 0, goals = 0, gifts = 0;
    bool shared = false;  // a start and a goal on one cell
};

Cells Scan(const TileManager& board) {
    Cells c;
    for (const TileRow& row : *board.m_tiles)
        for (const auto& ref : row) {
            Tile* t = ref.get();
            if (!t) continue;
            c.all.push_back(t);
            switch (t->m_tileType) {
                case TileType::Start: ++c.starts; c.start = t; break;
                case TileType::End: ++c.goals; break;
                case TileType::Gift: ++c.gifts; c.gift = t; break;
                default: break;
            }
        }
    return c;
}

// Puts the play controller on the board's cells for planning and restores what it changes.
class Planning {
public:
    Planning(TileManager& board, GameManager& play)
        : m_board(board), m_play(play), m_tiles(play.m_tiles), m_gift(board.m_hasGiftOnBoard) {
        play.m_tiles = board.m_tiles;
    }
    ~Planning() {
        m_play.m_tiles = m_tiles;
        m_board.m_hasGiftOnBoard = m_gift;
    }
    Planning(const Planning&) = delete;
    Planning& operator=(const Planning&) = delete;

private:
    TileManager& m_board;
    GameManager& m_play;
    std::shared_ptr<TileRows> m_tiles;
    bool m_gift;
};

// The arrows the cat shows after a move: every way on, and the way back.
uint8_t ArrowsAfter(const GameManager::WalkPlan& plan) {
    uint8_t m = MaskOf(plan.waysOn);
    const int s = SideOf(plan.current);
    if (s >= 0) m |= static_cast<uint8_t>(1u << (s ^ 1));  // sides pair up: 0-1, 2-3
    return m;
}

// The arrows at the level start: every open side of the start tile.
uint8_t StartArrows(const Tile& start) {
    uint8_t m = 0;
    for (int s = 0; s < 4; ++s)
        if (!start.m_isWall[static_cast<size_t>(s)]) m |= static_cast<uint8_t>(1u << s);
    return m;
}

}  // namespace

std::string MapCheck::CheckMarkers(const TileManager& board) {
    const Cells c = Scan(board);
    if (c.starts != 1) return "the board has " + std::to_string(c.starts) + " start cells";
    if (c.goals != 1) return "the board has " + std::to_string(c.goals) + " goal cells";
    if (c.gifts > 1) return "the board has " + std::to_string(c.gifts) + " gift cells";
    // A start placed on the goal's cell turns it into the start, so one of each means two cells;
    // the cat marker must stand on the start.
    if (board.CatTile() && board.CatTile() != c.start) return "the cat does not stand on the start";
    return {};
}

std::optional<MapCheck::Solution> MapCheck::Solve(TileManager& board, GameManager& play) {
    const Cells cells = Scan(board);
    if (!cells.start) return std::nullopt;
    Planning planning(board, play);
    std::unordered_map<const Tile*, int> index;
    index.reserve(cells.all.size());
    for (size_t i = 0; i < cells.all.size(); ++i) index[cells.all[i]] = static_cast<int>(i);

    // A state: the cat's tile, the arrows it offers, whether the gift is still out. Cost: tenths
    // of a second (a tile takes 2, the input release after a move 1).
    auto key = [](int tile, uint8_t arrows, bool gift) {
        return (static_cast<int64_t>(tile) << 5) | (static_cast<int64_t>(arrows) << 1) | (gift ? 1 : 0);
    };
    struct Step {
        int64_t from;
        SwipeDirection move;
        int tiles;
    };
    std::unordered_map<int64_t, int> best;
    std::unordered_map<int64_t, Step> came;
    using Entry = std::pair<int, int64_t>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    const int64_t first = key(index[cells.start], StartArrows(*cells.start), cells.gift != nullptr);
    best[first] = 0;
    open.push({0, first});
    const TileType giftType = cells.gift ? cells.gift->m_tileType : TileType::None;
    std::optional<int64_t> cleared;
    int clearedCost = 0;
    while (!open.empty()) {
        const auto [cost, state] = open.top();
        open.pop();
        if (cost != best[state]) continue;
        const int tile = static_cast<int>(state >> 5);
        const uint8_t arrows = static_cast<uint8_t>((state >> 1) & 0xF);
        const bool gift = (state & 1) != 0;
        if (cleared && cost >= clearedCost) break;
        // The board as the game has it in this state: a collected gift's tile is plain.
        board.m_hasGiftOnBoard = gift;
        if (cells.gift) cells.gift->m_tileType = gift ? giftType : TileType::None;
        for (int s = 0; s < 4; ++s) {
            if (!(arrows & (1u << s))) continue;
            const GameManager::WalkPlan plan = play.PlanWalk(cells.all[static_cast<size_t>(tile)], kDirs[s], true);
            Tile* end = plan.tiles.empty() ? cells.all[static_cast<size_t>(tile)] : plan.tiles.back();
            const int stepCost = 2 * static_cast<int>(plan.tiles.size()) + 1;
            const bool giftLeft = gift && end != cells.gift;
            const int64_t next = key(index[end], ArrowsAfter(plan), giftLeft);
            const int total = cost + stepCost;
            if (auto it = best.find(next); it != best.end() && it->second <= total) continue;
            best[next] = total;
            came[next] = Step{state, kDirs[s], static_cast<int>(plan.tiles.size())};
            if (plan.clear && (!cleared || total < clearedCost)) {
                cleared = next;
                clearedCost = total;
            }
            if (!plan.clear) open.push({total, next});
        }
    }
    if (cells.gift) cells.gift->m_tileType = giftType;
    if (!cleared) return std::nullopt;

    Solution out;
    for (int64_t at = *cleared; at != first;) {
        const Step& s = came.at(at);
        out.moves.push_back(s.move);
        out.tiles += s.tiles;
        at = s.from;
    }
    std::reverse(out.moves.begin(), out.moves.end());
    out.seconds = out.tiles * static_cast<double>(play.m_moveDuration) + 0.1 * static_cast<double>(out.moves.size());
    return out;
}

bool MapCheck::SuitsFirstRunTutorial(TileManager& board, GameManager& play) {
    const Cells cells = Scan(board);
    if (!cells.start || cells.start->m_isWall[2]) return false;
    Planning planning(board, play);
    board.m_hasGiftOnBoard = cells.gift != nullptr;
    const GameManager::WalkPlan up = play.PlanWalk(cells.start, SwipeDirection::Up, true);
    if (up.clear || up.tiles.empty()) return false;
    return (ArrowsAfter(up) & (1u << 3)) != 0;
}
