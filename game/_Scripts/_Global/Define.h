// Build constants: the title, links, outside-service ids and achievement ids of this build.
#pragma once

#include <string>

// Every value but the title and the form of ReviewUrl is a setting of the build, read once from
// <assets>/settings/Define.json; the shipped file holds placeholders. A missing value reads as
// empty text (logged by name once).
class Define {
public:
    Define() = delete;

    static const std::string& GameTitle();  // "QUORREL : PIPKIN"
    static const std::string& ServerUrl();
    static const std::string& PromoUrl();
    static const std::string& SupportEmail();
    static const std::string& GoogleProjectID();
    static const std::string& PushServiceID();
    static const std::string& DownLink();
    static const std::string& ReviewUrl();  // "market://details?id=" + the application id
    static const std::string& AdNetworkAppId();
    static const std::string& AdNetworkBannerKey();
    static const std::string& AdNetworkInterstitialKey();
    static const std::string& AdNetworkInterstitialInHouseKey();
    static const std::string& AdNetworkVideoKey();
    static const std::string& AdNetworkInterstitialBackKey();
    static const std::string& AdNetworkNativeKey();
    static const std::string& AdNetworkNativeBannerKey();  // the same unit as AdNetworkNativeKey
    static const std::string& MediationSdkKey();
    static const std::string& MediationBannerKey();
    static const std::string& MediationIntVideoKey();
    static const std::string& MediationIntLightKey();
    static const std::string& MediationRewardKey();
    static const std::string& MoreGameUrl();
    static const std::string& LEADER_BOARD_LEVEL();

    // Game-services achievements: mode word, 1-based chapter, then n (1 to 5 in chapter 1, else 1 and 2).
    static const std::string& ACHIEVEMENT_NORMAL1_1();
    static const std::string& ACHIEVEMENT_NORMAL1_2();
    static const std::string& ACHIEVEMENT_NORMAL1_3();
    static const std::string& ACHIEVEMENT_NORMAL1_4();
    static const std::string& ACHIEVEMENT_NORMAL1_5();
    static const std::string& ACHIEVEMENT_NORMAL2_1();
    static const std::string& ACHIEVEMENT_NORMAL2_2();
    static const std::string& ACHIEVEMENT_NORMAL3_1();
    static const std::string& ACHIEVEMENT_NORMAL3_2();
    static const std::string& ACHIEVEMENT_NORMAL4_1();
    static const std::string& ACHIEVEMENT_NORMAL4_2();
    static const std::string& ACHIEVEMENT_NORMAL5_1();
    static const std::string& ACHIEVEMENT_NORMAL5_2();
    static const std::string& ACHIEVEMENT_DARK1_1();
    static const std::string& ACHIEVEMENT_DARK1_2();
    static const std::string& ACHIEVEMENT_DARK1_3();
    static const std::string& ACHIEVEMENT_DARK1_4();
    static const std::string& ACHIEVEMENT_DARK1_5();
    static const std::string& ACHIEVEMENT_DARK2_1();
    static const std::string& ACHIEVEMENT_DARK2_2();
    static const std::string& ACHIEVEMENT_DARK3_1();
    static const std::string& ACHIEVEMENT_DARK3_2();
    static const std::string& ACHIEVEMENT_DARK4_1();
    static const std::string& ACHIEVEMENT_DARK4_2();
    static const std::string& ACHIEVEMENT_DARK5_1();
    static const std::string& ACHIEVEMENT_DARK5_2();
    static const std::string& ACHIEVEMENT_TIME1_1();
    static const std::string& ACHIEVEMENT_TIME1_2();
    static const std::string& ACHIEVEMENT_TIME1_3();
    static const std::string& ACHIEVEMENT_TIME1_4();
    static const std::string& ACHIEVEMENT_TIME1_5();
    static const std::string& ACHIEVEMENT_TIME2_1();
    static const std::string& ACHIEVEMENT_TIME2_2();
    static const std::string& ACHIEVEMENT_TIME3_1();
    static const std::string& ACHIEVEMENT_TIME3_2();
    static const std::string& ACHIEVEMENT_TIME4_1();
    static const std::string& ACHIEVEMENT_TIME4_2();
    static const std::string& ACHIEVEMENT_TIME5_1();
    static const std::string& ACHIEVEMENT_TIME5_2();
};
