// What the simulated ad network puts in the window: the full-screen interstitial and rewarded
// overlays with their countdowns and close buttons, and the banner strip at the bottom centre.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/services/SimulatedAdNetwork.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {

class AdNetworkView : public Behaviour {
public:
    // A kept canvas over everything the game draws.
    static AdNetworkView* Create();

    void OpenFullscreen(AdFormat format, bool closable, const AdNetworkSettings& settings);
    void CloseFullscreen();
    void SetBanner(bool visible);
    void CloseAll();
    bool fullscreenOpen() const { return m_open; }

    // Pixels of the standard 320 x 50 dp banner on this display (density 1 without a reading).
    static Vec2 BannerPixels();

    void Update() override;

    Ref<Canvas> canvas;
    Ref<GameObject> fullscreen, banner;
    Ref<Image> card;
    Ref<Text> caption, countdown, headline, tagline;
    Ref<Button> closeButton, cardButton, bannerButton;

private:
    void FitBanner();

    bool m_open = false;
    AdFormat m_format = AdFormat::Interstitial;
    bool m_closable = true;
    bool m_videoEnded = false;
    double m_elapsed = 0, m_endedAt = 0;
    AdNetworkSettings m_settings;
    Vec2 m_bannerSize{};
};

}  // namespace engine
