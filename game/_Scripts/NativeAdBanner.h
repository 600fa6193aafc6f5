// The compact native-banner view: icon, logo, headline, body and call to action of the native
// banner that the ad manager holds, shown or hidden as a whole.
#pragma once

#include "_Scripts/NativeAdCommon.h"
#include "engine/ui/Text.h"

class NativeAdBanner : public NativeAdCommon {
public:
    engine::Ref<engine::Image> imgNativeIcon;
    engine::Ref<engine::Image> imgAdChoice;
    engine::Ref<engine::Text> textTitle;
    engine::Ref<engine::Text> txtBody;
    engine::Ref<engine::Text> txtInstall;
    engine::Ref<engine::GameObject> btnInstall;
    engine::Ref<engine::GameObject> adParent;
    bool isShowing = false;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void ShowNativeBanner();
    void OnNativeBannerLoaded(bool isOk);

private:
    void HideParent();
    int m_handler = 0;
};
