// One maze cell: its grid place, what stands on it and its four walls.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "_Scripts/_Global/GameTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Pooled.h"
#include "engine/ui/Image.h"

class TileManager;

class Tile : public engine::Behaviour, public engine::Pooled<Tile> {
public:
    int m_tileNum = 0;
    engine::Vec2 m_pos{0, 0};  // (column, row); neighbour lookups truncate both
    TileType m_tileType = TileType::None;
    engine::Color m_originTileColor{0, 0, 0, 1};
    engine::Color m_wallColor{1, 1, 1, 1};
    // Left, right, top, bottom; in the editor each is a touch target tagged by its side.
    std::vector<engine::Ref<engine::Image>> m_imageWall;
    std::array<bool, 4> m_isWall{true, true, true, true};
    bool m_isChecked = false;      // the maze carver's visited mark
    bool m_isPathChecked = false;  // the route search's visited mark
    engine::Ref<engine::Image> m_image;
    engine::Ref<engine::RectTransform> m_rectTransform;

    void Awake() override;
    void Start() override;

    // Stands or opens the wall on side `index`; a standing wall is queued on the board's wall
    // lines unless the maze carver is still at work (isGenerate).
    void SetWall(int index, bool isEnable, bool isGenerate);
    void DrawLine(engine::Vec2 startPos, engine::Vec2 endPos);
    // The segment of the wall on `side` of a cell centred at `centre`. Each wall reaches 0.2 past
    // the cell's corners so that corners close.
    static std::array<engine::Vec2, 2> WallLine(int side, engine::Vec2 centre) {
        // From the centre to the two ends, by side (left, right, top, bottom).
        static constexpr float kEnds[4][4] = {
            {-1, -1.2f, -1, 1.2f}, {1, -1.2f, 1, 1.2f}, {-1.2f, 1, 1.2f, 1}, {-1.2f, -1, 1.2f, -1}};
        const float* e = kEnds[side & 3];
        return {engine::Vec2{centre.x + e[0], centre.y + e[1]}, engine::Vec2{centre.x + e[2], centre.y + e[3]}};
    }
    bool IsWall(int index) const { return index >= 0 && index < 4 && m_isWall[static_cast<size_t>(index)]; }
    // Back to a plain cell with four walls; queues nothing.
    void ResetTile();
    void SetOriginColor();
    void SetColor(engine::Color color);

    // Column and row as the board indexes them (truncated; values off any board read -1).
    int Column() const { return GridIndex(m_pos.x); }
    int Row() const { return GridIndex(m_pos.y); }
    static int GridIndex(float v) { return v > -2147483648.0f && v < 2147483648.0f ? static_cast<int>(v) : -1; }

    // Brings the wall images in line with m_isWall (after a layout that held them back).
    void SyncWallImages();
    // The sides whose wall images SyncWallImages would switch, a bit per side.
    uint8_t WallImagesToChange() const;

private:
    friend class TileManager;
    // While the board lays a level out, wall images wait for SyncWallImages so that a wall that
    // a reset stands and the map opens again is not toggled twice; and segments are measured
    // from the place the board has just given the cell.
    static inline int s_layoutDepth = 0;
    static inline TileManager* s_layoutBoard = nullptr;  // the board laying out, while it does
    int m_namedAs = -1;  // the cell number the object was last named after
    engine::Vec2 m_layoutPos{0, 0};
    int m_cellIndex = -1;  // the cell's place in the board's route-search index
    uint8_t m_shownWalls = 0;  // which wall images this cell last left enabled, bit per side
    // Outside a layout the board's route index follows each change; a layout rebuilds it anyway.
    void NoteWalls() {
        if (s_layoutDepth == 0) NoteWallsToBoard();
    }
    void NoteTint(bool tinted) {
        if (s_layoutDepth == 0) NoteTintToBoard(tinted);
    }
    void NoteWallsToBoard();
    void NoteTintToBoard(bool tinted);
    void ShowWall(size_t side, bool shown);
};
