// The large native-ad view: the ad held by the ad manager laid out on the view's own images and
// texts, or the cross-promotion object in its place while there is none.
#pragma once

#include "_Scripts/NativeAdCommon.h"
#include "engine/ui/Text.h"

class NativeAdObject : public NativeAdCommon {
public:
    engine::Ref<engine::GameObject> m_nativeObject;  // holds the ad's parts
    engine::Ref<engine::GameObject> m_crossObject;   // shown in the ad's place
    engine::Ref<engine::Image> m_imageNativeAdsImage;
    engine::Ref<engine::Image> m_imageNativeIcon;
    engine::Ref<engine::Image> m_imageAdChoiceIcon;
    engine::Ref<engine::Text> m_textTitle;
    engine::Ref<engine::Text> m_textDesc;
    engine::Ref<engine::Text> m_textInstall;
    engine::Ref<engine::GameObject> m_buttonInstall;
    bool m_isShownNativeAd = false;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void ShowNativeAd();
    void OnNativeAdLoaded(bool isOk);

    // The main image's new box for a w x h texture in a bw x bh box.
    static engine::Vec2 FitBox(float w, float h, float bw, float bh);

private:
    void ShowCross();
    int m_handler = 0;
};
