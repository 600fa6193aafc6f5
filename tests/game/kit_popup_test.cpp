// The kit's popup base and safe-area fitting.
#include <gtest/gtest.h>

#include "Quillvane/QVPopup.h"
#include "Quillvane/QVSafeAreaUI.h"
#include "Quillvane/ScreenSafeArea.h"
#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "support/HeadlessWorld.h"

namespace {

using engine::Application;
using engine::GameObject;
using engine::Vec2;
using testing_support::WorldTest;

// Writes its life into a shared string: its mark for a back press, d when disabled, x when
// destroyed. The order of events across several popups can then be compared as one text.
class TestPopup : public QVPopup {
public:
    std::string* trace = nullptr;
    char mark = '?';
    bool closeOnBack = true;
    void OnBackButtonPressed() override {
        // The mark goes in before Close, which disables the popup within the call, so a press on C
        // reads "Cd".
        if (trace) *trace += mark;
        if (closeOnBack) Close();
    }
    void OnDisable() override {
        if (trace) *trace += 'd';
    }
    void OnDestroy() override {
        // The base version must still run, as this override would otherwise replace the popup's
        // own clean-up.
        QVPopup::OnDestroy();
        if (trace) *trace += 'x';
    }
};

class PopupTest : public WorldTest {
protected:
    // The trace can be attached after the component is added because nothing is recorded before a
    // press, a disable or a destruction.
    TestPopup* Open(char mark) {
        auto* p = GameObject::CreateUI(std::string(1, mark))->AddComponent<TestPopup>();
        p->trace = &trace;
        p->mark = mark;
        return p;
    }
    std::string trace;
};

TEST_F(PopupTest, TheBackButtonReachesThePopupOnTop) {
    QVPopup::BackButtonPressed();  // none open: nothing happens
    TestPopup* a = Open('A');
    Open('B');
    TestPopup* c = Open('C');
    EXPECT_EQ(QVPopup::GetPopupCount(), 0);  // they join at their first frame
    world->Frames(1);
    EXPECT_EQ(QVPopup::GetPopupCount(), 3);
    // The list runs from the oldest popup to the newest, so the one on top is at its end.
    EXPECT_EQ(QVPopup::listPopup.front().get(), a);

    QVPopup::BackButtonPressed();
    EXPECT_EQ(trace, "Cd");  // closed: out of the list and deactivated at once
    EXPECT_TRUE(c->isClosed);
    EXPECT_EQ(QVPopup::GetPopupCount(), 2);
    world->Frames(1);
    // Destruction waits for the next frame, so the x comes later than the d. After B's press no
    // frame runs, and the trace ends in "Bd" without an x.
    EXPECT_EQ(trace, "Cdx");
    QVPopup::BackButtonPressed();
    EXPECT_EQ(trace, "CdxBd");

    // A popup that keeps itself open takes the press and stays on top.
    a->closeOnBack = false;
    QVPopup::BackButtonPressed();
    QVPopup::BackButtonPressed();
    // Two presses give two marks and no d: A neither closed nor passed the press on.
    EXPECT_EQ(trace, "CdxBdAA");
    EXPECT_EQ(QVPopup::GetPopupCount(), 1);
}

TEST_F(PopupTest, CloseWorksOnceAndDestructionAloneLeavesTheList) {
    TestPopup* a = Open('A');
    TestPopup* b = Open('B');
    world->Frames(1);
    a->Close();
    // The second call must add nothing. The trace stays at one d and one x, with no mark because
    // no back press was involved.
    a->Close();
    world->Frames(2);
    EXPECT_EQ(trace, "dx");
    EXPECT_EQ(QVPopup::GetPopupCount(), 1);

    // Destroyed without Close, the popup still has to leave the list, or a later back press would
    // reach an object that is gone.
    engine::Destroy(b->gameObject());
    world->Frames(1);
    EXPECT_EQ(QVPopup::GetPopupCount(), 0);

    // Gone before its first frame: it never joins.
    TestPopup* early = Open('E');
    engine::DestroyImmediate(early->gameObject());
    world->Frames(1);
    EXPECT_EQ(QVPopup::GetPopupCount(), 0);
}

TEST_F(PopupTest, UnloadingTheSceneTakesItsPopupsOffTheList) {
    // This popup gets no trace, which is why TestPopup checks the pointer before each write.
    engine::SceneManager::Register("WithPopup", [](engine::Scene&) { GameObject::CreateUI("P")->AddComponent<TestPopup>(); });
    engine::SceneManager::Register("Empty", [](engine::Scene&) {});
    engine::SceneManager::LoadScene("WithPopup");
    world->Frames(1);
    EXPECT_EQ(QVPopup::GetPopupCount(), 1);
    engine::SceneManager::LoadScene("Empty");
    world->Frames(1);
    EXPECT_EQ(QVPopup::GetPopupCount(), 0);
}

TEST_F(PopupTest, CreateFillsTheParentWithAClone) {
    // The template's scale, rotation and size all differ from the defaults, so the checks can tell
    // what Create resets from what it keeps.
    engine::Prefab popupTemplate("Panel", [](GameObject& root) {
        root.AddComponent<TestPopup>();
        root.transform()->SetLocalScale({2, 2, 1});
        root.transform()->SetLocalRotation(30);
        root.rectTransform()->SetSizeDelta({300, 200});
    }, true);
    GameObject* parent = GameObject::CreateUI("Holder");
    // The parent is moved away from the origin to show that the clone's zero position is relative
    // to the parent.
    parent->transform()->SetLocalPosition({50, 60, 0});
    TestPopup* popup = QVPopup::Create<TestPopup>(popupTemplate, parent->transform());
    ASSERT_NE(popup, nullptr);
    GameObject* clone = popup->gameObject();
    EXPECT_EQ(clone->parent(), parent);
    EXPECT_EQ(clone->transform()->localScale().x, 1);
    EXPECT_EQ(clone->transform()->localPosition().x, 0);
    EXPECT_EQ(clone->transform()->localPosition().y, 0);
    EXPECT_EQ(clone->rectTransform()->sizeDelta().x, 0);
    EXPECT_EQ(clone->rectTransform()->sizeDelta().y, 0);
    EXPECT_FLOAT_EQ(clone->transform()->localRotation(), 30);  // rotation is not reset

    engine::Prefab plain("Plain", [](GameObject&) {});
    // A template without the requested component gives null instead of a popup.
    EXPECT_EQ(QVPopup::Create<TestPopup>(plain, parent->transform()), nullptr);
}

class SafeAreaTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The screen size and safe area are set through static calls and outlast a test, so
        // TearDown puts them back.
        width = Application::screenWidth();
        height = Application::screenHeight();
        Application::SetScreenSize(1080, 2340);
    }
    void TearDown() override {
        Application::SetScreenSize(width, height);
        Application::ResetSafeArea();
        WorldTest::TearDown();
    }
    // The flags are scene data: set before the creation step runs.
    engine::RectTransform* Fit(bool top, bool bottom) {
        GameObject* go = GameObject::CreateUI("Fitted");
        go->SetActive(false);
        // 0.1 and 0.9 serve as markers: an anchor that still holds them afterwards was not touched
        // by the fitting.
        go->rectTransform()->SetAnchors({0.1f, 0.1f}, {0.9f, 0.9f});
        auto* fit = go->AddComponent<QVSafeAreaUI>();
        fit->top = top;
        fit->bottom = bottom;
        go->SetActive(true);
        return go->rectTransform();
    }
    int width = 0, height = 0;
};

TEST_F(SafeAreaTest, AnchorsFollowTheSafeAreaOnlyWithABottomInset) {
    // The rectangle is x, y, width, height, with y counted from the bottom. The safe part runs
    // from 80 to 80 + 2180 = 2260 of 2340, which leaves 80 free at each end and gives anchors of
    // about 0.034 and 0.966.
    Application::SetSafeArea({0, 80, 1080, 2180});
    EXPECT_EQ(ScreenSafeArea::GetSafeArea().y, 80);
    engine::RectTransform* both = Fit(true, true);
    EXPECT_FLOAT_EQ(both->anchorMin().x, 0);
    EXPECT_FLOAT_EQ(both->anchorMin().y, 80.0f / 2340);
    EXPECT_FLOAT_EQ(both->anchorMax().x, 1);
    EXPECT_FLOAT_EQ(both->anchorMax().y, 2260.0f / 2340);
    engine::RectTransform* bottomOnly = Fit(false, true);
    EXPECT_FLOAT_EQ(bottomOnly->anchorMin().y, 80.0f / 2340);
    // With top off, only the lower anchor moves and the upper one keeps its marker value.
    EXPECT_FLOAT_EQ(bottomOnly->anchorMax().y, 0.9f);

    // A top inset alone fits nothing.
    Application::SetSafeArea({0, 0, 1080, 2260});
    engine::RectTransform* topInsetOnly = Fit(true, true);
    EXPECT_FLOAT_EQ(topInsetOnly->anchorMin().y, 0.1f);
    EXPECT_FLOAT_EQ(topInsetOnly->anchorMax().y, 0.9f);

    // Without a rectangle there is nothing to fit.
    Application::SetSafeArea({0, 80, 1080, 2180});
    // A plain object is not made as a UI object. There is no value to compare, so the test only
    // needs the component to be added without trouble.
    GameObject::Create("World")->AddComponent<QVSafeAreaUI>();
}

}  // namespace
