// The bottom banner over the real screens: what the player must reach stays clear of it and
// takes its taps.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "_Scripts/_Global/AdsManager.h"
#include "engine/services/AdNetworkView.h"
#include "engine/services/Attribution.h"
#include "engine/services/SimulatedAdNetwork.h"
#include "screens_fixture.h"

namespace {

struct Box {
    float x0, y0, x1, y1;
    bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

Box BoxOf(engine::GameObject* go) {
    engine::Vec3 c[4];
    go->rectTransform()->GetWorldCorners(c);
    return {std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[2].x), std::max(c[0].y, c[2].y)};
}

class BannerOverScreens : public screens_test::GameWorld {
protected:
    engine::SimulatedAdNetwork& net = engine::SimulatedAdNetwork::Instance();

    void SetUp() override {
        GameWorld::SetUp();
        Returning();
        // The demo network, filling at once.
        engine::AdNetworkSettings s = engine::AdNetworkSettings::Demo();
        s.loadSeconds = 0;
        net.Reset(s);
        LoadGame();
    }
    static bool Clicked() {
        std::ifstream in(engine::Attribution::LogFilePath());
        const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return all.find("af_ad_click") != std::string::npos;
    }
};

TEST_F(BannerOverScreens, TheModeTabsAndChaptersStandAboveTheBannerAndTakeTheirTaps) {
    TapObject(scene.start->gameObject());
    ASSERT_TRUE(Settled());
    ASSERT_EQ(Screen(), 1);
    world->Seconds(0.5);
    ASSERT_TRUE(net.IsBannerVisible());
    auto* view = engine::FindObjectOfType<engine::AdNetworkView>();
    ASSERT_NE(view, nullptr);
    const Box banner = BoxOf(view->banner.get());

    // Every tab and every chapter of the first page is clear of the banner and of each other.
    std::vector<Box> boxes;
    for (const auto& tab : scene.tabs) boxes.push_back(BoxOf(tab->gameObject()));
    for (const auto& chapter : scene.chapterButtons[0]) boxes.push_back(BoxOf(chapter->gameObject()));
    for (size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_FALSE(boxes[i].Overlaps(banner)) << "item " << i;
        for (size_t j = i + 1; j < boxes.size(); ++j) EXPECT_FALSE(boxes[i].Overlaps(boxes[j])) << i << " and " << j;
    }

    // Each tab pages to its mode; none of the taps is a click on the ad.
    const struct {
        int tab;
        GameMode mode;
    } taps[] = {{1, GameMode::DarkMode}, {2, GameMode::Time}, {3, GameMode::Christmas}, {0, GameMode::Normal}};
    for (const auto& t : taps) {
        TapObject(scene.tabs[static_cast<size_t>(t.tab)]->gameObject());
        world->Seconds(0.4);
        EXPECT_EQ(scene.chapter->m_scrollIndex, t.tab);
        EXPECT_EQ(Static::s_gameMode, t.mode) << "tab " << t.tab;
    }
    EXPECT_FALSE(Clicked());

    // The lowest chapter opens its own list.
    TapChapter(GameMode::Normal, 4);
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Screen(), 2);
    EXPECT_EQ(Static::s_selectedChapter, 4);
    EXPECT_FALSE(Clicked());
}

}  // namespace
