// The promotion banner.
#include "_Scripts/BannerLoop.h"

#include "_Scripts/ObjectController.h"
#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

using namespace engine;

namespace {
// Changes the banner's picture on a timer for as long as the component is enabled. Each round
// waits, fades the image out, and lets the end of that fade swap picture and link and fade back
// in, so the swap happens while nothing is visible. The hub's picture and link lists are paired by
// index, and m_url carries the current link to the tap.
constexpr const char* kRoutine = "BannerStart";

// Tweens the alpha from its present value. Getter and setter go through a Ref, so an image
// destroyed midway reads as 0 and is not written.
void Fade(Image* image, float alpha, std::function<void()> done = nullptr) {
    Ref<Image> ref(image);
    auto tween = tween::To([ref] { Image* i = ref.get(); return i ? i->color.a : 0.0f; },
                           [ref](float a) {
                               if (Image* i = ref.get()) {
                                   i->color.a = a;
                                   // The alpha is written straight into the color field, so the
                                   // image has to be marked dirty by hand.
                                   i->SetAllDirty();
                               }
                           },
                           alpha, BannerLoop::kFadeSeconds);
    tween->SetTarget(Ref<Object>(image));
    if (done) tween->OnComplete(std::move(done));
}
}  // namespace

void BannerLoop::Start() {
    ObjectController* hub = ObjectController::Instance();
    Image* image = GetComponent<Image>();
    // A starting picture that is not among the hub's, or links that do not cover it, keep the
    // default link.
    if (hub && image && image->sprite)
        for (size_t i = 0; i < hub->m_banners.size(); ++i)
            if (hub->m_banners[i] == image->sprite) {
                if (i < hub->m_bannerUrlsAos.size()) m_url = hub->m_bannerUrlsAos[i];
                break;
            }
    if (Button* button = GetComponent<Button>()) {
        Ref<BannerLoop> self(this);
        button->onClick.AddListener([self] {
            if (BannerLoop* b = self.get()) b->OnTap();
        });
    }
}

// Started under a name so that OnDisable can stop it; each enable begins a new full wait.
void BannerLoop::OnEnable() { StartCoroutine(kRoutine, BannerStart()); }

void BannerLoop::OnDisable() { StopCoroutine(kRoutine); }

Routine BannerLoop::BannerStart() {
    Ref<BannerLoop> self(this);
    while (true) {
        co_await WaitForSeconds{kChangeSeconds};
        BannerLoop* b = self.get();
        if (!b) co_return;
        if (Image* image = b->GetComponent<Image>())
            Fade(image, 0, [self] {
                if (BannerLoop* banner = self.get()) banner->FadeOutDone();
            });
    }
}

void BannerLoop::FadeOutDone() {
    ObjectController* hub = ObjectController::Instance();
    Image* image = GetComponent<Image>();
    if (!hub || !image) return;
    const int count = static_cast<int>(hub->m_banners.size());
    if (count == 0) {
        // With no pictures to draw from, the old one fades back in and keeps its link.
        Fade(image, 1);
        return;
    }
    // The result is used as an index, so the upper bound must be exclusive: three pictures draw 0,
    // 1 or 2. The picture already showing can come up again.
    const int a = Random::Range(0, count);
    image->SetSprite(hub->m_banners[static_cast<size_t>(a)]);
    Fade(image, 1);
    // Lists of unequal length: a picture without a link keeps the link it had.
    if (static_cast<size_t>(a) < hub->m_bannerUrlsAos.size()) m_url = hub->m_bannerUrlsAos[static_cast<size_t>(a)];
}

void BannerLoop::OnTap() {
    if (ObjectController* hub = ObjectController::Instance()) hub->LogEventForButton("Level InHouse", m_url);
    Application::OpenURL(m_url);
}
