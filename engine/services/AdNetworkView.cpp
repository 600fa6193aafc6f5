// The simulated network's overlays, made of ordinary UI objects.
#include "engine/services/AdNetworkView.h"

#include <cmath>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/loop/Time.h"
#include "engine/render/Sprites.h"

namespace engine {
namespace {

// Both anchors go to one point, so the rect does not stretch with its parent: `size` is its whole
// size, and `pos` is the pivot's offset from that point. The close button, with anchor and pivot
// {1, 1} and position {-24, -22}, has its top right corner 24 units left of and 22 below the
// overlay's.
RectTransform* At(GameObject* go, Vec2 anchor, Vec2 pivot, Vec2 pos, Vec2 size) {
    RectTransform* rt = go->rectTransform();
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot(pivot);
    rt->SetAnchoredPosition(pos);
    rt->SetSizeDelta(size);
    return rt;
}

// A null `art` leaves the image without a sprite, as a plain block of `color`. Ray casts are off
// so that decoration does not take taps meant for what lies under it.
Image* MakeImage(const std::string& name, Transform* parent, const char* art, Color color = Color::White()) {
    GameObject* go = GameObject::CreateUI(name, parent);
    auto* img = go->AddComponent<Image>();
    if (art) img->SetSprite(Sprites::Load(art));
    img->color = color;
    img->raycastTarget = false;
    return img;
}

Text* MakeText(const std::string& name, Transform* parent, int size, Color color, TextAnchor align) {
    GameObject* go = GameObject::CreateUI(name, parent);
    auto* t = go->AddComponent<Text>();
    t->fontSize = size;
    t->fontStyle = FontStyle::Bold;
    t->color = color;
    t->alignment = align;
    t->horizontalOverflow = HorizontalWrapMode::Wrap;
    t->verticalOverflow = VerticalWrapMode::Overflow;
    t->raycastTarget = false;
    return t;
}

// Turns ray casts back on, since MakeImage switched them off and the button would get no taps
// without them.
Button* MakeButton(Image* img, std::function<void()> onClick) {
    img->raycastTarget = true;
    auto* b = img->gameObject()->AddComponent<Button>();
    b->targetGraphic = img;
    b->onClick.AddPersistentListener(std::move(onClick));
    return b;
}

}  // namespace

// A density of 160 dpi makes one dp one pixel, so 320 dpi gives 640 x 100 and 240 dpi gives 480 x
// 75. A reading of zero or less counts as 160.
Vec2 AdNetworkView::BannerPixels() {
    const float dpi = Application::dpi() > 0 ? Application::dpi() : 160.0f;
    return {std::round(320.0f * dpi / 160.0f), std::round(50.0f * dpi / 160.0f)};
}

// Builds both overlays once and leaves them inactive; OpenFullscreen and SetBanner later switch
// them on and reuse the same objects. Taps go straight to the network, which is looked up at click
// time, so the handlers capture nothing.
AdNetworkView* AdNetworkView::Create() {
    GameObject* root = GameObject::CreateUI("AdNetworkView");
    SceneManager::DontDestroyOnLoad(root);
    auto* c = root->AddComponent<Canvas>();
    c->sortingOrder = 30000;
    root->AddComponent<CanvasScaler>();
    auto* view = root->AddComponent<AdNetworkView>();
    view->canvas = c;
    Transform* t = root->transform();

    // The full-screen ad: a dark backdrop that takes every tap, the ad's art, its countdown.
    Image* dim = MakeImage("Fullscreen", t, nullptr, Color(0.06f, 0.05f, 0.08f, 0.94f));
    dim->raycastTarget = true;
    GameObject* full = dim->gameObject();
    RectTransform* frt = full->rectTransform();
    // Anchors on opposite corners with a zero size delta keep the backdrop as large as the canvas
    // at any window size.
    frt->SetAnchors({0, 0}, {1, 1});
    frt->SetSizeDelta({0, 0});
    view->fullscreen = full;
    Image* cardImg = MakeImage("Card", full->transform(), "ad_interstitial_sample");
    At(cardImg->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 10}, {660, 1020});
    view->card = cardImg;
    view->cardButton = MakeButton(cardImg, [] { SimulatedAdNetwork::Instance().ClickFullscreenAd(); });
    Text* head = MakeText("Headline", cardImg->transform(), 42, Color(0.17f, 0.3f, 0.39f, 1), TextAnchor::MiddleCenter);
    At(head->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 158}, {350, 60});
    view->headline = head;
    Text* tag = MakeText("Tagline", cardImg->transform(), 24, Color(0.17f, 0.3f, 0.39f, 1), TextAnchor::MiddleCenter);
    tag->fontStyle = FontStyle::Normal;
    At(tag->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 105}, {330, 40});
    view->tagline = tag;
    Image* badge = MakeImage("Badge", full->transform(), nullptr, Color(1, 0.8f, 0.25f, 1));
    At(badge->gameObject(), {0, 1}, {0, 1}, {30, -34}, {76, 44});
    Text* badgeText = MakeText("Text", badge->transform(), 28, Color(0.2f, 0.13f, 0.1f, 1), TextAnchor::MiddleCenter);
    At(badgeText->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {76, 44});
    badgeText->SetText("Ad");
    Text* cap = MakeText("Caption", full->transform(), 34, Color::White(), TextAnchor::MiddleCenter);
    At(cap->gameObject(), {0.5f, 0}, {0.5f, 0}, {0, 40}, {680, 80});
    view->caption = cap;
    Text* count = MakeText("Countdown", full->transform(), 32, Color::White(), TextAnchor::MiddleCenter);
    At(count->gameObject(), {0.5f, 1}, {0.5f, 1}, {0, -36}, {420, 48});
    view->countdown = count;
    Image* close = MakeImage("Close", full->transform(), "button_round_close");
    At(close->gameObject(), {1, 1}, {1, 1}, {-24, -22}, {96, 102});
    view->closeButton = MakeButton(close, [] { SimulatedAdNetwork::Instance().CloseFullscreenAd(); });
    close->gameObject()->SetActive(false);
    full->SetActive(false);

    // The banner strip.
    Image* strip = MakeImage("Banner", t, "ad_banner_sample");
    At(strip->gameObject(), {0.5f, 0}, {0.5f, 0}, {0, 0}, {320, 50});
    view->banner = strip->gameObject();
    view->bannerButton = MakeButton(strip, [] { SimulatedAdNetwork::Instance().ClickBanner(); });
    Text* words = MakeText("Text", strip->transform(), 15, Color::White(), TextAnchor::MiddleLeft);
    RectTransform* wrt = words->rectTransform();
    // Anchored by fractions, the text box follows the strip when FitBanner resizes it: at 320 x 50
    // it is about 189 x 40.
    wrt->SetAnchors({0.15f, 0.1f}, {0.74f, 0.9f});
    wrt->SetSizeDelta({0, 0});
    words->resizeTextForBestFit = true;
    words->resizeTextMinSize = 8;
    words->resizeTextMaxSize = 60;
    words->SetText("Lantern Post - deliver by lantern light");
    strip->gameObject()->SetActive(false);
    return view;
}

// Resets everything the previous ad left behind, as the view is reused. The closing Update call
// fills in the countdown at once instead of a frame later; it also adds the current frame's time,
// and with zero durations it can call the network before this method returns.
void AdNetworkView::OpenFullscreen(AdFormat format, bool closable, const AdNetworkSettings& settings) {
    m_open = true;
    m_format = format;
    m_closable = closable;
    // Kept as a copy, so the durations stay fixed while this ad is up.
    m_settings = settings;
    m_videoEnded = false;
    m_elapsed = m_endedAt = 0;
    const bool video = format == AdFormat::Rewarded;
    if (card) card->SetSprite(Sprites::Load(video ? "ad_rewarded_sample" : "ad_interstitial_sample"));
    if (caption) caption->SetText(video ? "Watch to the end to earn your fish" : "A word from our friends");
    if (headline) headline->SetText(video ? "Lantern Post" : "Tidepool Gardens");
    if (tagline) tagline->SetText(video ? "Letters by lantern light" : "Grow a seaside garden");
    if (countdown) countdown->SetText("");
    // A rewarded video can be left at any time (for nothing); an interstitial after its countdown.
    if (closeButton) closeButton->gameObject()->SetActive(closable && video);
    if (fullscreen) {
        fullscreen->SetActive(true);
        // The banner was added to the same canvas later and would otherwise draw over the ad.
        fullscreen->transform()->SetAsLastSibling();
    }
    Update();
}

// Clearing `m_open` stops the timing in Update. The network is not told, and a repeated call does
// no harm.
void AdNetworkView::CloseFullscreen() {
    m_open = false;
    if (fullscreen) fullscreen->SetActive(false);
}

void AdNetworkView::CloseAll() {
    CloseFullscreen();
    SetBanner(false);
}

void AdNetworkView::SetBanner(bool visible) {
    if (!banner) return;
    // Sized before it is activated, so the strip does not appear with an old size.
    if (visible) FitBanner();
    if (banner->activeSelf() != visible) banner->SetActive(visible);
}

// Divides pixels by the canvas scale, so the strip covers the same pixels whatever the scaler
// does: 640 pixels at scale 2 become 320 units. Callers check `banner` first, as it is used here
// without a test.
void AdNetworkView::FitBanner() {
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    const Vec2 px = BannerPixels();
    const Vec2 size{px.x / (scale > 0 ? scale : 1), px.y / (scale > 0 ? scale : 1)};
    // This runs every frame while the banner shows, so an unchanged size leaves the rect alone.
    if (size.x == m_bannerSize.x && size.y == m_bannerSize.y) return;
    m_bannerSize = size;
    banner->rectTransform()->SetSizeDelta(size);
}

// Times the open ad and tells the network when to reward or close; it does not hide the overlay
// itself.
void AdNetworkView::Update() {
    if (banner && banner->activeSelf()) FitBanner();
    if (!m_open) return;
    // Unscaled time keeps the countdown running while the game's time scale is zero.
    m_elapsed += Time::unscaledDeltaTimeAsDouble();
    SimulatedAdNetwork& net = SimulatedAdNetwork::Instance();
    // Rounds up, so 4.2 seconds left reads as 5, and clamps a late frame's negative rest to 0.
    auto whole = [](double s) { return std::to_string(static_cast<int>(std::ceil(std::max(0.0, s)))); };
    if (m_format == AdFormat::Interstitial) {
        const double left = m_settings.closeAfterSeconds - m_elapsed;
        if (left > 0) {
            if (countdown) countdown->SetText(m_closable ? "Close in " + whole(left) : "");
        } else if (m_closable) {
            if (countdown) countdown->SetText("");
            if (closeButton && !closeButton->gameObject()->activeSelf()) closeButton->gameObject()->SetActive(true);
            // Counted from the ad's opening but tested only after the countdown: with closing
            // allowed after 5 seconds, an automatic close at 3 happens at 5. A negative setting
            // turns it off.
            if (m_settings.autoCloseSeconds >= 0 && m_elapsed >= m_settings.autoCloseSeconds) net.CloseFullscreenAd();
        }
        return;
    }
    if (!m_videoEnded) {
        const double left = m_settings.videoSeconds - m_elapsed;
        if (countdown) countdown->SetText("Reward in " + whole(left));
        if (left <= 0) {
            // Set before the network is called, so FinishVideo runs once for each opened ad.
            m_videoEnded = true;
            m_endedAt = m_elapsed;
            if (countdown) countdown->SetText("Reward earned!");
            if (caption) caption->SetText("Thanks for watching");
            net.FinishVideo();
        }
        return;
    }
    // Counted from the video's end: a 15 second video with a setting of 2 closes at about 17. A
    // negative setting leaves the ad up until something else closes it.
    if (m_closable && m_settings.rewardedAutoCloseSeconds >= 0 && m_elapsed - m_endedAt >= m_settings.rewardedAutoCloseSeconds)
        net.CloseFullscreenAd();
}

}  // namespace engine
