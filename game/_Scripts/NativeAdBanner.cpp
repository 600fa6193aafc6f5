// The native-banner view.
#include "_Scripts/NativeAdBanner.h"

#include <exception>

#include "_Scripts/_Global/AdsManager.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"

using namespace engine;

// Fills the banner view from the native ad that AdsManager holds, or hides its parent object when
// there is none. ShowNativeBanner runs from Start and again on each successful load event while
// the listener added in OnEnable is in place. Once a fill has completed, isShowing keeps a later
// failed load from hiding the banner.
void NativeAdBanner::Start() { ShowNativeBanner(); }

void NativeAdBanner::OnEnable() {
    Ref<NativeAdBanner> self(this);
    m_handler = AdsManager::OnNativeBannerLoaded.Add([self](bool ok) {
        if (NativeAdBanner* v = self.get()) v->OnNativeBannerLoaded(ok);
    });
}

void NativeAdBanner::OnDisable() {
    AdsManager::OnNativeBannerLoaded.Remove(m_handler);
    m_handler = 0;
}

void NativeAdBanner::OnNativeBannerLoaded(bool isOk) {
    if (isOk) ShowNativeBanner();
    else if (!isShowing) HideParent();
}

void NativeAdBanner::HideParent() {
    if (GameObject* parent = adParent.get()) parent->SetActive(false);
}

void NativeAdBanner::ShowNativeBanner() {
    AdsManager* ads = Application::isQuitRequested() ? nullptr : AdsManager::Instance();
    if (!ads || !ads->HasNativeBanner()) {
        HideParent();
        return;
    }
    NativeAd* ad = ads->GetNativeBanner();
    // An ad without image textures leaves the view as it stands, neither filled nor hidden.
    if (ad->GetImageTextures().empty()) return;
    try {
        ShowIcon(*imgNativeIcon, *ad);
        ShowAdChoices(*imgAdChoice, *ad);
        txtBody->SetText(ad->GetBodyText());
        textTitle->SetText(ad->GetHeadlineText());
        ad->RegisterBodyTextGameObject(txtBody->gameObject());
        ad->RegisterHeadlineTextGameObject(textTitle->gameObject());
        txtInstall->SetText(ad->GetCallToActionText());
        ad->RegisterCallToActionGameObject(btnInstall.operator->());
        // The parent is shown only after all the parts are filled; an exception on the way skips
        // this and ends in HideParent.
        adParent->SetActive(true);
        isShowing = true;
    } catch (const std::exception& e) {
        Log::Error(std::string("NativeAdBanner.ShowNativeBanner: ") + e.what());
        HideParent();
    }
}
