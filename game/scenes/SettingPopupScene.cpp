// The settings, pause, review, exit and promotion popups as templates, their holders, and the
// title's promotion banner. The consent popups' templates are in ConsentPopupScene.cpp.
#include "scenes/SettingPopupScene.h"

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "Quillvane/QVAutoLoader.h"
#include "_Scripts/BannerLoop.h"
#include "_Scripts/ObjectController.h"
#include "_Scripts/_Popup/PopupController.h"
#include "_Scripts/_Popup/PopupExit.h"
#include "_Scripts/_Popup/PopupOrvane.h"
#include "_Scripts/_Popup/PopupReview.h"
#include "_Scripts/_Popup/PopupSetting.h"
#include "_Scripts/_Utils/BackKeyController.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Toggle.h"
#include "scenes/ConsentPopupScene.h"
#include "scenes/PopupKit.h"
#include "scenes/SceneKit.h"

using namespace engine;
using namespace popupkit;

namespace {

// Popups are built in code: Register ties a path to each Build function, and AddHolders makes the
// holders that load those paths and lists them for the back key. A Build function names the root
// it is given, adds the popup component, then lays a blocker, a panel and buttons bound to that
// component. The two settings variants share one builder, and the review and exit popups share
// YesNo. BuildPromotion fills the hub's picture and link lists; BuildOrvane reads the pictures
// while it builds, so the hub must be filled before that.
const Color kBlueRim = Color::FromRGB(0x1D4F8C);
const Color kOrangeRim = Color::FromRGB(0x9A4B0C);
const Color kRedRim = Color::FromRGB(0x8E1F1F);
const Color kGreyRim = Color::FromRGB(0x555B66);

// A round toggle: the `off` art shows, and the `on` art covers it while the toggle is on.
Toggle* RoundToggle(const std::string& name, Transform* parent, const std::string& off, const std::string& on, Vec2 at,
                    const std::string& caption) {
    Image* back = Img(name, parent, off, {140, 150}, at);
    back->raycastTarget = true;
    auto* toggle = back->gameObject()->AddComponent<Toggle>();
    toggle->transition = Selectable::Transition::Scale;
    toggle->pressedScale = 0.92f;
    toggle->targetGraphic = back;
    // The overlay has the same size as the art under it, so it hides that art fully; the toggle
    // shows or hides only this child.
    toggle->graphic = Img("On", back->transform(), on, {140, 150});
    RimmedLabel("Caption", back->transform(), caption, {220, 44}, {0, -96}, 28);
    return toggle;
}

// A sliding switch with its caption on the left of the row.
Toggle* SwitchRow(const std::string& name, Transform* parent, const std::string& caption, float y) {
    Label(name + "Caption", parent, caption, {300, 60}, {-120, y}, 36)->alignment = TextAnchor::MiddleLeft;
    Image* back = Img(name, parent, "toggle_off", {150, 80}, {170, y});
    back->raycastTarget = true;
    auto* toggle = back->gameObject()->AddComponent<Toggle>();
    toggle->targetGraphic = back;
    toggle->graphic = Img("On", back->transform(), "toggle_on", {150, 80});
    return toggle;
}

// One choice of the trail: its picture on a light tile, ringed with a check while chosen.
Toggle* ChoiceTile(const std::string& name, Transform* parent, const std::string& art, float x, float y,
                   ToggleGroup* group) {
    Image* back = Img(name, parent, "panel_light", {120, 120}, {x, y});
    back->raycastTarget = true;
    Img("Icon", back->transform(), art, {84, 84}, {0, 2});
    auto* toggle = back->gameObject()->AddComponent<Toggle>();
    toggle->transition = Selectable::Transition::Scale;
    toggle->pressedScale = 0.92f;
    toggle->targetGraphic = back;
    toggle->graphic = Img("Check", back->transform(), "check", {54, 54}, {44, 44});
    toggle->SetGroup(group);
    return toggle;
}

// The settings popup; the pause variant carries the replay button in place of the promotion.
void BuildSettingVariant(GameObject& root, bool pause) {
    // Both variants carry the same component, but only the pause one sets m_buttonReplay, so code
    // using that field must allow for the settings popup, where it is never assigned here.
    Root(root, pause ? "PopupPause" : "PopupSetting");
    auto* popup = root.AddComponent<PopupSetting>();
    Blocker(root);
    const Vec2 at{0, -10};
    // The ribbon, title and close button are placed from this height: 1010 puts the title at y 503
    // and the close button at 475.
    const float h = 1010;
    GameObject* panel = Panel(root, {620, h}, at);
    Transform* p = panel->transform();

    // The art goes in crosswise: the "on" picture is the toggle's off look and the reverse, so a
    // toggle that is on shows the sound as off.
    popup->m_toggleSound = RoundToggle("ToggleSound", p, "button_round_sound_on", "button_round_sound_off", {-130, 320}, "MUSIC");
    popup->m_toggleFx = RoundToggle("ToggleFx", p, "button_round_effect_on", "button_round_effect_off", {130, 320}, "EFFECTS");
    popup->m_toggleJoyPad = SwitchRow("ToggleJoyPad", p, "Joypad", 150);
    Label("TrailCaption", p, "Trail", {300, 60}, {-120, 30}, 36)->alignment = TextAnchor::MiddleLeft;
    GameObject* trail = Node("Trail", p, {300, 130}, {140, 30});
    auto* group = trail->AddComponent<ToggleGroup>();
    // One of the two tiles must stay chosen, so a tap on the chosen one cannot leave the trail
    // without a kind.
    group->allowSwitchOff = false;
    popup->m_toggleFootPrint = ChoiceTile("ToggleFootPrint", trail->transform(), "button_round_footprint", -70, 0, group);
    popup->m_toggleLine = ChoiceTile("ToggleLine", trail->transform(), "button_round_line", 70, 0, group);

    // Every switch clicks (heard only while the effects are on).
    Ref<PopupClose> ref(popup);
    for (Toggle* t : {popup->m_toggleSound.get(), popup->m_toggleFx.get(), popup->m_toggleJoyPad.get(),
                      popup->m_toggleFootPrint.get(), popup->m_toggleLine.get()})
        t->onValueChanged.AddPersistentListener([ref](bool) {
            // The listener stays with the toggle after this builder returns, so it holds a Ref and
            // tests it at each change instead of keeping the raw pointer.
            if (PopupClose* p = ref.get()) p->OnPlaySound("Button");
        });

    Button* privacy = WideButton("BtnPrivacy", p, "button_blue", {440, 100}, {0, -110}, "Privacy Policy", kBlueRim);
    Bind(privacy, popup, &PopupSetting::OnOpenUrl);
    Button* withdraw = WideButton("BtnWithdraw", p, "button_orange", {440, 100}, {0, -220}, "Withdraw Consent", kOrangeRim);
    Bind(withdraw, popup, &PopupSetting::OnWithdrawConsent);
    for (Button* b : {privacy, withdraw}) {
        // The result is used untested, which relies on WideButton giving its button a Text child.
        b->GetComponentInChildren<Text>(true)->fontSize = 36;
        BindSound(b, popup, "Button");
    }
    if (pause) {
        // The leading spaces push the word to the right, clear of the icon placed at x -120.
        Button* replay = WideButton("BtnReplay", p, "button_green", {440, 100}, {0, -330}, "     Replay", kGreenRim);
        Img("Icon", replay->transform(), "button_round_replay", {70, 75}, {-120, 6});
        BindSound(replay, popup, "Button");
        popup->m_buttonReplay = replay;
    } else {
        Button* more = WideButton("BtnMoreGames", p, "button_green", {440, 100}, {0, -330}, "More Games", kGreenRim);
        more->GetComponentInChildren<Text>(true)->fontSize = 36;
        BindSound(more, popup, "Button");
        // The controller is looked up at the tap, not during the build, so the template needs no
        // link to the scene; without a controller or promotion holder, nothing opens.
        more->onClick.AddPersistentListener([] {
            if (PopupController* pc = PopupController::Instance())
                if (QVAutoLoader* promo = pc->m_popupOrvane.get()) promo->gameObject()->SetActive(true);
        });
    }
    popup->textAppVersion = Label("TextAppVersion", p, "App Version : 1.0.0", {500, 40}, {0, -432}, 24, kBrownSoft, false);

    Ribbon(p, h, 500);
    RimmedLabel("Title", p, pause ? "Paused" : "Settings", {440, 80}, {0, h / 2 - 2}, 44, kRedRim);
    Button* close = MakeButton("BtnClose", p, "button_round_close", {88, 94}, {276, h / 2 - 30});
    BindSound(close, popup, "Button");
    Bind(close, static_cast<PopupClose*>(popup), &PopupClose::Close);
    SetCloseButton(root, close);
    PopAnimator(root, at);
}

// A registered builder takes the root alone, so these two fix the `pause` argument.
void BuildSetting(GameObject& root) { BuildSettingVariant(root, false); }
void BuildPause(GameObject& root) { BuildSettingVariant(root, true); }

// A yes/no popup: picture, question, the two answers; the back key answers no.
struct Question {
    // Both buttons already have their sound and `no` already closes the popup, so a caller has
    // only `yes` left to bind.
    Button* yes;
    Button* no;
};
// The popup component must be on the root before this call, since both buttons are bound to it
// here.
Question YesNo(GameObject& root, PopupClose* popup, const std::string& title, const std::string& art,
               const std::string& text, const std::string& yes, const std::string& yesArt, Color yesRim,
               const std::string& no) {
    Blocker(root);
    const float h = 600;
    GameObject* panel = Panel(root, {580, h}, {0, 0});
    Transform* p = panel->transform();
    // Later siblings draw over earlier ones, so the glow comes before the picture, and the ribbon
    // before its title.
    Img("Glow", p, "coin_burst", {300, 300}, {0, 110}, Color(1, 0.93f, 0.6f, 0.8f));
    Img("Picture", p, art, {190, 190}, {0, 112});
    Label("Text", p, text, {500, 110}, {0, -50}, 32);
    Button* no_ = WideButton("BtnNo", p, "button_grey", {220, 100}, {-125, -200}, no, kGreyRim);
    Button* yes_ = WideButton("BtnYes", p, yesArt, {220, 100}, {125, -200}, yes, yesRim);
    for (Button* b : {yes_, no_}) BindSound(b, popup, "Button");
    Bind(no_, popup, &PopupClose::Close);
    Ribbon(p, h, 480);
    RimmedLabel("Title", p, title, {420, 80}, {0, h / 2 - 2}, 44, kRedRim);
    SetCloseButton(root, no_);
    PopAnimator(root, {0, 0});
    return {yes_, no_};
}

void BuildReview(GameObject& root) {
    Root(root, "PopupReview");
    auto* popup = root.AddComponent<PopupReview>();
    Question q = YesNo(root, popup, "Rate Pipkin", "cat_face_0", "Enjoying the mazes? A few stars help Pipkin a lot!",
                       "Rate", "button_green", kGreenRim, "Later");
    // Nothing here closes the popup on yes; that is left to OnGoToReview.
    Bind(q.yes, popup, &PopupReview::OnGoToReview);
    // Five stars over the cat.
    Transform* p = root.transform()->Find("Panel");
    // YesNo does not return its panel, so it is found by the name "Panel", which must stay in
    // step. The stars land at x -140, -70, 0, 70 and 140, with y alternating between 28 and 40.
    for (int i = 0; i < 5; ++i) {
        const float x = -140.0f + 70.0f * static_cast<float>(i);
        Img("Star" + std::to_string(i), p, "star", {60, 60}, {x, i % 2 ? 40.0f : 28.0f});
    }
}

void BuildExit(GameObject& root) {
    Root(root, "PopupExit");
    auto* popup = root.AddComponent<PopupExit>();
    Question q = YesNo(root, popup, "Quit?", "cat_face_1", "Leaving already? Pipkin will wait for you.", "Quit",
                       "button_red", kRedRim, "Stay");
    Bind(q.yes, popup, &PopupExit::OnExitYes);
}

// The promotion pictures of the hub, each opening its link.
void BuildOrvane(GameObject& root) {
    Root(root, "PopupOrvane");
    auto* popup = root.AddComponent<PopupOrvane>();
    Blocker(root);
    const float h = 900;
    GameObject* panel = Panel(root, {640, h}, {0, 0});
    Transform* p = panel->transform();
    Label("Text", p, "More games from our studio", {560, 50}, {0, 330}, 30, kBrownSoft);
    ObjectController* hub = ObjectController::Instance();
    // No hub gives no rows, and five pictures still give three: a fourth row would be centred at y
    // -390, and half its 172 height would pass the panel's foot at -450.
    const size_t count = hub ? std::min<size_t>(hub->m_banners.size(), 3) : 0;
    for (size_t i = 0; i < count; ++i) {
        // Rows sit at y 180, -10 and -200; the step of 190 leaves 18 between pictures 172 high.
        const float y = 180.0f - 190.0f * static_cast<float>(i);
        Image* picture = Img("Promo" + std::to_string(i), p, "", {540, 172}, {0, y});
        picture->SetSprite(hub->m_banners[i]);
        picture->raycastTarget = true;
        picture->gameObject()->AddComponent<Shadow>()->effectColor = Color(0, 0, 0, 0.2f);
        auto* button = picture->gameObject()->AddComponent<Button>();
        button->transition = Selectable::Transition::Scale;
        button->pressedScale = 0.96f;
        button->targetGraphic = picture;
        BindSound(button, popup, "Button");
        Ref<PopupOrvane> ref(popup);
        Ref<Image> image(picture);
        // The tapped image itself is passed on instead of its index, so finding the link that
        // belongs to it is OpenUrl's work.
        button->onClick.AddPersistentListener([ref, image] {
            if (PopupOrvane* o = ref.get()) o->OpenUrl(image.get());
        });
    }
    Ribbon(p, h, 500);
    RimmedLabel("Title", p, "More Games", {440, 80}, {0, h / 2 - 2}, 44, kRedRim);
    Button* close = MakeButton("BtnClose", p, "button_round_close", {88, 94}, {286, h / 2 - 30});
    BindSound(close, popup, "Button");
    Bind(close, popup, &PopupOrvane::OnClose);
    SetCloseButton(root, close);
    PopAnimator(root, {0, 0});
}

}  // namespace

void SettingPopupPrefabs::Register() {
    // The settings path stands for the whole set, so a new template belongs below this check with
    // the others.
    if (Resources::Load<Prefab>(kSetting)) return;
    Resources::RegisterPrefab(kSetting, BuildSetting, true);
    Resources::RegisterPrefab(kPause, BuildPause, true);
    Resources::RegisterPrefab(kReview, BuildReview, true);
    Resources::RegisterPrefab(kExit, BuildExit, true);
    Resources::RegisterPrefab(kOrvane, BuildOrvane, true);
    ConsentPopupScene::Register(kStipulation, kStipulationEU, kWithdrawConsent);
}

// Only the templates are guarded against repeats: each call makes new holders and, with a back
// key, inserts seven more entries.
void SettingPopupPrefabs::AddHolders(PopupController& popups, Transform* at, QVAutoLoader* exit, BackKeyController* back) {
    // Must come first, as the exit holder's template is fetched by its path further down.
    Register();
    // Holders made later lie over earlier ones, which puts the consent popups above settings and
    // pause.
    popups.m_popupReview = Holder("PopupReview", at, kReview);
    popups.m_popupSetting = Holder("PopupSetting", at, kSetting);
    popups.m_popupPause = Holder("PopupPause", at, kPause);
    popups.m_popupOrvane = Holder("PopupOrvane", at, kOrvane);
    popups.m_popupWithdrawConsent = Holder("PopupWithdrawConsent", at, kWithdrawConsent);
    popups.m_popupStipulation = Holder("PopupStipulation", at, kStipulation);
    popups.m_popupStipulationEU = Holder("PopupStipulationEU", at, kStipulationEU);
    if (exit) {
        exit->templateForLoad = Resources::Load<Prefab>(kExit);
        // Each move goes to the last place, so their order matters: the exit holder rises over the
        // popups, then the busy panel rises over it.
        exit->transform()->SetAsLastSibling();
    }
    // The busy panel stays over everything.
    if (QVAutoLoader* busy = popups.m_popupIndicator.get()) busy->transform()->SetAsLastSibling();
    if (!back) return;
    // After the busy panel, the ones that open over others first.
    std::vector<BackKeyPop> entries;
    // This runs from the top of the stack down, except that the review holder, made first, is
    // listed before pause and settings.
    for (QVAutoLoader* h : {popups.m_popupStipulationEU.get(), popups.m_popupStipulation.get(),
                            popups.m_popupWithdrawConsent.get(), popups.m_popupOrvane.get(), popups.m_popupReview.get(),
                            popups.m_popupPause.get(), popups.m_popupSetting.get()})
        entries.push_back({h->gameObject(), false, false, false});
    auto& list = back->m_objects;
    // The empty test guards list[0]. With the busy panel in front, [busy, A] becomes [busy, the
    // seven, A]; with any other first entry, or none, the seven go to the very front.
    const size_t after = !list.empty() && popups.m_popupIndicator && list[0].m_object == popups.m_popupIndicator->gameObject() ? 1 : 0;
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(after), entries.begin(), entries.end());
}

// Appends to the hub's lists without clearing them, so a second call on the same hub would double
// its pictures.
void SettingPopupPrefabs::BuildPromotion(ObjectController& hub, Transform* title) {
    std::ifstream in(std::string(Application::dataPath()) + "/settings/Promo.json");
    // With exceptions turned off, a missing file or broken text gives a discarded value, which
    // fails is_object() and ends in the log line below.
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_object() && doc.contains("banners") && doc["banners"].is_array()) {
        for (const auto& entry : doc["banners"]) {
            if (!entry.is_object()) continue;
            // Both lists grow in the same pass, so index i is one promotion in each; an entry
            // lacking a key still adds to both and keeps them level.
            hub.m_banners.push_back(scenekit::Art(entry.value("art", std::string())));
            hub.m_bannerUrlsAos.push_back(entry.value("url", std::string()));
        }
    } else {
        Log::Error("Promo.json is missing or unreadable: no promotion pictures");
    }
    // Without a title the hub still has its pictures and links; only the banner is left out.
    if (!title || hub.m_banners.empty()) return;
    // The banner at the foot of the title, beside the cat.
    GameObject* go = GameObject::CreateUI("BannerLoop", title);
    // Anchored to the bottom right corner: the banner spans 30 to 470 in from the right edge and
    // 37 to 187 up from the foot.
    scenekit::Place(go, {1, 0}, {-250, 112}, {440, 150});
    auto* image = go->AddComponent<Image>();
    image->SetSprite(hub.m_banners[0]);
    go->AddComponent<Shadow>()->effectColor = Color(0, 0, 0, 0.25f);
    auto* button = go->AddComponent<Button>();
    button->transition = Selectable::Transition::Scale;
    button->pressedScale = 0.96f;
    button->targetGraphic = image;
    // The banner is the title's last child so far, above "Intro". Taking Intro's index pushes
    // Intro up one: [A, Intro, Banner] becomes [A, Banner, Intro]. Without an Intro it stays last.
    go->AddComponent<BannerLoop>();
    // Under the curtain that lifts off the title at the start.
    if (Transform* intro = title->Find("Intro")) go->transform()->SetSiblingIndex(intro->GetSiblingIndex());
}
