// The editor's maze carver: a random perfect maze cut into the board, then its markers and
// solution line.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "_Scripts/TileManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"

class Tile;

class MazeGenerator : public engine::Behaviour {
public:
    MazeGenerator();

    static MazeGenerator* Instance() { return m_instance.get(); }

    static inline engine::Ref<MazeGenerator> m_instance;
    std::shared_ptr<TileRows> m_tiles;  // the board's rows, taken at each use
    std::vector<engine::Vec2> m_dirPos;
    std::vector<int> m_reversDirIndex;
    std::vector<engine::Ref<Tile>> m_pathTiles;  // the carving path, top at the back
    engine::Ref<Tile> m_currentTile;

    void Awake() override;

    // Carves a new maze into the board shown, places start, goal and gift, and draws the
    // solution line. A board without cells is left alone.
    void MakeMaze();
    // Draws the solution line of the map on the board.
    void FindLoadPath();

    // The steps of MakeMaze.
    void Generate();
    std::vector<Tile*> GetValidTiles(const Tile* tile) const;
    bool IsInside(float x, float y) const;
    bool HasThreeWallsIntact(const Tile* tile) const;

private:
    // The carve runs on a compact copy of the board (per cell: its grid place, wall bits and
    // visited mark), so that it stays in cache on the largest board; the result is then written
    // back to the cells through their own setters.
    struct Cell {
        Tile* tile;
        int16_t column, row;
        uint8_t walls;   // bit s: side s standing
        uint8_t opened;  // bit s: side s opened by this carve
        bool checked;
    };
    // Copies the board; with `colour`, gives every cell its base colour on the way.
    void Snapshot(bool colour);
    void Carve();
    int CellAt(int column, int row) const;
    int ValidCells(int at, std::array<int, 4>& cells, std::array<int, 4>& sides) const;
    void QueueStandingWalls();
    std::vector<Cell> m_cells;
    std::vector<size_t> m_rowStart;
    std::vector<int> m_stack;
    // The carve's own stream, seeded from the game's at creation: a seeded game carves the same
    // mazes, and the carve does not queue on the shared stream's lock at every step.
    engine::RandomSource m_random{1};
};
