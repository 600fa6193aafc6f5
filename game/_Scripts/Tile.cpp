// One maze cell.
#include "_Scripts/Tile.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "_Scripts/TileManager.h"

using namespace engine;

// Keeps a cell's logical walls (m_isWall), its wall images and the wall segments it queues on the
// board in step. Outside a layout, SetWall and ResetTile switch the images at once and report to
// the board's route index. While s_layoutDepth is above zero both steps are held back, and
// SyncWallImages later switches just the images that differ. m_shownWalls records the state last
// given to each image, and Awake seeds it from the images as they come.
void Tile::Awake() {
    m_image = GetComponent<Image>();
    m_rectTransform = gameObject()->rectTransform();
    for (size_t i = 0; i < 4 && i < m_imageWall.size(); ++i)
        if (Image* img = m_imageWall[i].get(); img && img->enabled()) m_shownWalls |= static_cast<uint8_t>(1u << i);
}

void Tile::Start() {
    for (auto& wall : m_imageWall)
        if (Image* img = wall.get()) img->color = m_wallColor;
}

void Tile::SetWall(int index, bool isEnable, bool isGenerate) {
    if (index < 0 || index > 3) return;
    if (s_layoutDepth == 0 && static_cast<size_t>(index) < m_imageWall.size())
        if (Image* img = m_imageWall[static_cast<size_t>(index)].get()) {
            img->SetEnabled(isEnable);
            ShowWall(static_cast<size_t>(index), isEnable);
        }
    m_isWall[static_cast<size_t>(index)] = isEnable;
    NoteWalls();
    if (!isEnable || isGenerate) return;
    // During a layout the board has just stored the cell's world position, so it is used directly;
    // otherwise the transform supplies it. Opening a wall returns above and leaves segments queued
    // earlier in place.
    const auto line = WallLine(index, s_layoutDepth > 0 ? m_layoutPos : transform()->position().xy());
    DrawLine(line[0], line[1]);
}

void Tile::DrawLine(Vec2 startPos, Vec2 endPos) {
    TileManager* board = s_layoutBoard ? s_layoutBoard : TileManager::Instance();
    if (!board || board->m_drawLines.empty()) return;
    const int lines = static_cast<int>(board->m_drawLines.size());
    // Cell numbers are never negative on a laid-out board; the modulo stays in range anyway.
    int line = lines == 3 ? m_tileNum % 3 : m_tileNum % lines;
    if (line < 0) line += lines;
    // The segment and its colour go to the same index in both lists, so the pair stays equally
    // long. With three lists, cell 7 uses list 1.
    board->m_drawLines[static_cast<size_t>(line)].push_back({startPos, endPos});
    board->m_drawLineColors[static_cast<size_t>(line)].push_back(Color32(0, 0, 0, 255));
}

void Tile::ResetTile() {
    if (s_layoutDepth == 0)
        for (size_t i = 0; i < 4 && i < m_imageWall.size(); ++i)
            if (Image* img = m_imageWall[i].get()) {
                img->SetEnabled(true);
                ShowWall(i, true);
            }
    m_isWall = {true, true, true, true};
    NoteWalls();
    m_isChecked = false;
    m_isPathChecked = false;
    m_tileNum = 0;
    m_pos = {0, 0};
    m_tileType = TileType::None;
    SetOriginColor();
}

void Tile::NoteWallsToBoard() {
    if (TileManager* board = TileManager::Instance()) board->NoteWalls(*this);
}

void Tile::NoteTintToBoard(bool tinted) {
    if (TileManager* board = TileManager::Instance()) board->NoteTint(*this, tinted);
}

uint8_t Tile::WallImagesToChange() const {
    const size_t n = std::min<size_t>(4, m_imageWall.size());
    uint8_t wanted = 0;
    for (size_t i = 0; i < n; ++i) wanted |= static_cast<uint8_t>(m_isWall[i]) << i;
    const uint8_t present = static_cast<uint8_t>((1u << n) - 1);
    // Bits run left, right, top, bottom from the lowest. Walls at left and top give wanted 0101;
    // if 0111 is shown, the XOR is 0010 and just the right image needs switching. The mask drops
    // sides beyond the image list.
    return static_cast<uint8_t>((wanted ^ m_shownWalls) & present);
}

void Tile::SyncWallImages() {
    // Only the images the cell's walls disagree with are switched: most walls of a new level
    // match the last one's on the same pool cell.
    for (unsigned change = WallImagesToChange(); change != 0; change &= change - 1) {
        const size_t side = static_cast<size_t>(std::countr_zero(change));
        if (Image* img = m_imageWall[side].get()) {
            img->SetEnabled(m_isWall[side]);
            ShowWall(side, m_isWall[side]);
        }
    }
}

void Tile::ShowWall(size_t side, bool shown) {
    const uint8_t bit = static_cast<uint8_t>(1u << side);
    m_shownWalls = shown ? static_cast<uint8_t>(m_shownWalls | bit) : static_cast<uint8_t>(m_shownWalls & ~bit);
}

void Tile::SetOriginColor() {
    if (Image* img = m_image.get()) img->color = m_originTileColor;
    NoteTint(false);
}

void Tile::SetColor(Color color) {
    if (Image* img = m_image.get()) img->color = color;
    NoteTint(true);
}
