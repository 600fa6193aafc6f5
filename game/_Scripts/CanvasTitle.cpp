// The title screen.
#include "_Scripts/CanvasTitle.h"

#include "_Scripts/Static.h"
#include "_Scripts/_Global/AdsManager.h"
#include "_Scripts/_Global/Define.h"
#include "_Scripts/_Popup/PopupController.h"
#include "engine/core/Application.h"

using namespace engine;

// Shows the title art for the system language, keeps Static::s_isTitle true while the screen is
// enabled, and answers the free-fish and more-games actions. Start only switches one title on and
// hides none, so the title objects must be inactive in the scene or two could show together.
void CanvasTitle::Start() {
    Ref<GameObject> shown;
    switch (Application::systemLanguage()) {
        case SystemLanguage::Korean: shown = m_titleKr; break;
        case SystemLanguage::Japanese: shown = m_titleJp; break;
        case SystemLanguage::ChineseSimplified: shown = m_titleCn1; break;
        case SystemLanguage::ChineseTraditional: shown = m_titleCn2; break;
        default: shown = m_titleEn; break;
    }
    if (GameObject* go = shown.get()) go->SetActive(true);
}

void CanvasTitle::OnEnable() { Static::s_isTitle = true; }
void CanvasTitle::OnDisable() { Static::s_isTitle = false; }

// The callback is passed without an object, so the result does not depend on this screen still
// being there.
void CanvasTitle::GetFreeFish() { AdsManager::Instance()->ShowRewardVideo(&CanvasTitle::OnFreeFishVideo); }

void CanvasTitle::OnFreeFishVideo(bool rewarded) {
    if (!rewarded) return;
    if (PopupController* popups = PopupController::Instance()) popups->ShowBonus(BonusType::FreeFish, 2, nullptr);
}

void CanvasTitle::OnClickMoreGames() { Application::OpenURL(Define::MoreGameUrl()); }
