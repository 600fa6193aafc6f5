// The level list: rows and the banner row by progress, cell states, the built-in map names, and
// what a tap on a cell does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens_fixture.h"

namespace {

using screens_test::GameWorld;

// Checks how the level list turns recorded progress into rows and cell states, how a mode, chapter
// and level name a map, and what a tap on a cell sets going. The scene is loaded in SetUp, before
// a test writes its progress, so Row rebuilds the list from the current Static values and then
// binds a row of its own. The tap tests reach the list through the screens instead, and compare
// Static, the hub and the switcher around the transition.
class LevelList : public GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        Returning();
        LoadGame();
    }

    // Binds row `r` of a fresh rebuild and reports each cell as "L" (locked), "C" (cleared),
    // "O" (open, to play next) with its number, or "-" for a blank banner cell.
    std::vector<std::string> Row(int r) {
        LevelListAdapter* list = scene.levelList.get();
        list->UpdateItems();
        LevelListAdapter::RowAdapter* adapter = list->m_rowAdapter.get();
        std::unique_ptr<engine::ListRowHolder> view = adapter->CreateRowView(r);
        adapter->BindRowView(*view);
        std::vector<std::string> out;
        for (const auto& ref : static_cast<LevelListAdapter::ItemViewHolder&>(*view).m_buttons) {
            LevelCell* cell = ref.get();
            // A cell counts as blank only when its button is off and no lock shows; a locked cell
            // is reported as locked whatever its button's state.
            if (!cell->m_btnLevel->enabled() && !cell->m_imageLock->gameObject()->activeSelf()) out.push_back("-");
            else if (cell->m_imageLock->gameObject()->activeSelf()) out.push_back("L" + std::to_string(cell->m_btnIndex));
            else if (cell->m_imageComplete->gameObject()->activeSelf()) out.push_back("C" + std::to_string(cell->m_btnIndex));
            else out.push_back("O" + std::to_string(cell->m_btnIndex));
        }
        // This row was created by hand, so it is destroyed by hand; its cells would otherwise stay
        // in the world and be found by later searches.
        engine::DestroyImmediate(view->root.get());
        return out;
    }
    int Rows() const { return static_cast<int>(scene.levelList->m_listData.size()); }
    int Banner() const { return scene.levelList->m_rowAdapter->m_bannerIndex; }
};

using Cells = std::vector<std::string>;

TEST_F(LevelList, RowsAndBannerFollowTheProgress) {
    struct Case {
        GameMode mode;
        int capacity, lastCleared, rows, banner, row;
        Cells cells;
    };
    // The banner sits just below the row of the next level to play. With 37 cleared, level 38 is
    // in row (38 - 1) / 5 = 7, so the banner is row 8 and row 9 resumes at 41. With all 100
    // cleared it stays at 20, the last row.
    const std::vector<Case> cases = {
        {GameMode::Normal, 100, 0, 21, 1, 0, {"O1", "L2", "L3", "L4", "L5"}},
        {GameMode::Normal, 100, 0, 21, 1, 20, {"L96", "L97", "L98", "L99", "L100"}},
        {GameMode::Normal, 100, 37, 21, 8, 7, {"C36", "C37", "O38", "L39", "L40"}},
        {GameMode::Normal, 100, 37, 21, 8, 9, {"L41", "L42", "L43", "L44", "L45"}},
        {GameMode::Normal, 100, 99, 21, 20, 19, {"C96", "C97", "C98", "C99", "O100"}},
        {GameMode::Normal, 100, 100, 21, 20, 19, {"C96", "C97", "C98", "C99", "C100"}},
        {GameMode::Normal, 100, 100, 21, 20, 20, {"-", "-", "-", "-", "-"}},
        {GameMode::Christmas, 500, 0, 101, 1, 100, {"L496", "L497", "L498", "L499", "L500"}},
        // A record claiming more than the chapter holds still lists only the chapter's levels.
        {GameMode::Normal, 100, 150, 21, 20, 19, {"C96", "C97", "C98", "C99", "C100"}},
    };
    for (const Case& c : cases) {
        Static::s_gameMode = c.mode;
        Static::s_selectedChapter = 0;
        // Both records get the value, so whichever one the mode reads holds it.
        Static::s_mode1LastLevel[0] = c.lastCleared;
        Static::s_mode4LastLevel = c.lastCleared;
        scene.levelList->m_capacity = c.capacity;
        EXPECT_EQ(Row(c.row), c.cells) << c.lastCleared << " row " << c.row;
        EXPECT_EQ(Rows(), c.rows);
        EXPECT_EQ(Banner(), c.banner);
    }
}

TEST_F(LevelList, ASelectedChapterOutsideTheFiveReadsNothingCleared) {
    Static::s_gameMode = GameMode::DarkMode;
    // Index 7 lies past the five chapter records, so the lookup must answer 0 and not read beyond
    // them.
    Static::s_selectedChapter = 7;
    EXPECT_EQ(LevelListAdapter::LastClearedLevel(100), 0);
    EXPECT_EQ(Row(0), (Cells{"O1", "L2", "L3", "L4", "L5"}));
}

TEST(LevelMaps, NamesFollowModeChapterAndLevel) {
    struct Case {
        GameMode mode;
        int chapter, level;
        const char* name;
    };
    // The number is chapter * 100 + level - 1: chapter 2, level 35 gives 234. Christmas ignores
    // the chapter, so chapter 3, level 12 gives 11.
    for (const Case& c : {Case{GameMode::Normal, 0, 1, "Maps/N_00000"}, Case{GameMode::DarkMode, 2, 35, "Maps/D_00234"},
                          Case{GameMode::Time, 4, 100, "Maps/T_00499"}, Case{GameMode::Christmas, 3, 12, "Maps/X_00011"},
                          Case{GameMode::Christmas, 0, 500, "Maps/X_00499"}})
        EXPECT_EQ(LevelCell::MapResourceName(c.mode, c.chapter, c.level).value_or(""), c.name);
    // Nothing past a mode's levels, and nothing for a mode outside the four.
    EXPECT_FALSE(LevelCell::MapResourceName(GameMode::Normal, 0, 101));
    EXPECT_FALSE(LevelCell::MapResourceName(GameMode::Normal, 5, 1));
    EXPECT_FALSE(LevelCell::MapResourceName(GameMode::Christmas, 0, 501));
    EXPECT_FALSE(LevelCell::MapResourceName(static_cast<GameMode>(9), 0, 1));
}

// Opens the Normal chapter 1 list and returns the cell showing `level`.
class LevelTap : public LevelList {
protected:
    LevelCell* OpenList(int lastCleared) {
        Static::s_mode1LastLevel[0] = lastCleared;
        Press(scene.start.get());
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(Settled());
        TapChapter(GameMode::Normal, 0);
        EXPECT_TRUE(Settled());
        EXPECT_EQ(Screen(), 2);
        world->Frames(2);
        // The next level to play is lastCleared + 1. Null comes back when no enabled cell shows
        // it, so callers check.
        for (LevelCell* cell : engine::FindObjectsOfType<LevelCell>())
            if (cell->m_btnIndex == lastCleared + 1 && cell->m_btnLevel->enabled()) return cell;
        return nullptr;
    }
};

TEST_F(LevelTap, AnOpenCellLoadsItsMapWhenTheScreensSwap) {
    LevelCell* cell = OpenList(1);
    ASSERT_NE(cell, nullptr);
    Press(cell->m_btnLevel.get());
    world->Seconds(0.5);
    EXPECT_EQ(Static::s_selectdLevel, 0) << "the level changes only at the swap";
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Screen(), 3);
    EXPECT_EQ(Static::s_selectdLevel, 2);
    EXPECT_EQ(hub()->m_textLevel->text, "Lv.2");
    EXPECT_TRUE(hub()->m_btnBackToLevel->activeSelf());
    EXPECT_FALSE(hub()->m_btnBackToChapter->activeSelf());
    EXPECT_EQ(scene.board->m_boardSize, 5);
}

TEST_F(LevelTap, ATapDuringATransitionChangesNothing) {
    LevelCell* cell = OpenList(0);
    ASSERT_NE(cell, nullptr);
    Press(scene.backToChapter.get());
    ASSERT_TRUE(switcher()->m_isSwitching);
    // Press invokes the click directly, past the pointer input, so the refusal has to come from
    // the code behind the click.
    Press(cell->m_btnLevel.get());
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Screen(), 1);
    EXPECT_FALSE(hub()->m_btnBackToLevel->activeSelf()) << "the game's back button stays put";
    EXPECT_TRUE(hub()->m_btnBackToChapter->activeSelf());
    EXPECT_EQ(Static::s_selectdLevel, 0);
}

TEST_F(LevelTap, ACellWithoutAMapDoesNothing) {
    // A cell past the chapter's levels names no map.
    LevelCell* cell = OpenList(5);
    ASSERT_NE(cell, nullptr);
    // Changed after the cell was found, so an enabled cell now asks for level 101, one past a
    // Normal chapter's 100.
    cell->m_btnIndex = 101;
    Press(cell->m_btnLevel.get());
    world->Frames(2);
    EXPECT_FALSE(switcher()->m_isSwitching);
    EXPECT_EQ(Screen(), 2);
    EXPECT_EQ(Static::s_selectdLevel, 0);
}

}  // namespace
