// The title and chapter-select screens: chapter progress, paging by drag, arrows and tabs, and
// the chapter tap with its mode, page, theme, list size and analytics.
#include <gtest/gtest.h>

#include <string>

#include "_Scripts/CanvasTitle.h"
#include "screens_fixture.h"

namespace {

using screens_test::GameWorld;

// Drives the title and chapter screens through injected pointers and button clicks, then checks
// what the screens show and what Static holds. SetUp only prepares a returning player; the scene
// is loaded by OpenChapters, so a test that needs certain progress writes and saves it before that
// call. Paging is checked by the strip's index and position, and a chapter tap by the switcher,
// the list it opens and the logged event. Screen() gives 1 on the chapters and 2 on the level
// list.
class Chapters : public GameWorld {
protected:
    CanvasChapter* chapter() const { return scene.chapter.get(); }

    void SetUp() override {
        GameWorld::SetUp();
        // The base step resets Static, so the returning player's data has to be written after it.
        Returning();
    }
    void OpenChapters() {
        LoadGame();
        Press(scene.start.get());
        // A failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(Settled());
        ASSERT_EQ(Screen(), 1);
    }
    // A horizontal drag across the page strip, from a point on the background.
    void Drag(float dx, float dy = 0) {
        const engine::Vec2 from{540, 300};
        engine::Input::InjectPointer(engine::PointerPhase::Down, from);
        world->Frames(1);
        for (int k = 1; k <= 8; ++k) {
            // Each step is measured from the start point, so dx -300 gives -37.5, -75 and so on to
            // -300, one frame apart, and the release lands where the last move did.
            engine::Input::InjectPointer(engine::PointerPhase::Move, from + engine::Vec2{dx, dy} * (k / 8.0f));
            world->Frames(1);
        }
        engine::Input::InjectPointer(engine::PointerPhase::Up, from + engine::Vec2{dx, dy});
        world->Frames(1);
        world->Seconds(0.4);
    }
};

TEST_F(Chapters, ProgressShowsTheClearedShareOfEachChapter) {
    // Indexed by chapter: 37 levels cleared of 100 give 37% and a fill of 0.37, and 100 gives the
    // clear mark.
    Static::s_mode1LastLevel = {37, 100, 0, 0, 0};
    Static::SaveUserData();
    OpenChapters();
    auto& normal = scene.chapterButtons[0];
    EXPECT_EQ(normal[0]->m_textComplete->text, "37%");
    EXPECT_FLOAT_EQ(normal[0]->m_imageComplete->fillAmount, 0.37f);
    EXPECT_FALSE(normal[0]->m_imageClear->activeSelf());
    EXPECT_TRUE(normal[1]->m_imageClear->activeSelf());
    EXPECT_EQ(normal[1]->m_textComplete->text, "100%") << "a cleared chapter, after a restart";
    EXPECT_FLOAT_EQ(normal[1]->m_imageComplete->fillAmount, 1.0f);
    EXPECT_EQ(normal[2]->m_textComplete->text, "0%");
    EXPECT_FLOAT_EQ(normal[2]->m_imageComplete->fillAmount, 0.0f);
}

// The chapter finished in this run: back on the chapters it reads 100%, not the 99% it showed.
TEST_F(Chapters, AChapterFinishedInTheRunReadsAHundred) {
    Static::s_mode1LastLevel = {99, 0, 0, 0, 0};
    Static::SaveUserData();
    OpenChapters();
    ButtonChapter* first = scene.chapterButtons[0][0].get();
    EXPECT_EQ(first->m_textComplete->text, "99%");
    TapChapter(GameMode::Normal, 0);
    ASSERT_TRUE(Settled());
    ASSERT_EQ(Screen(), 2);
    Static::s_mode1LastLevel[0] = 100;  // as the clear of level 100 records it
    TapObject(scene.backToChapter->gameObject());
    ASSERT_TRUE(Settled());
    ASSERT_EQ(Screen(), 1);
    // The same button object as before, so its text must be refreshed on the way back; the new
    // value was only set in memory.
    EXPECT_EQ(first->m_textComplete->text, "100%");
    EXPECT_TRUE(first->m_imageClear->activeSelf());
}

TEST_F(Chapters, DragsArrowsAndTabsPageTheModes) {
    OpenChapters();
    Drag(-300);
    EXPECT_EQ(chapter()->m_scrollIndex, 1);
    EXPECT_EQ(Static::s_gameMode, GameMode::DarkMode);
    // The last horizontal direction stays: a straight vertical drag pages on.
    Drag(0, 300);
    EXPECT_EQ(chapter()->m_scrollIndex, 2);
    Drag(300);
    EXPECT_EQ(chapter()->m_scrollIndex, 1);
    Press(scene.tabs[3].get());
    world->Seconds(0.4);
    EXPECT_EQ(Static::s_gameMode, GameMode::Christmas);
    EXPECT_FALSE(chapter()->m_btnRight->activeSelf());
    EXPECT_TRUE(chapter()->m_btnLeft->activeSelf());
    EXPECT_NEAR(chapter()->m_scrollPanel->anchoredPosition().x, -2400, 0.01);
    // Past the last page the strip only settles back.
    Drag(-300);
    EXPECT_EQ(chapter()->m_scrollIndex, 3);
    EXPECT_NEAR(chapter()->m_scrollPanel->anchoredPosition().x, -2400, 0.01);
    Press(scene.tabs[0].get());
    world->Seconds(0.4);
    EXPECT_FALSE(chapter()->m_btnLeft->activeSelf());
}

TEST_F(Chapters, AChapterTapOpensItsListInItsMode) {
    OpenChapters();
    Press(scene.tabs[3].get());
    world->Seconds(0.4);
    TapChapter(GameMode::Christmas, 0);
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Screen(), 2);
    EXPECT_EQ(scene.levelList->m_capacity, 500);
    EXPECT_EQ(Events("ClickEvent").back(), "Click Xmas Chapter=Chapter X-Mas");
    EXPECT_TRUE(hub()->m_modeObjects[3]->activeSelf());
    EXPECT_TRUE(hub()->m_canvasMain->activeSelf());
    // The Christmas chapter wears the Christmas theme.
    EXPECT_EQ(hub()->m_house, hub()->m_themes[5].m_house);
}

// A shortcut that leaves the mode and the page apart cannot open a list of the wrong mode.
TEST_F(Chapters, TheTappedButtonDecidesTheModeAndThePage) {
    OpenChapters();
    Press(scene.tabs[3].get());
    world->Seconds(0.4);
    // The strip still stands on the Christmas page, so page and mode now disagree and the tap has
    // to set the mode from the button.
    Static::s_gameMode = GameMode::Normal;  // as the first-run shortcut leaves it
    TapChapter(GameMode::Christmas, 0);
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Static::s_gameMode, GameMode::Christmas);
    EXPECT_EQ(scene.levelList->m_capacity, 500);
    // 500 levels at five a row make 100 rows, and the banner adds one.
    EXPECT_EQ(scene.levelList->m_rowAdapter->m_levelList.size(), 101u);
}

TEST_F(Chapters, ADragThatEndsOnAButtonDoesNotOpenIt) {
    OpenChapters();
    ButtonChapter* button = scene.chapterButtons[0][2].get();
    engine::Vec3 c[4];
    button->gameObject()->rectTransform()->GetWorldCorners(c);
    const engine::Vec2 at{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    engine::Input::InjectPointer(engine::PointerPhase::Down, at);
    world->Frames(1);
    // Moves 60 away and then back, so press and release share one point and only the travel
    // between them tells this from a tap.
    engine::Input::InjectPointer(engine::PointerPhase::Move, at + engine::Vec2{0, 60});
    world->Frames(1);
    engine::Input::InjectPointer(engine::PointerPhase::Move, at);
    world->Frames(1);
    engine::Input::InjectPointer(engine::PointerPhase::Up, at);
    world->Frames(2);
    EXPECT_FALSE(switcher()->m_isSwitching);
    // The same button opens on a plain tap, which shows that the drag was what held it back.
    TapChapter(GameMode::Normal, 2);
    EXPECT_TRUE(switcher()->m_isSwitching);
    EXPECT_EQ(Events("ClickEvent").back(), "Click Normal Chapter=Chapter 3");
    // The index counts from 0 while the logged name counts from 1.
    EXPECT_EQ(Static::s_selectedChapter, 2);
}

TEST_F(Chapters, TheTitleShowsTheTitleOfTheDeviceLanguage) {
    // French has no title of its own among these fields and falls back to the English one.
    for (auto [language, shown] : {std::pair{engine::SystemLanguage::Japanese, "TitleJp"},
                                   std::pair{engine::SystemLanguage::French, "TitleEn"},
                                   std::pair{engine::SystemLanguage::Korean, "TitleKr"}}) {
        engine::Application::SetSystemLanguage(language);
        LoadGame();
        CanvasTitle* title = scene.title.get();
        for (const auto* field : {&title->m_titleEn, &title->m_titleKr, &title->m_titleJp, &title->m_titleCn1,
                                  &title->m_titleCn2})
            EXPECT_EQ((*field)->activeSelf(), (*field)->name() == shown) << (*field)->name();
    }
    // The language is global to Application and would otherwise carry over into later tests.
    engine::Application::ResetLocale();
}

}  // namespace
