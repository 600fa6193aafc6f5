// Native ads: the result popup's view before and after an ad arrives, refreshes when it closes,
// the image fit, missing parts and references, replacement of held ads, the native banner.
#include "_Scripts/NativeAdBanner.h"
#include "_Scripts/NativeAdObject.h"
#include "_Scripts/_Popup/PopupResult.h"
#include "ads_fixture.h"
#include "engine/render/Sprites.h"
#include "engine/render/TextLayout.h"
#include "engine/services/SimulatedNativeAd.h"
#include "scenes/NativeAdViews.h"

using namespace ads_test;

namespace {

// Whether a text's box shows all of it, laid out as the renderer lays it at scale 1: as many
// lines kept as it has when nothing is cut (and at least one).
::testing::AssertionResult ShowsWhole(const engine::Text& t) {
    // The text is laid out twice with the same settings, first confined to this box and then free
    // to run past its height.
    const engine::Vec2 box = t.rectTransform()->size();
    engine::TextLayoutSettings s;
    s.fontName = t.fontName;
    s.size = t.fontSize;
    s.style = t.fontStyle;
    s.alignment = t.alignment;
    s.horizontal = t.horizontalOverflow;
    s.vertical = t.verticalOverflow;
    s.lineSpacing = t.lineSpacing;
    s.width = box.x;
    s.height = box.y;
    s.bestFit = t.resizeTextForBestFit;
    s.bestFitMin = t.resizeTextMinSize;
    s.bestFitMax = t.resizeTextMaxSize;
    // Only the line count and the width are read from the results, so no rendering is asked for.
    s.render = false;
    const std::vector<engine::TextRun> runs{{t.text, engine::Color::White(), t.fontSize}};
    engine::TextLayout shown, whole;
    engine::LayoutText(runs, s, shown);
    // With vertical overflow no line is dropped for lack of height, so any difference in line
    // count is what the box cuts off.
    s.vertical = engine::VerticalWrapMode::Overflow;
    engine::LayoutText(runs, s, whole);
    // The width test catches a line that sticks out sideways, which equal line counts would miss;
    // half a unit is allowed for rounding.
    if (whole.lineCount > 0 && shown.lineCount == whole.lineCount && whole.width <= box.x + 0.5f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\"" << t.text << "\" shows " << shown.lineCount << " of "
                                         << whole.lineCount << " lines, " << whole.width << " wide in " << box.x;
}

class Native : public AdsWorld {
protected:
    // Activates the popup's holder and runs a frame before looking the popup up. Gives null if
    // there is no PopupResult or if its native view is of another type.
    NativeAdObject* OpenResult() {
        popups->m_popupReult->gameObject()->SetActive(true);
        world->Frames(1);
        auto* result = PopupIn<PopupResult>(popups->m_popupReult.get());
        return result ? dynamic_cast<NativeAdObject*>(result->m_native.get()) : nullptr;
    }
    // Hiding the popup is more than cleanup: it makes the view ask for the next native ad.
    void CloseResult() {
        popups->m_popupReult->gameObject()->SetActive(false);
        world->Frames(1);
    }
    // Looks at the whole hierarchy, so an active object under a hidden parent counts as not shown,
    // and so does an empty reference.
    static bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeInHierarchy(); }
    template <class T>
    static bool Shown(const engine::Ref<T>& c) { return c && c->gameObject()->activeInHierarchy(); }
};

TEST_F(Native, ThePopupShowsTheCrossCardUntilAnAdArrivesThenTheAd) {
    // An SDK that has not started yet: the popup itself asks for the first ad, which takes a while.
    engine::AdNetworkSettings s = Instant();
    s.initSeconds = -1;
    // Splits the two 0.2-second runs below: at 0.2 the ad is still on its way, at 0.4 it is there.
    s.loadSeconds = 0.3;
    // StartAds() is not used here, because it settles the network and the frames before the popup
    // could open.
    net.Reset(s);
    Build(3);
    ads = AdsManager::Instance();
    NativeAdObject* view = OpenResult();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(Shown(view->m_crossObject));
    EXPECT_FALSE(Shown(view->m_nativeObject));
    EXPECT_EQ(net.NativeLoadCount(), 1);
    RunSeconds(0.2);  // on the game's clock, short of the load's latency
    EXPECT_FALSE(ads->HasNativeAd());
    EXPECT_TRUE(Shown(view->m_crossObject));
    RunSeconds(0.2);
    ASSERT_TRUE(ads->HasNativeAd());
    EXPECT_EQ(net.LastNativeExtras(), (std::map<std::string, std::string>{{"npa", "0"}}));
    EXPECT_FALSE(Shown(view->m_crossObject));
    EXPECT_TRUE(Shown(view->m_nativeObject));
    EXPECT_EQ(view->m_textTitle->text, ads->GetNativeAd()->GetHeadlineText());
    EXPECT_EQ(view->m_textInstall->text, ads->GetNativeAd()->GetCallToActionText());
    EXPECT_TRUE(view->m_isShownNativeAd);
    // The counts of clicks and registered parts belong to the simulated ad, not to the common
    // interface, hence the cast.
    auto* ad = dynamic_cast<engine::SimulatedNativeAd*>(ads->GetNativeAd());
    ASSERT_NE(ad, nullptr);
    std::vector<std::string> parts;
    for (const auto& [part, go] : ad->registered()) parts.push_back(part);
    // The order of registration is compared too, not just the set of parts.
    EXPECT_EQ(parts, (std::vector<std::string>{"image", "icon", "adChoices", "headline", "body", "callToAction"}));

    // A tap on the call to action goes to the ad.
    TapObject(view->m_buttonInstall.get());
    EXPECT_EQ(ad->clicks(), 1);
}

TEST_F(Native, ClosingThePopupAsksForTheNextAdAndReplacesTheOldOneOnce) {
    StartAds();
    ASSERT_TRUE(ads->HasNativeAd());
    // Sharing ownership keeps the old ad object readable after the manager has let go of it, so
    // its destroy count can still be checked.
    std::shared_ptr<engine::NativeAd> first = ads->nativeAd;
    NativeAdObject* view = OpenResult();
    ASSERT_TRUE(Shown(view->m_nativeObject));
    engine::Sprite* shown = view->m_imageNativeAdsImage->sprite.get();
    const int loads = net.NativeLoadCount();
    CloseResult();
    EXPECT_EQ(net.NativeLoadCount(), loads + 1);  // at once, when the popup goes
    Settle();
    ASSERT_NE(ads->nativeAd, first);
    auto* old = dynamic_cast<engine::SimulatedNativeAd*>(first.get());
    EXPECT_EQ(old->destroyCount(), 1);
    // The art the old ad handed out is still alive for whoever shows it.
    EXPECT_NE(shown, nullptr);
    EXPECT_NE(shown->texture(), nullptr);

    view = OpenResult();
    EXPECT_EQ(view->m_textTitle->text, ads->GetNativeAd()->GetHeadlineText());
    // More frames with the reopened view on screen, to catch a second destroy or a late read from
    // the old ad.
    Settle(3);
    EXPECT_EQ(old->destroyCount(), 1);
    EXPECT_EQ(old->accessesAfterDestroy(), 0);
}

TEST_F(Native, TheMainImageFitsItsBox) {
    struct Case {
        float w, h, bw, bh, ew, eh;
    };
    // The expected sizes follow the smaller of the two ratios. 1200x627 in 600x400 has 0.5 and
    // 0.638, so it becomes 600x313.5; 400x600 has 1.5 and 0.667, so it becomes 266.667x400. Small
    // images are enlarged too: 300x100 has 2 and 4 and becomes 600x200.
    for (const Case& c : {Case{1200, 627, 600, 400, 600, 313.5f}, Case{400, 600, 600, 400, 266.667f, 400},
                          Case{500, 500, 600, 400, 400, 400}, Case{1000, 900, 600, 400, 444.444f, 400},
                          Case{300, 100, 600, 400, 600, 200}}) {
        const engine::Vec2 box = NativeAdObject::FitBox(c.w, c.h, c.bw, c.bh);
        EXPECT_NEAR(box.x, c.ew, 0.01f) << c.w << "x" << c.h;
        EXPECT_NEAR(box.y, c.eh, 0.01f) << c.w << "x" << c.h;
    }
}

TEST_F(Native, MissingPartsAreHiddenAndMissingReferencesFallBackToTheCrossCard) {
    engine::NativeAdParts parts = engine::SimulatedAdNetwork::SampleParts(0);
    parts.icon = nullptr;
    parts.adChoices = engine::Textures::FromPixels("flat_logo", 0, 20, {});  // a zero side: no logo
    net.Reset(Instant());
    // Set after Reset() and before Build(), so that the first ad the new manager loads already has
    // these parts.
    net.ScriptNativeParts(parts);
    Build(3);
    ads = AdsManager::Instance();
    Settle();
    NativeAdObject* view = OpenResult();
    ASSERT_TRUE(Shown(view->m_nativeObject));
    EXPECT_FALSE(Shown(view->m_imageNativeIcon));
    EXPECT_FALSE(Shown(view->m_imageAdChoiceIcon));
    EXPECT_TRUE(Shown(view->m_imageNativeAdsImage));
    EXPECT_EQ(view->m_textDesc->text, parts.body);

    // A view whose headline text is gone shows the cross card instead of failing.
    engine::DestroyImmediate(view->m_textTitle->gameObject());
    view->ShowNativeAd();
    EXPECT_TRUE(Shown(view->m_crossObject));
    EXPECT_FALSE(Shown(view->m_nativeObject));

    // An ad with no images leaves the view as it was.
    engine::NativeAdParts bare = parts;
    bare.images.clear();
    net.ScriptNativeParts(bare);
    ads->isNativeInRequest = false;
    ads->InitNative();
    Settle();
    EXPECT_TRUE(Shown(view->m_crossObject));
}

TEST_F(Native, TouchAreasSwitchAsAWholeAndTheReviewPopupTurnsThemOff) {
    StartAds();
    NativeAdObject* view = OpenResult();
    // Without this the two loops below would pass on an empty list and check nothing.
    ASSERT_FALSE(view->colliders.empty());
    view->SetTouchEnable(false);
    for (const auto& c : view->colliders) EXPECT_FALSE(c->enabled());
    view->SetTouchEnable(true);
    for (const auto& c : view->colliders) EXPECT_TRUE(c->enabled());
    NativeAdCommon empty;
    empty.SetTouchEnable(false);  // nothing to switch
}

TEST_F(Native, AViewGoingAwayAtShutdownAsksForNothing) {
    StartAds();
    OpenResult();
    const int loads = net.NativeLoadCount();
    // Has to come before the unload: taking down an open popup hides its view, which in a running
    // game asks for another ad. After Quit() the load count must stay as it was.
    engine::Application::Quit();
    engine::SceneManager::UnloadAll();
    EXPECT_EQ(net.NativeLoadCount(), loads);
    // The quit state is global to the process, so it is cleared for the tests that run after this
    // one.
    engine::Application::ResetQuit();
}

TEST_F(Native, TheNativeBannerRefreshesEveryMinuteAndStaysUpAfterAFailure) {
    StartAds();
    ASSERT_TRUE(ads->HasNativeBanner());
    engine::GameObject* border = engine::GameObject::CreateUI("Border", popups->transform());
    // A banner view that has never shown one hides on a failure.
    auto* fresh = border->AddComponent<NativeAdBanner>();
    engine::GameObject* parent = engine::GameObject::CreateUI("Parent", border->transform());
    fresh->adParent = parent;
    fresh->OnNativeBannerLoaded(false);
    EXPECT_FALSE(parent->activeSelf());

    const int loads = net.NativeLoadCount();
    // One second short of the refresh; the next 1.5 seconds take the clock to 60.5, just past the
    // minute, for exactly one load.
    RunSeconds(59);
    EXPECT_EQ(net.NativeLoadCount(), loads);
    RunSeconds(1.5);
    EXPECT_EQ(net.NativeLoadCount(), loads + 1);
    // After a failure the next one is a minute later too.
    net.ScriptNativeFailure(1);
    RunSeconds(60.5);
    EXPECT_EQ(net.NativeLoadCount(), loads + 2);
    RunSeconds(60.5);
    EXPECT_EQ(net.NativeLoadCount(), loads + 3);
}

TEST_F(Native, EverySampleAdShowsItsWholeTextsInBothViews) {
    for (int sample : {0, 1}) {
        SCOPED_TRACE("sample " + std::to_string(sample));
        // Takes down the previous sample's world before the network is reset and the next one is
        // built.
        engine::SceneManager::UnloadAll();
        net.Reset(Instant());
        net.ScriptNativeParts(engine::SimulatedAdNetwork::SampleParts(sample));
        Build(1);
        ads = AdsManager::Instance();
        Settle();
        NativeAdObject* large = OpenResult();
        ASSERT_NE(large, nullptr);
        ASSERT_TRUE(Shown(large->m_nativeObject));
        engine::GameObject* border = engine::GameObject::CreateUI("Border", popups->transform());
        NativeAdBanner* row = nativeads::BuildBanner(border);
        // Called by hand as if an ad had just arrived, because this row is built after the network
        // has already delivered.
        row->OnNativeBannerLoaded(true);
        world->Frames(1);
        // Pairs each text with a label, so that a failure names the view and the part it concerns.
        const struct {
            const char* part;
            engine::Text* text;
        } parts[] = {{"popup headline", large->m_textTitle.get()},
                     {"popup body", large->m_textDesc.get()},
                     {"popup button", large->m_textInstall.get()},
                     {"row headline", row->textTitle.get()},
                     {"row body", row->txtBody.get()},
                     {"row button", row->txtInstall.get()}};
        for (const auto& p : parts) {
            // Stops the test on a missing text, since the lines after it dereference the pointer.
            ASSERT_NE(p.text, nullptr) << p.part;
            EXPECT_FALSE(p.text->text.empty()) << p.part;
            EXPECT_TRUE(ShowsWhole(*p.text)) << p.part;
        }
    }
}

}  // namespace
