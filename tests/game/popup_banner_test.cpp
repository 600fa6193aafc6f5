// The promotion banner: its picture changes every 600 s of being enabled with 0.2 s fades, a tap
// logs and opens the current link, and lists that do not cover the starting picture keep the
// default link.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "_Scripts/BannerLoop.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "popup_fixture.h"
#include "scenes/SceneKit.h"

namespace {

class Banner : public popup_test::PopupWorld {
protected:
    engine::Sprite* a = nullptr;
    engine::Sprite* b = nullptr;
    engine::Ref<BannerLoop> banner;
    engine::Ref<engine::Image> image;

    // The hub with its lists, and the banner showing `start` on a canvas of its own.
    void Make(std::vector<engine::Sprite*> banners, std::vector<std::string> urls, engine::Sprite* start) {
        Build();
        hub->m_banners.assign(banners.begin(), banners.end());
        hub->m_bannerUrlsAos = std::move(urls);
        engine::GameObject* canvasGo = engine::GameObject::CreateUI("BannerCanvas");
        canvasGo->AddComponent<engine::Canvas>()->sortingOrder = 300;
        canvasGo->AddComponent<engine::CanvasScaler>();
        engine::GameObject* go = engine::GameObject::CreateUI("BannerLoop", canvasGo->transform());
        scenekit::Place(go, {0.5f, 0.5f}, {0, 0}, {440, 150});
        auto* img = go->AddComponent<engine::Image>();
        img->SetSprite(start);
        go->AddComponent<engine::Button>()->targetGraphic = img;
        banner = go->AddComponent<BannerLoop>();
        image = img;
        world->Frames(1);
    }
    void SetUp() override {
        PopupWorld::SetUp();
        a = engine::Sprites::Load("promo_0");
        b = engine::Sprites::Load("promo_1");
    }
    // Runs to `t` seconds after the banner was made (at the frame rate of the world).
    double clock = 0;
    void RunTo(double t) {
        world->Seconds(t - clock);
        clock = t;
    }
    float Alpha() const { return image->color.a; }
    void TapBanner() { Tap({375, 667}); }
};

TEST_F(Banner, TheBannerChangesAtTenAndTwentyMinutesWithShortFades) {
    Make({a, b}, {"https://x.test/a", "https://x.test/b"}, a);
    EXPECT_EQ(banner->m_url, "https://x.test/a");
    // Only b can come next, then only a.
    hub->m_banners = {b};
    hub->m_bannerUrlsAos = {"https://x.test/b"};
    RunTo(599.9);
    EXPECT_EQ(image->sprite, a);
    EXPECT_FLOAT_EQ(Alpha(), 1);
    RunTo(600.1);
    EXPECT_EQ(image->sprite, a);  // fading out
    EXPECT_LT(Alpha(), 1);
    EXPECT_GT(Alpha(), 0);
    RunTo(600.3);
    EXPECT_EQ(image->sprite, b);  // fading in
    EXPECT_LT(Alpha(), 1);
    EXPECT_EQ(banner->m_url, "https://x.test/b");
    RunTo(600.5);
    EXPECT_FLOAT_EQ(Alpha(), 1);

    hub->m_banners = {a};
    hub->m_bannerUrlsAos = {"https://x.test/a2"};
    RunTo(1199.9);
    EXPECT_EQ(image->sprite, b);
    EXPECT_FLOAT_EQ(Alpha(), 1);
    RunTo(1200.5);
    EXPECT_EQ(image->sprite, a);
    EXPECT_FLOAT_EQ(Alpha(), 1);
    EXPECT_EQ(banner->m_url, "https://x.test/a2");

    // A tap sends the current link to analytics, then opens it.
    TapBanner();
    const std::vector<nlohmann::json> events = AnalyticsEvents();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back()["event"], "ClickEvent");
    EXPECT_EQ(events.back()["params"]["Level InHouse"], "https://x.test/a2");
    EXPECT_EQ(world->openedUrls(), std::vector<std::string>{"https://x.test/a2"});
}

TEST_F(Banner, DisablingRestartsTheTenMinuteWait) {
    Make({a, b}, {"https://x.test/a", "https://x.test/b"}, a);
    hub->m_banners = {b};
    RunTo(500);
    banner->gameObject()->SetActive(false);
    banner->gameObject()->SetActive(true);
    RunTo(600.3);
    EXPECT_EQ(image->sprite, a);
    EXPECT_FLOAT_EQ(Alpha(), 1);
    RunTo(1099.9);
    EXPECT_EQ(image->sprite, a);
    RunTo(1100.5);
    EXPECT_EQ(image->sprite, b);
}

// Lists that do not cover the starting picture: the default link stays and taps still open it;
// a change with no pictures fades back to what it showed.
TEST_F(Banner, ListsThatMissTheStartingPictureKeepTheDefaultLink) {
    const std::string fallback = BannerLoop().m_url;
    struct Case {
        const char* what;
        bool includeA;
        std::vector<std::string> urls;
    };
    const Case cases[] = {
        {"not among the pictures", false, {"https://x.test/b"}},
        {"no pictures, no links", false, {}},
        {"fewer links than pictures", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<engine::Sprite*> banners;
        if (c.includeA) banners = {b, a};
        else if (!c.urls.empty()) banners = {b};
        Make(banners, c.urls, a);
        EXPECT_EQ(banner->m_url, fallback);
        TapBanner();
        ASSERT_FALSE(world->openedUrls().empty());
        EXPECT_EQ(world->openedUrls().back(), fallback);
        clock = 0;
        hub->m_banners.clear();
        RunTo(600.5);
        EXPECT_EQ(image->sprite, a);
        EXPECT_FLOAT_EQ(Alpha(), 1);
        engine::DestroyImmediate(banner->gameObject()->parent());
        engine::DestroyImmediate(hub->gameObject());
        engine::DestroyImmediate(scene.popups->gameObject()->parent());
    }
}

}  // namespace
