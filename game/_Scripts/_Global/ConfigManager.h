// The values the publisher can change without a new build (ad switches and limits, the review
// prompt, the privacy-policy link), each with a built-in default, read at every use.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "Quillvane/QVSingleton.h"
#include "engine/loop/Task.h"

class ConfigManager : public QVSingleton<ConfigManager> {
public:
    ConfigManager();

    int32_t ADS_LAUNCH_TIME_LIMIT() const { return m_adsLaunchTimeLimit; }
    void SetADS_LAUNCH_TIME_LIMIT(int32_t v) { m_adsLaunchTimeLimit = v; }
    int32_t ADS_TIME_LIMIT() const { return m_adsTimeLimit; }
    void SetADS_TIME_LIMIT(int32_t v) { m_adsTimeLimit = v; }
    int32_t ADS_PLAY_COUNT_LIMIT() const { return m_adsPlayCountLimit; }
    void SetADS_PLAY_COUNT_LIMIT(int32_t v) { m_adsPlayCountLimit = v; }
    int32_t ADS_MAIN_COUNT_LIMIT() const { return m_adsMainCountLimit; }
    void SetADS_MAIN_COUNT_LIMIT(int32_t v) { m_adsMainCountLimit = v; }
    bool ADS_BANNER_ENABLED() const { return m_adsBannerEnabled; }
    void SetADS_BANNER_ENABLED(bool v) { m_adsBannerEnabled = v; }
    bool ADS_GAME_INTERSTITIAL_ENABLED() const { return m_adsGameInterstitialEnabled; }
    void SetADS_GAME_INTERSTITIAL_ENABLED(bool v) { m_adsGameInterstitialEnabled = v; }
    bool ADS_MAIN_INTERSTITIAL_ENABLED() const { return m_adsMainInterstitialEnabled; }
    void SetADS_MAIN_INTERSTITIAL_ENABLED(bool v) { m_adsMainInterstitialEnabled = v; }
    bool ADS_BACK_INTERSTITIAL_ENABLED() const { return m_adsBackInterstitialEnabled; }
    void SetADS_BACK_INTERSTITIAL_ENABLED(bool v) { m_adsBackInterstitialEnabled = v; }
    bool ADS_FORCE_FIRST_STAGE_ENABLED() const { return m_adsForceFirstStageEnabled; }
    void SetADS_FORCE_FIRST_STAGE_ENABLED(bool v) { m_adsForceFirstStageEnabled = v; }

    int32_t REVIEW_POPUP_PLAY_COUNT = 20;
    int32_t REVIEW_POPUP_ID = 1;
    // The built-in default is a setting of the build (settings/ConfigManager.json).
    std::string PRIVACY_POLICY_URL;

    // Registers the defaults, starts a fetch without waiting for it, activates the last fetch
    // that succeeded and copies the values in. Completes on the main thread; an error inside
    // fails the task instead of reaching the caller.
    engine::Task<std::monostate> InitAsync();
    // Copies the service's current values into the twelve members.
    void FetchValues();

private:
    int32_t m_adsLaunchTimeLimit = 0;
    int32_t m_adsTimeLimit = 0;
    int32_t m_adsPlayCountLimit = 3;
    int32_t m_adsMainCountLimit = 1;
    bool m_adsBannerEnabled = true;
    bool m_adsGameInterstitialEnabled = true;
    bool m_adsMainInterstitialEnabled = true;
    bool m_adsBackInterstitialEnabled = true;
    bool m_adsForceFirstStageEnabled = true;
};
