// The main-scene hub.
#include "_Scripts/ObjectController.h"

#include "Quillvane/QVNative.h"
#include "_Scripts/GameManager.h"
#include "_Scripts/Static.h"
#include "_Scripts/_Global/AdsManager.h"
#include "_Scripts/_Global/ConfigManager.h"
#include "_Scripts/_Global/GameCenterManager.h"
#include "_Scripts/_Global/GameData.h"
#include "_Scripts/_Popup/PopupController.h"
#include "_Scripts/_Utils/SoundManager.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/services/Analytics.h"
#include "engine/storage/Prefs.h"
#include "engine/text/Format.h"

using namespace engine;

namespace {
// Looks after what surrounds play in the main scene: the start-up popups, the ad on returning to
// the app, the room for the banner, the hint count, the theme art and the link buttons. Start
// loads the user data, opens at most one stipulation popup and may then start the daily bonus.
// OnApplicationFocus carries the time of leaving over to the return in m_pauseTime. SetTheme puts
// part of a theme on the scene's images and stores the rest in fields. Popups are opened by
// activating their holder objects.
void Enable(const Ref<QVAutoLoader>& holder) {
    if (QVAutoLoader* h = holder.get()) h->gameObject()->SetActive(true);
}
// A missing image is skipped, but an empty sprite is passed on, so a caller that wants to keep the
// old art must test the sprite first. The tiled flag only turns tiling on; it does not reset the
// type.
void SetSprite(const Ref<Image>& image, const Ref<Sprite>& sprite, bool tiled = false) {
    Image* img = image.get();
    if (!img) return;
    img->SetSprite(sprite);
    if (tiled) img->type = Image::Type::Tiled;
}
}  // namespace

bool ObjectController::IsNull() {
    ObjectController* oc = _instance.get();
    // A hub that has lost its game object counts as null too.
    return oc == nullptr || oc->gameObject() == nullptr;
}

void ObjectController::Awake() {
    // The first hub stays while it lives; a new scene's hub takes over once it is gone.
    if (!_instance) _instance = this;
}

void ObjectController::Start() {
    if (m_imageGameCenter && m_spriteGameCenterGoogle) m_imageGameCenter->SetSprite(m_spriteGameCenterGoogle);
    // Comes before SetHintText and the daily-bonus check, as both read Static and should see it
    // after the load.
    Static::LoadUserData();
    SetHintText();
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayBg("MainBg");

    PopupController* popups = PopupController::Instance();
    GameData* data = GameData::Instance();
    // The EU test is reached only when this condition fails, so a Korean system with the pref
    // still at 0 never gets the EU popup, even if no popup controller exists.
    if (Application::systemLanguage() == SystemLanguage::Korean &&
        PlayerPrefs::GetInt(GameData::PrefKey::StipulationAllowed, 0) == 0) {
        if (popups) Enable(popups->m_popupStipulation);
    } else if (!data->IsAcceptedStipulationEU() && data->IsLocaleEU() && popups && popups->m_popupStipulationEU) {
        Enable(popups->m_popupStipulationEU);
    }

    // The daily bonus, then the watched-ad ladder once its fish have been counted in.
    if (Static::IsDailyBonusDue() && popups)
        popups->ShowBonus(BonusType::DailyBonus, 5, [] {
            // The controller is looked up again because this may run after Start has returned,
            // when the earlier pointer could be stale.
            if (PopupController* pc = PopupController::Instance()) Enable(pc->m_popupAdWatchBonus);
        });
}

void ObjectController::OnApplicationFocus(bool focus) {
    GameData* data = GameData::Instance();
    if (!focus) {
        // Zero marks an absence that must not count: the return below asks for at least 1.
        m_pauseTime = data->protectedFocusAds ? 0 : Static::NowTime();
        return;
    }
    // The gap must exceed 9: leaving at 100 and returning at 109 shows no ad, returning at 110
    // does.
    if (!data->protectedFocusAds && m_pauseTime >= 1 && Static::NowTime() - m_pauseTime > 9) {
        AdsManager::Instance()->ShowInterstitialAds(AdsManager::Placement::Back, nullptr);
        return;
    }
    // The protection is used up by one return. The ad branch can leave without this line because
    // the flag is already false there.
    data->protectedFocusAds = false;
}

void ObjectController::SetAds() {
    // Without the items to raise or the rectangle to measure in there is nothing to lay out.
    if (m_moveBottom.empty() || !m_adsPivot) return;
    AdsManager* ads = AdsManager::Instance();
    ads->ShowBanner();
    const int h = ads->GetBannerHeight();
    Log::Error(Format("AdSize : {0}", h));
    // The screen canvases live in screen pixels, so a screen point maps straight into them.
    const float lift = m_adsPivot->InverseTransformPoint({0, static_cast<float>(h), 0}).y;
    Log::Error(Format("AdSize : {0}", lift));
    // The position is set outright, not added to, so repeated calls do not pile up; an item's own
    // x offset is replaced by 0.
    for (const auto& item : m_moveBottom)
        if (RectTransform* rt = item.get()) rt->SetAnchoredPosition({0, lift});
}

void ObjectController::SetHintText() {
    // Nothing here watches the count, so this must be called again after s_hintCount changes.
    const std::string text = Format("{0}", Static::s_hintCount);
    for (Text* t : {m_textTitleHintCount.get(), m_textChapterHintCount.get(), m_textMainHintCount.get()})
        if (t) t->SetText(text);
}

void ObjectController::SetTheme(int index) {
    // An index outside the list leaves the present theme untouched.
    if (index < 0 || static_cast<size_t>(index) >= m_themes.size()) return;
    const ThemeSetting& t = m_themes[static_cast<size_t>(index)];
    // The top hill and fence are set without a test, so each theme needs them. The other sprites
    // are optional: an empty one keeps what the previous theme left.
    SetSprite(m_hillT_L, t.m_hillT);
    SetSprite(m_hillT_R, t.m_hillT);
    SetSprite(m_fenceT, t.m_fenceT, true);
    // The names cross over here: the theme's m_guardLT goes to the single m_guardT image, while
    // its m_guardT goes to the left and right pair.
    if (t.m_guardLT) SetSprite(m_guardT, t.m_guardLT);
    // A pair changes only when both of its images exist, so one side never gets new art alone.
    if (t.m_guardT && m_guardT_L && m_guardT_R) {
        SetSprite(m_guardT_L, t.m_guardT);
        SetSprite(m_guardT_R, t.m_guardT);
    }
    if (t.m_guardLS && m_guardS_L && m_guardS_R) {
        SetSprite(m_guardS_L, t.m_guardLS);
        SetSprite(m_guardS_R, t.m_guardLS);
    }
    if (t.m_guardB && m_guardB_L && m_guardB_R) {
        SetSprite(m_guardB_L, t.m_guardB);
        SetSprite(m_guardB_R, t.m_guardB);
    }
    if (t.m_hillB && m_hillB_L && m_hillB_R) {
        SetSprite(m_hillB_L, t.m_hillB);
        SetSprite(m_hillB_R, t.m_hillB);
    }
    if (t.m_fenceB && m_fenceB) {
        SetSprite(m_fenceB, t.m_fenceB, true);
        if (m_fenceB2) SetSprite(m_fenceB2, t.m_fenceB, true);
    }
    // From here to the line texture the art is only stored, so whoever draws it has to read these
    // fields after the theme is set.
    if (t.m_house) m_house = t.m_house;
    if (t.m_endHouse) m_endHouse = t.m_endHouse;
    if (t.m_bannerBoarder) m_bannerBoarder = t.m_bannerBoarder;
    if (t.m_locker) m_locker = t.m_locker;
    if (t.m_lineTexture) m_lineTexture = t.m_lineTexture;
    // Colours have no empty state to test for, so a theme's values are applied even when left at
    // their defaults.
    if (Image* under = m_underBg.get()) under->color = t.m_underColor;
    if (Camera* cam = m_mainCamera.get()) cam->backgroundColor = t.m_cameraColor;
    if (Image* top = m_topBG.get()) top->color = t.m_cameraColor;
    if (Image* bottom = m_bottomBG.get()) bottom->color = t.m_cameraColor;
}

void ObjectController::LogEventForButton(const std::string& eventAction, const std::string& eventLabel) {
    Analytics::LogEvent("ClickEvent", eventAction, eventLabel);
}

void ObjectController::LogEventForLevel(const std::string& eventAction, const std::string& eventLabel) {
    Analytics::LogEvent("GameEvent", eventAction, eventLabel);
}

void ObjectController::OpenPrivacyPolicy() { Application::OpenURL(ConfigManager::Instance()->PRIVACY_POLICY_URL); }

void ObjectController::OpenUrl(const std::string& url) { Application::OpenURL(url); }

void ObjectController::OpenFacebookPage() {
    // The app link needs the installed app to open it; the page URL serves everyone else.
    Application::OpenURL(QVNative::IsFacebookAppInstalled() ? m_facebookAppUrl : m_facebookPageUrl);
}

void ObjectController::OpenFacebookPipkinPage() { Application::OpenURL(m_facebookAlbumUrl); }

void ObjectController::ShowAchievement() { GameCenterManager::Instance()->ShowAchieveMent(); }

void ObjectController::ShowSetting() {
    PopupController* popups = PopupController::Instance();
    if (!popups) return;
    // One button serves both screens: pause while a game is active, settings otherwise. The flag
    // is static, so no GameManager instance is needed.
    Enable(GameManager::s_isActive ? popups->m_popupPause : popups->m_popupSetting);
}

void ObjectController::ShowAdWatchBonus() {
    if (PopupController* popups = PopupController::Instance()) Enable(popups->m_popupAdWatchBonus);
}

void ObjectController::OnTitleButtonLogEvent(const std::string& eventName) { LogEventForButton("Title", eventName); }

void ObjectController::OnChapterButtonLogEvent(const std::string& eventName) { LogEventForButton("Chapter", eventName); }

void ObjectController::OnMainButtonLogEvent(const std::string& eventName) {
    LogEventForButton(GameManager::s_isActive ? "Game" : "Level", eventName);
}
