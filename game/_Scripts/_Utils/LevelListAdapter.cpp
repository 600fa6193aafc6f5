// The level list.
#include "_Scripts/_Utils/LevelListAdapter.h"

#include <algorithm>

#include "_Scripts/LevelCell.h"
#include "_Scripts/ObjectController.h"
#include "_Scripts/Static.h"
#include "engine/core/Random.h"
#include "engine/ui/Image.h"

using namespace engine;

namespace {
// A locked level's house turns a cool grey, opaque so that no scenery shows through it.
constexpr Color kLockedTint{0.62f, 0.64f, 0.74f, 1.0f};

// Accepts null, so the result of a component lookup can be passed straight in. It switches one
// component, while Show below switches the graphic's whole object.
void Enable(Behaviour* b, bool on) {
    if (b) b->SetEnabled(on);
}
void Show(Graphic* g, bool on) {
    if (g) g->gameObject()->SetActive(on);
}
}  // namespace

bool LevelListAdapter::ListParams::horizontal() const {
    // A view that scrolls both ways, or a missing scroll rect, counts as vertical.
    if (ScrollRect* s = scrollRect.get()) return s->horizontal && !s->vertical;
    return false;
}

// ---- ItemViewHolder ----

void LevelListAdapter::ItemViewHolder::CollectCells() {
    GameObject* row = root.get();
    if (!row) return;
    ObjectController* hub = ObjectController::Instance();
    for (GameObject* child : row->children()) {
        LevelCell* cell = child->GetComponent<LevelCell>();
        if (!cell) continue;
        // Position in this list is the cell's column: BindRowView derives the level number from it
        // and takes the banner border from index 2. Children without a LevelCell are skipped and
        // use up no index.
        m_buttons.emplace_back(cell);
        if (hub)
            if (Button* b = cell->m_btnLevel.get())
                if (auto* img = b->gameObject()->GetComponent<Image>()) img->SetSprite(hub->m_house);
    }
}

// ---- RowAdapter ----

void LevelListAdapter::RowAdapter::InitData(const std::vector<LevelList>& data, const ListParams& parms,
                                            int currentLevel) {
    m_levelList = data;
    m_bannerIndex = 0;
    // The last flagged entry wins. With none flagged the index stays 0, and the first row is then
    // bound as the banner.
    for (size_t i = 0; i < m_levelList.size(); ++i)
        if (m_levelList[i].m_isBanner) m_bannerIndex = static_cast<int>(i);
    m_currentLevel = currentLevel;
    m_params = parms;
    m_templateSize = 0;
    // Only the extent along the scroll axis is kept: the width for a horizontal list, the height
    // otherwise.
    if (RectTransform* t = parms.m_itemTemplate.get()) m_templateSize = parms.horizontal() ? t->rect().width : t->rect().height;
    // The sizes are filled before the view receives this adapter, because GetRowHeight answers
    // from them. The adapter is set once and kept when InitData runs again.
    InitSizes();
    if (ListView* view = parms.listView.get()) {
        view->spacing = parms.contentSpacing;
        view->padding = parms.contentPadding;
        view->horizontal = parms.horizontal();
        if (view->adapter() != this) view->SetAdapter(this);
    }
}

void LevelListAdapter::RowAdapter::InitSizes() {
    if (m_itemsSizessToUse.size() != m_levelList.size()) m_itemsSizessToUse.assign(m_levelList.size(), 0);
    std::fill(m_itemsSizessToUse.begin(), m_itemsSizessToUse.end(), m_templateSize);
}

float LevelListAdapter::RowAdapter::GetRowHeight(int index) {
    if (index < 0 || static_cast<size_t>(index) >= m_itemsSizessToUse.size()) return m_templateSize;
    return m_itemsSizessToUse[static_cast<size_t>(index)];
}

// The stored size is already the one along the scroll axis, so the same value serves as a width in
// a horizontal list.
float LevelListAdapter::RowAdapter::GetRowWidth(int index) { return GetRowHeight(index); }

void LevelListAdapter::RowAdapter::SetRowCount(int count) { ListAdapter::SetRowCount(count); }

std::unique_ptr<ListRowHolder> LevelListAdapter::RowAdapter::CreateRowView(int itemIndex) {
    auto row = std::make_unique<ItemViewHolder>();
    Prefab* rowTemplate = m_params.rowTemplate.get();
    if (rowTemplate) row->Init(*rowTemplate, m_params.content.get(), itemIndex);
    else row->itemIndex = itemIndex;
    return row;
}

void LevelListAdapter::RowAdapter::BindRowView(ListRowHolder& view) {
    auto* row = dynamic_cast<ItemViewHolder*>(&view);
    if (!row) return;
    const int r = row->itemIndex;
    ObjectController* hub = ObjectController::Instance();
    auto border = [&](size_t k) -> Image* {
        if (k >= row->m_buttons.size()) return nullptr;
        LevelCell* cell = row->m_buttons[k].get();
        return cell ? cell->m_boarderBanner.get() : nullptr;
    };

    // Switches off a cell's parts and not the cell object itself. A row can be bound again with
    // other content, so the normal path below has to turn each of these parts back on.
    auto blank = [](LevelCell& cell) {
        if (Button* b = cell.m_btnLevel.get()) {
            Enable(b->gameObject()->GetComponent<Image>(), false);
            b->SetEnabled(false);
        }
        Enable(cell.m_textLevel.get(), false);
        Show(cell.m_imageLock.get(), false);
        Show(cell.m_imageComplete.get(), false);
    };

    // The banner row uses up no level numbers; it shows only the border held by its third cell.
    if (r == m_bannerIndex) {
        for (const auto& ref : row->m_buttons)
            if (LevelCell* cell = ref.get()) blank(*cell);
        if (Image* b = border(2)) {
            b->gameObject()->SetActive(true);
            if (hub && hub->m_bannerBoarder) b->SetSprite(hub->m_bannerBoarder);
        }
        return;
    }

    for (size_t k = 0; k < row->m_buttons.size(); ++k) {
        LevelCell* cell = row->m_buttons[k].get();
        if (!cell) continue;
        // Rows after the banner step back by one so the numbering runs on without a gap. With the
        // banner at row 3, the last cell of row 2 is 5 * 2 + 4 + 1 = 15 and the first cell of row
        // 4 is 5 * 3 + 0 + 1 = 16.
        const int level = 5 * (r < m_bannerIndex ? r : r - 1) + static_cast<int>(k) + 1;
        // A level beyond the list's capacity has no map to open: the cell stays empty.
        if (level > m_capacity) {
            blank(*cell);
            continue;
        }
        Button* button = cell->m_btnLevel.get();
        Image* house = button ? button->gameObject()->GetComponent<Image>() : nullptr;
        if (button) {
            Enable(house, true);
            button->SetEnabled(true);
        }
        Enable(cell->m_textLevel.get(), true);
        cell->m_btnIndex = level;
        if (Text* t = cell->m_textLevel.get()) t->SetText(std::to_string(level));
        Image* lock = cell->m_imageLock.get();
        Image* complete = cell->m_imageComplete.get();
        // With 12 levels cleared, 1 to 12 show the complete mark, 13 is open without one, and 14
        // onwards are locked.
        if (level > m_currentLevel + 1) {
            Show(lock, true);
            if (lock && hub && hub->m_locker) lock->SetSprite(hub->m_locker);
            Show(complete, false);
            // Must come after the enabling above, which runs for every cell that has a level, or
            // locked levels could be pressed.
            if (button) button->SetEnabled(false);
            if (house) house->color = kLockedTint;
            continue;
        }
        // Clears the grey tint that an earlier binding as a locked level may have left.
        if (house) house->color = Color::White();
        Show(lock, false);
        if (button) button->SetEnabled(true);
        if (level == m_currentLevel + 1) {
            Show(complete, false);
        } else {
            Show(complete, true);
            if (complete && hub && !hub->m_completeSprites.empty()) {
                // The picture is drawn anew at every binding, so a completed level may show a
                // different one when its row is bound again.
                const int pick = Random::Range(0, static_cast<int32_t>(hub->m_completeSprites.size()));
                complete->SetSprite(hub->m_completeSprites[static_cast<size_t>(pick)]);
            }
        }
    }
    // This row may have been the banner in an earlier binding, so its border is hidden again.
    if (Image* b = border(2)) b->gameObject()->SetActive(false);
}

// ---- LevelListAdapter ----

void LevelListAdapter::OnDestroy() {
    // The adapter does not exist until the first UpdateItems.
    if (m_rowAdapter) m_rowAdapter->Dispose();
}

// A chapter outside 0 to 4 counts as nothing cleared, except for Christmas, whose single counter
// ignores the chapter. The clamp keeps a stored value above the capacity from pushing UpdateItems
// past its last row.
int LevelListAdapter::LastClearedLevel(int capacity) {
    const int chapter = Static::s_selectedChapter;
    const bool chapterOk = chapter >= 0 && chapter < 5;
    const size_t c = chapterOk ? static_cast<size_t>(chapter) : 0;
    int a = 0;
    switch (Static::s_gameMode) {
        case GameMode::Normal: a = chapterOk ? Static::s_mode1LastLevel[c] : 0; break;
        case GameMode::DarkMode: a = chapterOk ? Static::s_mode2LastLevel[c] : 0; break;
        case GameMode::Time: a = chapterOk ? Static::s_mode3LastLevel[c] : 0; break;
        case GameMode::Christmas: a = Static::s_mode4LastLevel; break;
    }
    return std::clamp(a, 0, std::max(0, capacity));
}

void LevelListAdapter::UpdateItems() {
    const int capacity = std::max(0, m_capacity);
    // Five levels to a row plus one row for the banner: a capacity of 100 gives 21 rows. A
    // capacity of 0 still gives one row, so there is always an entry to flag as the banner.
    const int rows = capacity / 5 + 1;
    // Clearing before the resize creates every entry afresh, so a banner flag from an earlier call
    // cannot survive.
    m_listData.clear();
    m_listData.reserve(static_cast<size_t>(rows));
    m_listData.resize(static_cast<size_t>(rows));

    const int a = LastClearedLevel(capacity);
    const int b = a / 5;
    // b is the row of the next level to play, and the banner goes right below it. With 12 cleared,
    // b is 2 (levels 11 to 15) and the banner is row 3. With all 100 cleared, b is 20, already the
    // last row, and the banner takes it.
    const int banner = (b == capacity / 5) ? b : b + 1;
    m_listData[static_cast<size_t>(std::min(banner, rows - 1))].m_isBanner = true;

    if (!m_rowAdapter) m_rowAdapter = std::make_unique<RowAdapter>();
    // Set before the rows are created, because BindRowView compares each level with it.
    m_rowAdapter->m_capacity = capacity;
    m_rowAdapter->InitData(m_listData, m_params, a);
    m_rowAdapter->SetRowCount(rows);

    if (RectTransform* content = m_contents.get()) {
        float rowHeight = 0;
        if (GameObject* t = m_template.get())
            if (RectTransform* rt = t->rectTransform()) rowHeight = rt->rect().height;
        // Scrolls so that the row before the current one sits at the top. With 12 cleared, b is 2;
        // a row height of 100, spacing of 10 and top padding of 20 give y = 110 * 1 + 20 = 130,
        // the start of row 1.
        const float y = (m_params.contentSpacing + rowHeight) * static_cast<float>(b - 1) + m_params.contentPadding.top;
        content->SetAnchoredPosition({0, y});
    }
}
