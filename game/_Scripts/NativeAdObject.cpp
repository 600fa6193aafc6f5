// The large native-ad view.
#include "_Scripts/NativeAdObject.h"

#include <exception>

#include "_Scripts/_Global/AdsManager.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

// The manager, unless the game is shutting down (a view going away then asks for nothing).
AdsManager* Ads(bool create) {
    if (Application::isQuitRequested()) return nullptr;
    // Instance is not called for a manager that does not exist when create is false, as in the
    // teardown calls; ShowNativeAd passes true.
    if (!create && AdsManager::IsNull()) return nullptr;
    return AdsManager::Instance();
}

}  // namespace

Vec2 NativeAdObject::FitBox(float w, float h, float bw, float bh) {
    if (w > h) {
        // A wide texture takes the full width unless its height would then overflow. In a 300 x
        // 200 box, 800 x 400 needs 150 of height and gives {300, 150}; in a 300 x 100 box the same
        // 150 is too much, so the height rules and the result is {200, 100}.
        if (h / w * bw > bh) return {w / h * bh, bh};
        return {bw, h / w * bw};
    }
    // Square and tall textures take the full box height: 100 x 200 in a 300 x 200 box gives {100,
    // 200}.
    return {w / h * bh, bh};
}

void NativeAdObject::Start() { ShowNativeAd(); }

void NativeAdObject::OnEnable() {
    Ref<NativeAdObject> self(this);
    m_handler = AdsManager::OnNativeAdLoaded.Add([self](bool ok) {
        if (NativeAdObject* v = self.get()) v->OnNativeAdLoaded(ok);
    });
}

void NativeAdObject::OnDisable() {
    AdsManager::OnNativeAdLoaded.Remove(m_handler);
    m_handler = 0;
    // The listener is already removed here, so a load event that follows from this call cannot
    // reach the view through it.
    if (AdsManager* ads = Ads(false)) ads->InitNative();
}

void NativeAdObject::OnDestroy() {
    if (AdsManager* ads = Ads(false)) ads->InitNative();
}

void NativeAdObject::OnNativeAdLoaded(bool isOk) {
    // A failed load changes nothing: the ad or the cross object on screen stays.
    if (isOk) ShowNativeAd();
}

void NativeAdObject::ShowCross() {
    if (GameObject* cross = m_crossObject.get()) cross->SetActive(true);
    if (GameObject* native = m_nativeObject.get()) native->SetActive(false);
}

void NativeAdObject::ShowNativeAd() {
    AdsManager* ads = Ads(true);
    if (!ads || !ads->HasNativeAd()) {
        ShowCross();
        // A null manager, as during shutdown, gets the cross object alone.
        if (ads) ads->InitNative();
        return;
    }
    NativeAd* ad = ads->GetNativeAd();
    const std::vector<Texture*> images = ad->GetImageTextures();
    if (images.empty()) return;
    try {
        // The two objects swap before the parts are filled, so the catch below calls ShowCross to
        // swap them back if a step throws.
        m_crossObject->SetActive(false);
        m_nativeObject->SetActive(true);

        Texture* main = images.front();
        Image& image = *m_imageNativeAdsImage;
        if (Usable(main)) {
            image.SetSprite(SpriteOver(main));
            const Vec2 box = image.rectTransform()->rect().size();
            const Vec2 fit = FitBox(static_cast<float>(main->width()), static_cast<float>(main->height()), box.x, box.y);
            image.rectTransform()->SetSizeWithCurrentAnchors(0, fit.x);
            image.rectTransform()->SetSizeWithCurrentAnchors(1, fit.y);
            image.gameObject()->SetActive(true);
            ad->RegisterImageGameObjects({image.gameObject()});
        } else {
            // Only the main image is dropped when its texture has no area; the icon, logo and
            // texts are still filled in.
            image.gameObject()->SetActive(false);
        }

        ShowIcon(*m_imageNativeIcon, *ad);
        ShowAdChoices(*m_imageAdChoiceIcon, *ad);

        m_textTitle->SetText(ad->GetHeadlineText());
        ad->RegisterHeadlineTextGameObject(m_textTitle->gameObject());
        m_textDesc->SetText(ad->GetBodyText());
        ad->RegisterBodyTextGameObject(m_textDesc->gameObject());
        m_textInstall->SetText(ad->GetCallToActionText());
        ad->RegisterCallToActionGameObject(m_buttonInstall.operator->());
        m_isShownNativeAd = true;
    } catch (const std::exception& e) {
        Log::Error(std::string("NativeAdObject.ShowNativeAd: ") + e.what());
        ShowCross();
    }
}
