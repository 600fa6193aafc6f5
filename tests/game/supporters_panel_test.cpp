// The supporters panel: its cards' texts by system language, flags and sex, its titles, the fade of
// its relayout, and the panel in the game scene's popup layer with the back key.
#include <gtest/gtest.h>

#include "Quillvane/QVAutoLoader.h"
#include "Quillvane/QVPopup.h"
#include "_Orvane/Supporters/Scripts/Supporter.h"
#include "_Orvane/Supporters/Scripts/SupporterPanel.h"
#include "_Scripts/CloseButton.h"
#include "engine/core/Application.h"
#include "engine/core/Resources.h"
#include "engine/loop/Time.h"
#include "engine/ui/LayoutGroup.h"
#include "scenes/SupporterPanelTemplate.h"
#include "screens_fixture.h"
#include "support/HeadlessWorld.h"

using engine::Application;
using engine::SystemLanguage;
using Orvane::Supporter;
using Orvane::SupporterPanel;

namespace {

// Builds supporter cards and the whole panel under a chosen system language and compares the texts
// they show, then follows the panel's fade and its life as a popup. Cards are put together by
// hand, while panels are instantiated from the registered template. The language has to be set
// before either is created, because the texts are written at creation. A second fixture loads the
// game scene to check opening, closing and who receives the back key.
class Supporters : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine::DestroyImmediate(engine::GameObject::Create("First"));
    }
    // Language and time scale are global; a test that stopped half-way with time paused would
    // otherwise slow or stall the ones after it.
    void TearDown() override {
        Application::ResetLocale();
        engine::Time::SetTimeScale(1);
        WorldTest::TearDown();
    }

    // A card as the template holds it, made on a device in `language`.
    static Supporter* MakeCard(SystemLanguage language, const std::string& name, const std::vector<int>& codes,
                               bool female) {
        Application::SetSystemLanguage(language);
        engine::GameObject* go = engine::GameObject::CreateUI("Card");
        // The object is inactive while it is put together, so adding the component does not yet
        // run its creation step, which needs the labels, name and flags assigned below.
        go->SetActive(false);
        auto* card = go->AddComponent<Supporter>();
        auto text = [&](const char* n) {
            return engine::GameObject::CreateUI(n, go->transform())->AddComponent<engine::Text>();
        };
        card->txtName = text("Name");
        card->txtName->text = name;
        card->txtFrom = text("From");
        card->txtLanguage = text("Language");
        card->strFrom = "Lyon";
        card->isFemale = female;
        // The position in this array is the language code: 0 is English, 8 is German. It has to
        // keep the order that GetLanguageName uses.
        bool* flags[9] = {&card->english, &card->filipino, &card->spanish, &card->chinese, &card->malay,
                          &card->thai,    &card->french,   &card->japanese, &card->german};
        for (int c : codes) *flags[c] = true;
        go->SetActive(true);  // its creation step runs now
        return card;
    }

    // The template must be registered before it can be loaded by its path. A failed load gives
    // null instead of a crash, and callers assert on it.
    SupporterPanel* MakePanel(SystemLanguage language) {
        Application::SetSystemLanguage(language);
        SupporterPanelTemplate::Register();
        auto* prefab = engine::Resources::Load<engine::Prefab>(SupporterPanelTemplate::kPanel);
        engine::GameObject* go = prefab ? engine::Instantiate(*prefab) : nullptr;
        return go ? go->GetComponent<SupporterPanel>() : nullptr;
    }
};

TEST_F(Supporters, ACardWritesItsLinesInTheSystemLanguage) {
    struct Case {
        SystemLanguage language;
        std::vector<int> codes;
        bool female;
        const char* from;
        const char* support;
    };
    // The codes become names in ascending order, whatever order the flags were set in: {8, 0} and
    // {0, 8} both give anglais,allemand. The sex chooses the pronoun where the language has one,
    // which is why several rows differ in that word.
    const Case cases[] = {
        {SystemLanguage::English, {0, 8}, true, "From : Lyon", "She supports us \n<color='ORANGE'>English,German</color>"},
        {SystemLanguage::French, {0, 8}, false, "De : Lyon", "Il nous soutient \n<color='ORANGE'>anglais,allemand</color>"},
        {SystemLanguage::French, {8, 0}, true, "De : Lyon", "Elle nous soutient \n<color='ORANGE'>anglais,allemand</color>"},
        // Korean: the name in the line, whatever the sex.
        {SystemLanguage::Korean, {7}, true, "출신 : Lyon", "Mina는\n<color='ORANGE'>일어</color>를 지원합니다."},
        {SystemLanguage::Korean, {7}, false, "출신 : Lyon", "Mina는\n<color='ORANGE'>일어</color>를 지원합니다."},
        // Nothing set: nothing between the tags.
        {SystemLanguage::German, {}, false, "Von : Lyon", "Er unterstützt uns \n<color='ORANGE'></color>"},
        {SystemLanguage::Indonesian, {5, 4}, true, "Dari : Lyon", "Ia mendukung kami \n<color='ORANGE'>Malaysia,Thailand</color>"},
        {SystemLanguage::Thai, {1}, false, "จาก : Lyon", "เขาสนับสนุนเรา \n<color='ORANGE'>ฟิลิปปินส์</color>"},
        {SystemLanguage::Spanish, {2, 6}, false, "De : Lyon", "Él nos apoya \n<color='ORANGE'>Español,Francés</color>"},
        {SystemLanguage::Japanese, {3}, true, "送信者 : Lyon", "彼女は私たちをサポートしています \n<color='ORANGE'>中国語</color>"},
        {SystemLanguage::ChineseSimplified, {3}, false, "来自 : Lyon", "他支持我们 \n<color='ORANGE'>中文</color>"},
        {SystemLanguage::ChineseTraditional, {3, 4}, true, "從 : Lyon", "她支持我們 \n<color='ORANGE'>中文,馬來西亞文</color>"},
        // A language of no table reads English.
        {SystemLanguage::Portuguese, {1, 2}, false, "From : Lyon", "He supports us \n<color='ORANGE'>Filipino,Spanish</color>"},
        {SystemLanguage::Unknown, {6}, true, "From : Lyon", "She supports us \n<color='ORANGE'>French</color>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.support);
        // The name stays Mina throughout; of the lines expected here, the Korean ones contain it.
        Supporter* card = MakeCard(c.language, "Mina", c.codes, c.female);
        EXPECT_EQ(card->txtFrom->text, c.from);
        EXPECT_EQ(card->txtLanguage->text, c.support);
    }
}

TEST_F(Supporters, LanguageNamesOutsideTheirCodesAreEmpty) {
    Supporter* card = MakeCard(SystemLanguage::German, "Ann", {}, false);
    EXPECT_EQ(card->GetLanguageName(0), "Englisch");
    EXPECT_EQ(card->GetLanguageName(8), "Deutsch");
    // Valid codes run from 0 to 8, so -1 and 9 are the nearest ones outside at either end.
    for (int code : {-1, 9, 1000}) EXPECT_EQ(card->GetLanguageName(code), "") << code;
}

TEST_F(Supporters, ThePanelTitlesFollowTheSystemLanguage) {
    struct Case {
        SystemLanguage language;
        const char* titles[4];
    };
    // Russian has no titles of its own and falls back to the English ones.
    const Case cases[] = {
        {SystemLanguage::English,
         {"ORVANE PEOPLE", "ORVANE <color=RED>\xe2\x99\xa5</color> our supporters", "THANK YOU",
          "Introduce ORVANE\xe2\x80\x99s people."}},
        {SystemLanguage::Korean,
         {"도움주신 분들", "ORVANE <color=RED>\xe2\x99\xa5</color>", "감사합니다.", "오르베인의 친구들을 소개합니다."}},
        {SystemLanguage::Russian,
         {"ORVANE PEOPLE", "ORVANE <color=RED>\xe2\x99\xa5</color> our supporters", "THANK YOU",
          "Introduce ORVANE\xe2\x80\x99s people."}},
    };
    for (const Case& c : cases) {
        SupporterPanel* panel = MakePanel(c.language);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->txtTitle1->text, c.titles[0]);
        EXPECT_EQ(panel->txtTitle2->text, c.titles[1]);
        EXPECT_EQ(panel->txtTitle3->text, c.titles[2]);
        EXPECT_EQ(panel->txtTitle4->text, c.titles[3]);
        // The heart is drawn red, the rest in the text's own colour.
        const auto runs = engine::Text::ParseRichText(panel->txtTitle2->text, panel->txtTitle2->color, 30);
        // The first run is the text before the heart and the second the heart itself; the
        // assertion guards the index 1 below.
        ASSERT_GE(runs.size(), 2u);
        EXPECT_EQ(runs[1].text, "\xe2\x99\xa5");
        EXPECT_EQ(runs[1].color, engine::Color::FromRGB(0xff0000));
        engine::DestroyImmediate(panel->gameObject());
    }
}

TEST_F(Supporters, TheRelayoutFadeEndsAtExactlyOneEvenWithTimePaused) {
    // At scale 0 the game's scaled time stands still, so the fade can finish only if it advances
    // by unscaled time or by frames.
    for (float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE(scale);
        SupporterPanel* panel = MakePanel(SystemLanguage::English);
        ASSERT_NE(panel, nullptr);
        // Lets the new panel settle at normal speed first, so that the fade observed is the one
        // started below.
        world->Frames(2);
        engine::Time::SetTimeScale(scale);
        // The wait below spans many frames; the reference tests false if the panel is destroyed
        // meanwhile, so the condition does not read a dead object.
        engine::Ref<SupporterPanel> ref(panel);
        panel->OnOrientationChanged();
        // The panel is hidden within the call itself, before a frame could show the old layout.
        EXPECT_EQ(panel->canvasGroup->alpha, 0.0f);
        world->Frames(3);
        EXPECT_GT(panel->canvasGroup->alpha, 0.0f) << "fading in";
        EXPECT_LT(panel->canvasGroup->alpha, 1.0f);
        // The comparison is exact on purpose: a fade that stops at 0.999 or steps over 1 never
        // satisfies it and runs into the limit of 20.
        ASSERT_TRUE(world->RunUntil([&] { return ref && ref->canvasGroup->alpha == 1.0f; }, 20));
        // Further frames show that the fade has stopped: alpha neither overshoots nor starts
        // again.
        world->Frames(5);
        EXPECT_EQ(panel->canvasGroup->alpha, 1.0f);
        // Both layout components must be on once the fade is over, or the cards would not be
        // arranged to the new size.
        EXPECT_TRUE(panel->contents->GetComponent<engine::VerticalLayoutGroup>()->enabled());
        EXPECT_TRUE(panel->contents->GetComponent<engine::ContentSizeFitter>()->enabled());
        // Four cards at 170 each make 680; a collapsed layout stays below that.
        EXPECT_GT(panel->contents->rectTransform()->rect().height, 4 * 170.0f) << "the cards are laid out";
        // Restored inside the loop, so the next panel is created with time running.
        engine::Time::SetTimeScale(1);
        engine::DestroyImmediate(panel->gameObject());
    }
}

class SupportersInTheGame : public screens_test::GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        Returning();
        LoadGame();
    }
    void TearDown() override {
        Application::ResetLocale();
        GameWorld::TearDown();
    }
    // Gives the panel when its holder is active and has loaded its child, and null otherwise, so
    // the tests can read null as closed. It looks the panel up again on each call and keeps no
    // pointer to one that has been closed.
    SupporterPanel* Open() {
        QVAutoLoader* holder = SupporterPanelTemplate::Holder();
        if (!holder || !holder->gameObject()->activeSelf() || !holder->child) return nullptr;
        return holder->child->GetComponent<SupporterPanel>();
    }
};

TEST_F(SupportersInTheGame, ThePanelOpensOverTheTitleAndClosesByItsButtonOrTheBackKey) {
    EXPECT_EQ(Open(), nullptr) << "nothing opens it by itself";
    // The second pass opens the panel again after the first has closed it, so reopening is covered
    // as well as both ways of closing.
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey);
        ASSERT_TRUE(SupporterPanelTemplate::Open());
        // The panel is looked up a frame after the request, and likewise a frame after closing.
        world->Frames(1);
        SupporterPanel* panel = Open();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(QVPopup::GetPopupCount(), 1);
        // The panel comes with four cards, found among the children of its contents.
        EXPECT_EQ(panel->contents->GetComponentsInChildren<Supporter>().size(), 4u);
        if (byKey) Key(engine::KeyCode::Escape);
        else TapObject(panel->GetComponent<CloseButton>()->m_closeBtn->gameObject());
        world->Frames(1);
        EXPECT_EQ(Open(), nullptr);
        EXPECT_EQ(QVPopup::GetPopupCount(), 0);
        // One press of the key must not act twice: it closes the panel without also reaching the
        // title behind it and raising the exit popup.
        EXPECT_FALSE(PopupController::Instance()->m_popupExit->gameObject()->activeSelf());
    }
    // Closed, it no longer holds the back key: the title's back opens the exit popup.
    Key(engine::KeyCode::Escape);
    EXPECT_TRUE(PopupController::Instance()->m_popupExit->gameObject()->activeSelf());
}

}  // namespace
