// The main-scene hub: the four screens and the shared frame, the back buttons and level caption,
// the hint counters, the chapter themes and the scenery they dress, the current theme's board
// assets, the scene start (progress, music, consent, daily bonus), the button actions of the
// scene, the click and level analytics, and the interstitial on coming back to the app.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "_Scripts/ThemeSetting.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class LevelListAdapter;

class ObjectController : public engine::Behaviour {
public:
    static ObjectController* Instance() { return _instance.get(); }
    // No hub, or its object is gone.
    static bool IsNull();

    // The four main screens: 0 title, 1 chapter select, 2 level list, 3 game.
    std::vector<engine::Ref<engine::GameObject>> m_canvas;
    engine::Ref<engine::GameObject> m_canvasMain;  // the frame shared by the level list and the game
    engine::Ref<engine::GameObject> m_btnBackToLevel;
    engine::Ref<engine::GameObject> m_btnBackToChapter;
    engine::Ref<engine::GameObject> m_mainTextLevelBg;
    std::vector<engine::Ref<engine::GameObject>> m_modeObjects;  // by GameMode
    engine::Ref<engine::Text> m_textTitleHintCount;
    engine::Ref<engine::Text> m_textChapterHintCount;
    engine::Ref<engine::Text> m_textMainHintCount;
    engine::Ref<engine::Text> m_textLevel;
    std::vector<ThemeSetting> m_themes;  // one per chapter index
    engine::Ref<engine::Image> m_hillT_L, m_hillT_R, m_fenceT, m_guardT, m_guardT_L, m_guardT_R, m_guardS_L,
        m_guardS_R, m_guardB_L, m_guardB_R, m_hillB_L, m_hillB_R, m_fenceB, m_fenceB2, m_underBg;
    engine::Ref<engine::Camera> m_mainCamera;
    engine::Ref<engine::Camera> m_uiCamera;
    engine::Ref<engine::Image> m_topBG, m_bottomBG;
    // The current theme's assets, replaced by SetTheme.
    engine::Ref<engine::Sprite> m_house;          // the house of the level buttons
    engine::Ref<engine::Sprite> m_endHouse;       // the house on the goal
    engine::Ref<engine::Sprite> m_bannerBoarder;  // the border of the level list's banner row
    engine::Ref<engine::Sprite> m_locker;         // the lock of locked levels
    engine::Ref<engine::Texture> m_lineTexture;   // the wall lines
    engine::Ref<engine::Image> m_imageGameCenter;
    engine::Ref<engine::Sprite> m_spriteGameCenterGoogle;
    std::vector<engine::Ref<engine::Sprite>> m_pipkinFaces;
    std::vector<engine::Ref<engine::Sprite>> m_completeSprites;
    std::vector<engine::Ref<engine::Sprite>> m_banners;
    std::vector<std::string> m_bannerUrlsAos;
    engine::Ref<LevelListAdapter> m_levelListAdapter;
    engine::Ref<engine::RectTransform> m_adsPivot;
    std::vector<engine::Ref<engine::RectTransform>> m_moveBottom;
    // The publisher's social page (its app link and web address) and photo album: configuration.
    std::string m_facebookAppUrl;
    std::string m_facebookPageUrl;
    std::string m_facebookAlbumUrl;

    int64_t m_pauseTime = 0;  // game-clock second of the last unprotected focus loss, else 0

    void Awake() override;
    void Start() override;
    void OnApplicationFocus(bool focus) override;

    void SetAds();
    void SetHintText();
    // Dresses the scenery with theme `index`; an index outside the themes changes nothing.
    void SetTheme(int index);
    // "ClickEvent" and "GameEvent", each with one string parameter named after the action.
    void LogEventForButton(const std::string& eventAction, const std::string& eventLabel);
    void LogEventForLevel(const std::string& eventAction, const std::string& eventLabel);
    void OpenPrivacyPolicy();

    // Bound to buttons of the scene.
    void OpenUrl(const std::string& url);
    void OpenFacebookPage();
    void OpenFacebookPipkinPage();
    void ShowAchievement();
    void ShowSetting();
    void ShowAdWatchBonus();
    void OnTitleButtonLogEvent(const std::string& eventName);
    void OnChapterButtonLogEvent(const std::string& eventName);
    void OnMainButtonLogEvent(const std::string& eventName);

private:
    static inline engine::Ref<ObjectController> _instance;
};
