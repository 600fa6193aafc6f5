// One maze cell.
#include "_Scripts/Tile.h"

#include <cmath>

#include "_Scripts/TileManager.h"

using namespace engine;

namespace {
// The column or row a float grid coordinate names; huge or broken values land off the board.
int Truncate(float v) {
    if (!(v > -2147483648.0f && v < 2147483648.0f)) return -1;
    return static_cast<int>(v);
}
}  // namespace

void Tile::Awake() {
    m_image = GetComponent<Image>();
    m_rectTransform = gameObject()->rectTransform();
}

void Tile::Start() {
    for (auto& wall : m_imageWall)
        if (Image* img = wall.get()) img->color = m_wallColor;
}

int Tile::Column() const { return Truncate(m_pos.x); }
int Tile::Row() const { return Truncate(m_pos.y); }

void Tile::SetWall(int index, bool isEnable, bool isGenerate) {
    if (index < 0 || index > 3) return;
    if (static_cast<size_t>(index) < m_imageWall.size())
        if (Image* img = m_imageWall[static_cast<size_t>(index)].get()) img->SetEnabled(isEnable);
    m_isWall[static_cast<size_t>(index)] = isEnable;
    if (!isEnable || isGenerate) return;
    // Each wall reaches 0.2 past the cell's corners so that corners close.
    Vec3 p = transform()->position();
    float x = p.x, y = p.y;
    switch (index) {
        case 0: DrawLine({x - 1, y - 1.2f}, {x - 1, y + 1.2f}); break;
        case 1: DrawLine({x + 1, y - 1.2f}, {x + 1, y + 1.2f}); break;
        case 2: DrawLine({x - 1.2f, y + 1}, {x + 1.2f, y + 1}); break;
        default: DrawLine({x - 1.2f, y - 1}, {x + 1.2f, y - 1}); break;
    }
}

void Tile::DrawLine(Vec2 startPos, Vec2 endPos) {
    TileManager* board = TileManager::Instance();
    if (!board || board->m_drawLines.empty()) return;
    const int lines = static_cast<int>(board->m_drawLines.size());
    // Cell numbers are never negative on a laid-out board; the modulo stays in range anyway.
    int line = m_tileNum % lines;
    if (line < 0) line += lines;
    board->m_drawLines[static_cast<size_t>(line)].push_back({startPos, endPos});
    board->m_drawLineColors[static_cast<size_t>(line)].push_back(Color32(0, 0, 0, 255));
}

void Tile::ResetTile() {
    for (size_t i = 0; i < 4; ++i) {
        if (i < m_imageWall.size())
            if (Image* img = m_imageWall[i].get()) img->SetEnabled(true);
        m_isWall[i] = true;
    }
    m_isChecked = false;
    m_isPathChecked = false;
    m_tileNum = 0;
    m_pos = {0, 0};
    m_tileType = TileType::None;
    SetOriginColor();
}

void Tile::SetOriginColor() {
    if (Image* img = m_image.get()) img->color = m_originTileColor;
}

void Tile::SetColor(Color color) {
    if (Image* img = m_image.get()) img->color = color;
}
