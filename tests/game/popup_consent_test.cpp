// The consent popups over the real game scene: the Korean terms and the EU consent at the scene's
// start, played by taps and the back key, and the withdrawal from the settings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Quillvane/QVAutoLoader.h"
#include "_Orvane/Stipulation/StipulationPopup.h"
#include "_Orvane/Stipulation/StipulationPopupEU.h"
#include "_Orvane/Stipulation/WithdrawConsentPopup.h"
#include "_Scripts/_Global/AdsManager.h"
#include "_Scripts/_Global/ConfigManager.h"
#include "_Scripts/_Popup/PopupController.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Toggle.h"
#include "popup_menu_fixture.h"

namespace {

using menu_test::MenuWorld;
using menu_test::Named;

// The two getters read the stored preference itself, not GameData's view of it. A missing key
// reads as 0, the same as not agreed.
class Consent : public MenuWorld {
protected:
    static int KoreanStored() { return engine::PlayerPrefs::GetInt(GameData::PrefKey::StipulationAllowed, 0); }
    static int EUStored() { return engine::PlayerPrefs::GetInt(GameData::PrefKey::StipulationAllowedEU, 0); }
    // Language and country are set before the load because the scene's start decides from them
    // which consent popup to open. The half second lets that popup appear before any tap.
    void StartIn(engine::SystemLanguage language, const std::string& country) {
        engine::Application::SetSystemLanguage(language);
        engine::Application::SetLocaleCountry(country);
        LoadGame();
        world->Seconds(0.5);
    }
};

// The two agreements in either order and by either control; the popup goes at the event that
// gives the second one.
TEST_F(Consent, TheKoreanTermsNeedBothAgreementsInAnyOrder) {
    struct Case {
        const char* what;
        std::vector<std::string> taps;
        size_t closesAfter;  // 0: stays open
    };
    // A toggle flips its agreement while a button only gives it. So Toggle1 twice ends with
    // nothing given and BtnAllow2 then supplies one of two, and BtnAllow1 twice still leaves the
    // second missing.
    const Case cases[] = {
        {"button, then toggle", {"BtnAllow1", "Toggle2"}, 2},
        {"toggle, then button", {"Toggle2", "BtnAllow1"}, 2},
        {"both toggles", {"Toggle1", "Toggle2"}, 2},
        {"both buttons", {"BtnAllow2", "BtnAllow1"}, 2},
        {"a toggle taken back", {"Toggle1", "Toggle1", "BtnAllow2"}, 0},
        {"one button twice", {"BtnAllow1", "BtnAllow1"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cases that close the popup store the agreement, and with it stored the next load would
        // not show the terms at all.
        engine::PlayerPrefs::DeleteKey(GameData::PrefKey::StipulationAllowed);
        StartIn(engine::SystemLanguage::Korean, "KR");
        ASSERT_TRUE(Open(popups()->m_popupStipulation));
        for (size_t i = 0; i < c.taps.size(); ++i) {
            TapIn(popups()->m_popupStipulation, c.taps[i]);
            // i counts from 0, so with closesAfter 2 the popup is expected open and unstored after
            // the first tap, closed and stored after the second. With 0 this is never true.
            const bool gone = c.closesAfter != 0 && i + 1 >= c.closesAfter;
            EXPECT_EQ(Open(popups()->m_popupStipulation), !gone) << "after " << c.taps[i];
            EXPECT_EQ(KoreanStored(), gone ? 1 : 0) << "after " << c.taps[i];
        }
    }
    // A button gives its agreement for good, and shows it.
    StipulationPopup* open = PopupOf<StipulationPopup>(popups()->m_popupStipulation);
    // This is the popup left open by the last case, one button tapped twice. The checks below
    // depend on that case staying last in the table.
    ASSERT_NE(open, nullptr);
    EXPECT_TRUE(open->isAllow1);
    EXPECT_FALSE(open->isAllow2);
    const engine::Color given = open->btnAllow1->GetComponent<engine::Image>()->color;
    EXPECT_EQ(given, StipulationPopup::kGivenColor);
}

TEST_F(Consent, TheKoreanTermsHideTheBannerAndComeBeforeTheEUQuestionAndWithTheDailyBonus) {
    // Switched on beforehand, so finding it off below shows that the terms hid it.
    AdsManager::Instance()->isBannerShow = true;
    Static::s_dailyBonusTime = "0";
    // Saved as well as set, so the bonus is still due if the load reads the record back.
    Static::SaveUserData();
    // Korean with an EU country meets the conditions of both popups, which makes the order
    // visible: only the terms open.
    StartIn(engine::SystemLanguage::Korean, "DE");
    EXPECT_TRUE(Open(popups()->m_popupStipulation));
    EXPECT_FALSE(Open(popups()->m_popupStipulationEU));
    EXPECT_TRUE(Open(popups()->m_popupBonus));
    EXPECT_FALSE(AdsManager::Instance()->isBannerShow);
    // The back key has nothing to press in the terms, and nothing under them answers it.
    Key(engine::KeyCode::Escape);
    EXPECT_TRUE(Open(popups()->m_popupStipulation));
    EXPECT_FALSE(Open(popups()->m_popupExit));
}

TEST_F(Consent, AKoreanDeviceThatAgreedIsAskedTheEUQuestionInTheEU) {
    // With the terms already agreed, only the country is left to decide, and the EU question is no
    // longer held back.
    engine::PlayerPrefs::SetInt(GameData::PrefKey::StipulationAllowed, 1);
    StartIn(engine::SystemLanguage::Korean, "FR");
    EXPECT_FALSE(Open(popups()->m_popupStipulation));
    EXPECT_TRUE(Open(popups()->m_popupStipulationEU));
}

TEST_F(Consent, TheEUQuestionAnswersOnlyOnceAccepted) {
    StartIn(engine::SystemLanguage::German, "DE");
    ASSERT_TRUE(Open(popups()->m_popupStipulationEU));
    StipulationPopupEU* eu = PopupOf<StipulationPopupEU>(popups()->m_popupStipulationEU);
    ASSERT_NE(eu, nullptr);
    // The label, its colour and the button's enabled state have to change together, so each step
    // checks all three.
    auto expectState = [&](bool accepted) {
        EXPECT_EQ(eu->text->text, accepted ? "ACCEPTED" : "I ACCEPT");
        EXPECT_EQ(eu->image->color, accepted ? StipulationPopupEU::kAcceptedColor : StipulationPopupEU::kNotAcceptedColor);
        EXPECT_EQ(eu->button->enabled(), accepted);
    };
    expectState(false);
    // Neither OK nor the back key (which presses OK) answers while not accepted.
    TapIn(popups()->m_popupStipulationEU, "BtnOk");
    Key(engine::KeyCode::Escape);
    EXPECT_TRUE(Open(popups()->m_popupStipulationEU));
    EXPECT_EQ(EUStored(), 0);
    TapIn(popups()->m_popupStipulationEU, "ToggleAccept");
    expectState(true);
    // Taking the acceptance back must restore the starting state completely, including the back
    // key having no effect, which the press below checks.
    TapIn(popups()->m_popupStipulationEU, "ToggleAccept");
    expectState(false);
    Key(engine::KeyCode::Escape);
    EXPECT_TRUE(Open(popups()->m_popupStipulationEU));
    EXPECT_EQ(EUStored(), 0);

    // The policy link, then acceptance and OK.
    TapIn(popups()->m_popupStipulationEU, "BtnPrivacy");
    // Exactly one address, so none of the earlier taps and presses opened a link.
    EXPECT_EQ(world->openedUrls(), std::vector<std::string>{ConfigManager::Instance()->PRIVACY_POLICY_URL});
    TapIn(popups()->m_popupStipulationEU, "ToggleAccept");
    TapIn(popups()->m_popupStipulationEU, "BtnOk");
    EXPECT_FALSE(Open(popups()->m_popupStipulationEU));
    // Acceptance is stored once OK has closed the popup, and GameData must agree with the stored
    // value.
    EXPECT_EQ(EUStored(), 1);
    EXPECT_TRUE(GameData::Instance()->IsAcceptedStipulationEU());
}

class Withdraw : public Consent {
protected:
    // An EU player who accepted, in the settings with the withdrawal's question open.
    void OpenQuestion() {
        // Stored before the load, otherwise the scene would start with the EU question open over
        // the title and its settings button.
        GameData::Instance()->SetIsAcceptedStipulationEU(true);
        StartIn(engine::SystemLanguage::German, "DE");
        ASSERT_FALSE(Open(popups()->m_popupStipulationEU));
        TapObject(Named(scene.screens[0].get(), "BtnSetting"));
        // The withdrawal button lies inside the settings popup, so that popup has to be loaded and
        // open before the next tap.
        world->Seconds(0.5);
        TapIn(popups()->m_popupSetting, "BtnWithdraw");
        world->Seconds(0.5);
        ASSERT_TRUE(Open(popups()->m_popupWithdrawConsent));
    }
};

TEST_F(Withdraw, YesClosesTheQuestionAndTheSettingsAndAsksAgainWithTheConsentKept) {
    OpenQuestion();
    TapIn(popups()->m_popupWithdrawConsent, "BtnYes");
    EXPECT_FALSE(Open(popups()->m_popupWithdrawConsent));
    EXPECT_TRUE(Open(popups()->m_popupStipulationEU));
    // The question closes and the EU popup opens within the tap, but the settings need time to
    // close, so they are checked only after this wait.
    world->Seconds(0.5);
    EXPECT_FALSE(Open(popups()->m_popupSetting));
    // Answering yes does not clear the stored consent. It stays 1 while the EU question is open
    // again.
    EXPECT_EQ(EUStored(), 1);
}

TEST_F(Withdraw, NoClosesOnlyTheQuestion) {
    OpenQuestion();
    Key(engine::KeyCode::Escape);  // the back key answers no
    world->Seconds(0.5);
    // The no closes a single level: the settings underneath stay open and the EU question is not
    // asked.
    EXPECT_FALSE(Open(popups()->m_popupWithdrawConsent));
    EXPECT_TRUE(Open(popups()->m_popupSetting));
    EXPECT_FALSE(Open(popups()->m_popupStipulationEU));
}

TEST_F(Withdraw, YesAfterTheSettingsWentStillAsksAgain) {
    OpenQuestion();
    // The settings popup is gone before the answer.
    popups()->m_popupSetting->gameObject()->SetActive(false);
    // The action was set up from the settings popup, so it must still work with that popup's
    // holder switched off, and must not bring the settings back.
    TapIn(popups()->m_popupWithdrawConsent, "BtnYes");
    EXPECT_FALSE(Open(popups()->m_popupWithdrawConsent));
    EXPECT_TRUE(Open(popups()->m_popupStipulationEU));
    EXPECT_FALSE(Open(popups()->m_popupSetting));
}

TEST_F(Withdraw, YesRunsTheLatestActionOncePerTap) {
    OpenQuestion();
    WithdrawConsentPopup* question = PopupOf<WithdrawConsentPopup>(popups()->m_popupWithdrawConsent);
    ASSERT_NE(question, nullptr);
    int first = 0, second = 0;
    // SetButtons replaces the action, including the one the settings gave it. If actions piled up
    // instead, first would reach 2 along with second.
    question->SetButtons([&] { ++first; });
    question->SetButtons([&] { ++second; });
    TapIn(popups()->m_popupWithdrawConsent, "BtnYes");
    // The replaced action no longer closes the question, so the second tap still finds the button
    // there and runs the action again.
    TapIn(popups()->m_popupWithdrawConsent, "BtnYes");
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 2);
}

}  // namespace
