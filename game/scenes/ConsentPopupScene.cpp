// The consent popups as templates.
#include "scenes/ConsentPopupScene.h"

#include <string>

#include "_Orvane/Stipulation/StipulationPopup.h"
#include "_Orvane/Stipulation/StipulationPopupEU.h"
#include "_Orvane/Stipulation/WithdrawConsentPopup.h"
#include "engine/core/Resources.h"
#include "engine/ui/Toggle.h"
#include "scenes/PopupKit.h"

using namespace engine;
using namespace popupkit;

namespace {

// Builds three popup templates and registers each builder under a path chosen by the caller. Every
// builder names the root, adds its popup component, fills a panel with widgets and hands those to
// the component through bindings or fields. The back-key button and the pop animation come last.
// What a press means is decided in the popup classes; here it is only wired to them. The checkbox
// listeners reach their popup through a Ref that is tested on every call.
const Color kRedRim = Color::FromRGB(0x8E1F1F);
const Color kGreyRim = Color::FromRGB(0x555B66);
const Color kBlue = Color::FromRGB(0x2A6FC9);

// A check box: the box, and its tick while on.
Toggle* CheckBox(const std::string& name, Transform* parent, Vec2 at, const std::string& caption) {
    GameObject* row = Node(name, parent, {260, 70}, at);
    // This invisible image covers the whole 260 by 70 row and serves as the touch surface, so a
    // tap on the caption switches the toggle just as one on the box does.
    Image* hit = Img("Hit", row->transform(), "", {260, 70});
    hit->color = Color(1, 1, 1, 0);
    hit->raycastTarget = true;
    // The box spans x -125 to -65 in the row; the caption, 180 wide and centred on 40, starts at
    // -50, which leaves 15 between them.
    Img("Box", row->transform(), "accept_box", {60, 60}, {-95, 0}, Color(0.65f, 0.65f, 0.65f, 1));
    auto* toggle = row->AddComponent<Toggle>();
    toggle->targetGraphic = hit;
    toggle->graphic = Img("Tick", row->transform(), "check", {58, 58}, {-93, 4});
    Label("Caption", row->transform(), caption, {180, 60}, {40, 0}, 30)->alignment = TextAnchor::MiddleLeft;
    return toggle;
}

// One Korean agreement: its terms, a check box and the agreeing button.
struct Agreement {
    // Both pointers are borrowed from objects under the panel and are used only while the template
    // is being wired.
    Button* button;
    Toggle* toggle;
};
// Everything is placed relative to `y`, from the heading's top at y + 175 down to the button's
// bottom at y - 140. The index goes into the object names, so two blocks on one panel stay
// distinct.
Agreement Block(Transform* p, int index, float y, const std::string& heading, const std::string& body) {
    const std::string n = std::to_string(index);
    Label("Heading" + n, p, heading, {540, 50}, {0, y + 150}, 32);
    Image* box = Img("Terms" + n, p, "panel_light", {540, 180}, {0, y + 40});
    Label("Body", box->transform(), body, {500, 160}, {0, 0}, 24, kBrownSoft, false);
    Toggle* toggle = CheckBox("Toggle" + n, p, {-130, y - 95}, "동의");
    Button* button = WideButton("BtnAllow" + n, p, "button_grey", {250, 90}, {140, y - 95}, "동의합니다", kGreyRim);
    // The label is made inside WideButton, so it has to be looked up; this relies on the button
    // having a Text below it.
    button->GetComponentInChildren<Text>(true)->fontSize = 32;
    return {button, toggle};
}

void BuildStipulation(GameObject& root) {
    Root(root, "StipulationPopup");
    auto* popup = root.AddComponent<StipulationPopup>();
    Blocker(root);
    // The panel, the ribbon and the title share this height. With 1000 the panel's top edge is at
    // 500 and the title's centre at 498, so the title straddles the edge.
    const float h = 1000;
    GameObject* panel = Panel(root, {620, h}, {0, 0});
    Transform* p = panel->transform();
    Label("Intro", p, "게임을 시작하려면 아래 약관에 모두 동의해 주세요.", {540, 70}, {0, 400}, 26, kBrownSoft, false);
    // With y = 140 the first block covers 315 down to 0, and with -250 the second covers -75 down
    // to -390, inside the panel's bottom edge at -500.
    Agreement a1 = Block(p, 1, 140, "서비스 이용약관",
                         "게임 진행 기록과 설정은 이 기기에 저장됩니다. 힌트와 보상은 게임 안에서만 쓰입니다.");
    Agreement a2 = Block(p, 2, -250, "개인정보 수집 및 이용",
                         "광고와 분석을 위해 기기 식별자와 게임 이용 기록을 수집하고 이용합니다.");
    Bind(a1.button, popup, &StipulationPopup::OnClickAllow1);
    Bind(a2.button, popup, &StipulationPopup::OnClickAllow2);
    Ref<StipulationPopup> ref(popup);
    // The new state is passed on as it is, so clearing a tick is reported to the popup as well as
    // setting one.
    a1.toggle->onValueChanged.AddPersistentListener([ref](bool on) {
        if (StipulationPopup* s = ref.get()) s->OnToggle1(on);
    });
    a2.toggle->onValueChanged.AddPersistentListener([ref](bool on) {
        if (StipulationPopup* s = ref.get()) s->OnToggle2(on);
    });
    popup->btnAllow1 = a1.button;
    popup->btnAllow2 = a2.button;
    Ribbon(p, h, 500);
    RimmedLabel("Title", p, "약관 동의", {440, 80}, {0, h / 2 - 2}, 44, kRedRim);
    // Nothing to close: the back key does nothing until both are given.
    SetCloseButton(root, nullptr);
    PopAnimator(root, {0, 0});
}

void BuildStipulationEU(GameObject& root) {
    Root(root, "StipulationPopupEU");
    auto* popup = root.AddComponent<StipulationPopupEU>();
    Blocker(root);
    const float h = 860;
    GameObject* panel = Panel(root, {620, h}, {0, 0});
    Transform* p = panel->transform();
    Img("Shield", p, "privacy_shield", {170, 190}, {0, 250});
    Label("Text", p,
          "We and our partners use device identifiers to show ads and to learn how the game is played. You can "
          "withdraw your consent at any time in the settings.",
          {540, 200}, {0, 40}, 28, kBrown, false);
    // Empty art and zero alpha hide the button's own image, so only the blue caption shows and the
    // button looks like a text link.
    Button* link = MakeButton("BtnPrivacy", p, "", {480, 60}, {0, -90});
    link->GetComponent<Image>()->color = Color(1, 1, 1, 0);
    Label("Caption", link->transform(), "Read the Privacy Policy", {480, 60}, {0, 0}, 30, kBlue);
    Bind(link, popup, &StipulationPopupEU::OnOpenUrl);

    // The accept toggle: the indicator and its label.
    GameObject* accept = Node("ToggleAccept", p, {440, 100}, {0, -190});
    Image* hit = Img("Back", accept->transform(), "panel_light", {440, 100});
    hit->raycastTarget = true;
    // The starting colour and text come from the popup class, so the first look uses the same
    // constants as the class itself.
    popup->image = Img("Indicator", accept->transform(), "accept_box", {72, 72}, {-160, 0}, StipulationPopupEU::kNotAcceptedColor);
    popup->text = Label("Text", accept->transform(), StipulationPopupEU::kAcceptText, {300, 70}, {40, 0}, 40);
    auto* toggle = accept->AddComponent<Toggle>();
    toggle->targetGraphic = hit;
    toggle->graphic = Img("Tick", accept->transform(), "check", {64, 64}, {-157, 6});
    Ref<StipulationPopupEU> ref(popup);
    toggle->onValueChanged.AddPersistentListener([ref](bool on) {
        if (StipulationPopupEU* s = ref.get()) s->OnToggle1(on);
    });

    Button* ok = WideButton("BtnOk", p, "button_green", {300, 110}, {0, -320}, "OK", kGreenRim);
    Bind(ok, popup, &StipulationPopupEU::OnOk);
    ok->SetEnabled(false);  // until accepted
    // OK starts disabled and nothing in this builder enables it; the popup receives the button
    // here so that it can be reached from OnToggle1.
    popup->button = ok;
    Ribbon(p, h, 500);
    RimmedLabel("Title", p, "Your Privacy", {440, 80}, {0, h / 2 - 2}, 44, kRedRim);
    // The back key presses OK, which answers only once accepted.
    SetCloseButton(root, ok);
    PopAnimator(root, {0, 0});
}

void BuildWithdrawConsent(GameObject& root) {
    Root(root, "WithdrawConsentPopup");
    auto* popup = root.AddComponent<WithdrawConsentPopup>();
    Blocker(root);
    const float h = 560;
    GameObject* panel = Panel(root, {580, h}, {0, 0});
    Transform* p = panel->transform();
    Img("Shield", p, "privacy_shield", {130, 146}, {0, 120});
    Label("Text", p, "Withdraw your consent? The privacy question will be asked again.", {500, 120}, {0, -40}, 30);
    Button* no = WideButton("BtnNo", p, "button_grey", {220, 100}, {-125, -180}, "NO", kGreyRim);
    Button* yes = WideButton("BtnYes", p, "button_red", {220, 100}, {125, -180}, "YES", kRedRim);
    // Both buttons get the sound, but only NO is bound to an action below; YES is handed over
    // through m_buttonYES.
    for (Button* b : {yes, no}) BindSound(b, popup, "Button");
    // The cast makes the object's type match PopupClose, the class named in the member pointer.
    Bind(no, static_cast<PopupClose*>(popup), &PopupClose::Close);
    popup->m_buttonYES = yes;
    Ribbon(p, h, 480);
    RimmedLabel("Title", p, "Withdraw", {420, 80}, {0, h / 2 - 2}, 44, kRedRim);
    // The back key presses NO, so backing out takes the same path as declining.
    SetCloseButton(root, no);
    PopAnimator(root, {0, 0});
}

}  // namespace

// The three paths have the same type, so swapped arguments would still compile and put the wrong
// popup under a path. No check is made here for an earlier registration.
void ConsentPopupScene::Register(const char* stipulation, const char* stipulationEU, const char* withdrawConsent) {
    Resources::RegisterPrefab(stipulation, BuildStipulation, true);
    Resources::RegisterPrefab(stipulationEU, BuildStipulationEU, true);
    Resources::RegisterPrefab(withdrawConsent, BuildWithdrawConsent, true);
}
