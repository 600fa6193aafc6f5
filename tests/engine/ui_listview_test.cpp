// The recycling list keeps few row objects and binds the right rows while it scrolls.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "support/HeadlessWorld.h"

using namespace engine;
using testing_support::WorldTest;

namespace {

// Drives a recycling list through a scroll view and checks that few row objects serve many rows.
// LevelRows supplies heights, builds LevelRow holders and writes each row's index into its label,
// counting creations and binds. Setting the row count fills the view at once; after that a test
// moves the content and runs a frame, and the list rebinds rows. ExpectRowsMatchScroll then
// compares labels and world positions with the scroll distance.
struct LevelRow : ListRowHolder {
    Ref<Text> label;
    void CollectViews() override { label = Ref<Text>(root->GetComponentInChildren<Text>()); }
};

class LevelRows : public ListAdapter {
public:
    explicit LevelRows(RectTransform* content) : m_content(content) {}
    int created = 0, binds = 0;
    // The same for every index; the 100 in the fixture's row check and the expected content length
    // depend on it.
    float GetRowHeight(int) override { return 100; }
    std::unique_ptr<ListRowHolder> CreateRowView(int index) override {
        ++created;
        GameObject* row = GameObject::CreateUI("Row");
        GameObject::CreateUI("Label", row->transform())->AddComponent<Text>();
        auto holder = std::make_unique<LevelRow>();
        holder->Init(row, m_content, index);
        return holder;
    }
    void BindRowView(ListRowHolder& row) override {
        ++binds;
        // The index is read at each bind because a recycled holder changes rows. The cast holds
        // because CreateRowView makes nothing but LevelRow.
        static_cast<LevelRow&>(row).label->text = "row " + std::to_string(row.itemIndex);
    }

private:
    RectTransform* m_content;
};

class ListViewTest : public WorldTest {
protected:
    RectTransform* content = nullptr;
    ListView* list = nullptr;
    std::unique_ptr<LevelRows> rows;

    void SetUp() override {
        WorldTest::SetUp();
        Application::SetScreenSize(750, 1334);
        GameObject* canvas = GameObject::CreateUI("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* view = GameObject::CreateUI("Scroll View", canvas->transform());
        RectTransform* vrt = view->rectTransform();
        vrt->SetAnchors({0, 0}, {0, 0});
        vrt->SetPivot({0, 0});
        vrt->SetAnchoredPosition({0, 100});
        vrt->SetSizeDelta({750, 400});  // spans y 100..500 on screen
        auto* scroll = view->AddComponent<ScrollRect>();
        scroll->horizontal = false;
        content = GameObject::CreateUI("Content", view->transform())->rectTransform();
        content->SetAnchors({0, 1}, {1, 1});
        // Pinned to the view's top edge, the content's anchored y is the scroll distance: raising
        // it by 110 moves the list on by one row.
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 0});
        scroll->content = Ref<RectTransform>(content);
        list = view->AddComponent<ListView>();
        list->spacing = 10;
        list->padding.top = 20;
        rows = std::make_unique<LevelRows>(content);
        // The list gets a plain pointer; the fixture keeps ownership of the adapter.
        list->SetAdapter(rows.get());
    }
    void TearDown() override {
        rows.reset();
        WorldTest::TearDown();
    }

    // Every row that overlaps the view is bound, shows its index and sits where its index says.
    void ExpectRowsMatchScroll(float scrolled) {
        for (int i = 0; i < list->rowCount(); ++i) {
            float top = list->RowOffset(i), bottom = top + 100;
            // Strict comparisons leave out a row that merely touches an edge. Rows outside the
            // view may or may not have an object, so they are skipped.
            bool inView = bottom > scrolled && top < scrolled + 400;
            const ListRowHolder* row = list->RowAt(i);
            if (!inView) continue;
            ASSERT_NE(row, nullptr) << "row " << i << " at scroll " << scrolled;
            EXPECT_EQ(static_cast<const LevelRow*>(row)->label->text, "row " + std::to_string(i));
            Vec3 c[4];
            row->rectTransform()->GetWorldCorners(c);
            // Corner 1 is the upper left. The view's top is at y = 500, so row 0, at offset 20,
            // has its top at 480 when unscrolled.
            EXPECT_NEAR(c[1].y, 500 + scrolled - top, 0.01f) << "row " << i;
            EXPECT_NEAR(c[2].x - c[1].x, 750, 0.01f);
        }
    }
};

TEST_F(ListViewTest, ScrollingThroughAHundredRowsReusesAHandfulOfRowObjects) {
    rows->SetRowCount(101);
    EXPECT_NEAR(content->size().y, 20 + 101 * 100 + 100 * 10, 0.01f);
    EXPECT_EQ(rows->created, 5);  // rows 0..3 in view, one more below
    ExpectRowsMatchScroll(0);

    float end = list->contentLength() - 400;
    // Steps of 37 are shorter than the row pitch of 110, so rows are checked while partly in view
    // as well as fully.
    for (float s = 0; s <= end; s += 37) {
        content->SetAnchoredPosition({0, s});
        world->Frames(1);
        ExpectRowsMatchScroll(s);
        ASSERT_LE(list->createdRowCount(), 7u) << "at " << s;
    }
    // Equal counts mean that no row object was thrown away and made anew during the scroll.
    EXPECT_EQ(rows->created, static_cast<int>(list->createdRowCount()));

    // Standing still binds nothing more.
    int binds = rows->binds;
    world->Frames(3);
    EXPECT_EQ(rows->binds, binds);
}

TEST_F(ListViewTest, ScrollToRowAndReinitialiseWithFewerRows) {
    rows->SetRowCount(101);
    // The level list puts the row before the current one at the top: (spacing + height) x (b - 1) + top inset.
    int b = 40;
    content->SetAnchoredPosition({0, 110.0f * (b - 1) + 20});
    world->Frames(1);
    ExpectRowsMatchScroll(list->RowOffset(b - 1));
    list->ScrollToRow(7);
    // Checked without a frame in between, so ScrollToRow has to bind the rows itself.
    ExpectRowsMatchScroll(list->RowOffset(7));

    rows->SetRowCount(3);
    content->SetAnchoredPosition({0, 0});
    world->Frames(1);
    EXPECT_EQ(list->boundRows().size(), 3u);
    ExpectRowsMatchScroll(0);
    for (const ListRowHolder* r : list->boundRows()) EXPECT_TRUE(r->root->activeSelf());
    int active = 0;
    // Spare row objects may stay under the content, but they must be inactive.
    for (size_t i = 0; i < content->childCount(); ++i) active += content->GetChild(i)->gameObject()->activeSelf();
    EXPECT_EQ(active, 3);

    rows->Dispose();
    world->Frames(1);
    EXPECT_EQ(content->childCount(), 0u);
    EXPECT_EQ(list->adapter(), nullptr);
}

}  // namespace
