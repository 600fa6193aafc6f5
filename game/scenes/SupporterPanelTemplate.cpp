// The supporters panel as the scene data would hold it: the frame, its four titles, the cards of
// our supporters with their pictures, and the holder that builds it in the popup layer.
#include "scenes/SupporterPanelTemplate.h"

#include <string>

#include "Quillvane/QVAutoLoader.h"
#include "_Orvane/Supporters/Scripts/Supporter.h"
#include "_Orvane/Supporters/Scripts/SupporterPanel.h"
#include "_Scripts/CloseButton.h"
#include "_Scripts/_Utils/BackKeyController.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "scenes/SceneKit.h"

using namespace engine;
using scenekit::Art;
using scenekit::Place;
using scenekit::Stretch;

namespace {

// Builds the supporters panel from a fixed table and manages the holder that loads it. AddHolder
// registers the template, makes a sleeping holder and remembers it in LastHolder; Open wakes that
// holder, and the panel's close button puts it back to sleep. BuildPanel lays out the frame and
// fills the fields of SupporterPanel, calling BuildCard for each row of kCards. AddHolder must run
// before Open can succeed.
const Color kBrown = Color::FromRGB(0x5B3A29);
const Color kBrownSoft = Color::FromRGB(0x8A6A55);
const Color kOrange = Color::FromRGB(0xE8731A);

// Holds one holder at a time: a second AddHolder replaces the first, and Open then acts on the
// newer one.
Ref<QVAutoLoader>& LastHolder() {
    static Ref<QVAutoLoader> holder;
    return holder;
}

Image* Picture(const std::string& name, Transform* parent, const std::string& art, Vec2 anchor, Vec2 pos, Vec2 size,
               bool sliced = false) {
    GameObject* go = GameObject::CreateUI(name, parent);
    Place(go, anchor, pos, size);
    auto* img = go->AddComponent<Image>();
    img->SetSprite(Art(art));
    // Slicing keeps the corners of the art undistorted when it is drawn at another size.
    if (sliced) img->type = Image::Type::Sliced;
    img->raycastTarget = false;
    return img;
}

Text* Words(const std::string& name, Transform* parent, int size, Color color, Vec2 anchor, Vec2 pos, Vec2 rect,
            TextAnchor align, bool bold, const std::string& value = "") {
    GameObject* go = GameObject::CreateUI(name, parent);
    Place(go, anchor, pos, rect);
    auto* t = go->AddComponent<Text>();
    t->text = value;
    t->fontSize = size;
    t->fontStyle = bold ? FontStyle::Bold : FontStyle::Normal;
    t->color = color;
    t->alignment = align;
    t->horizontalOverflow = HorizontalWrapMode::Overflow;
    t->verticalOverflow = VerticalWrapMode::Overflow;
    t->raycastTarget = false;
    return t;
}

// The languages go by position alone: BuildCard copies slot i to the i-th flag of its own list, so
// both orders must change together.
struct Card {
    const char* picture;
    const char* name;
    const char* from;
    bool female;
    // english, filipino, spanish, chinese, malay, thai, french, japanese, german
    bool languages[9];
};

const Card kCards[] = {
    {"supporter_1", "Mina Park", "Seoul, Korea", true, {true, false, false, false, false, false, false, true, false}},
    {"supporter_2", "Lucas Moreau", "Lyon, France", false, {true, false, false, false, false, false, true, false, true}},
    {"supporter_3", "Aiko Tanaka", "Osaka, Japan", true, {false, false, false, true, false, false, false, true, false}},
    {"supporter_4", "Rafael Cruz", "Manila, Philippines", false,
     {true, true, true, false, false, false, false, false, false}},
};

void BuildCard(Transform* parent, const Card& c) {
    // The position is a stand-by value, since the parent's layout group places the cards; the
    // height of 176 is kept.
    Image* bg = Picture("Supporter", parent, "panel_light", {0.5f, 1}, {0, 0}, {620, 176}, true);
    auto* shadow = bg->gameObject()->AddComponent<Shadow>();
    shadow->effectColor = Color(0.24f, 0.14f, 0.09f, 0.25f);
    shadow->effectDistance = {0, -4};
    Transform* t = bg->transform();
    auto* s = bg->gameObject()->AddComponent<Orvane::Supporter>();
    s->imgPicture = Picture("Picture", t, c.picture, {0, 0.5f}, {84, 0}, {128, 128});
    // The text spans x 160 to 600 of the 620 wide card, clear of the picture, which ends at 148.
    s->txtName = Words("Name", t, 32, kBrown, {0, 1}, {380, -34}, {440, 40}, TextAnchor::MiddleLeft, true, c.name);
    s->txtFrom = Words("From", t, 22, kBrownSoft, {0, 1}, {380, -70}, {440, 30}, TextAnchor::MiddleLeft, false);
    s->txtLanguage = Words("Language", t, 24, kBrown, {0, 1}, {380, -124}, {440, 64}, TextAnchor::MiddleLeft, false);
    // No text is written for origin or languages here; Supporter gets the raw values along with
    // the empty labels.
    s->strFrom = c.from;
    s->isFemale = c.female;
    // Same order as Card::languages. The last row has slots 0 to 2 set, which turns on english,
    // filipino and spanish.
    bool* flags[9] = {&s->english, &s->filipino, &s->spanish, &s->chinese, &s->malay,
                      &s->thai,    &s->french,   &s->japanese, &s->german};
    for (int i = 0; i < 9; ++i) *flags[i] = c.languages[i];
}

void BuildPanel(GameObject& root) {
    Stretch(&root);
    auto* panel = root.AddComponent<Orvane::SupporterPanel>();
    panel->canvasGroup = root.AddComponent<CanvasGroup>();
    Transform* rootT = root.transform();

    // The dim over the game takes the taps the panel does not.
    GameObject* dimGo = GameObject::CreateUI("Dim", rootT);
    Stretch(dimGo);
    auto* dim = dimGo->AddComponent<Image>();
    dim->color = Color(0.1f, 0.06f, 0.03f, 0.6f);

    Image* frame = Picture("Popup", rootT, "popup_panel", {0.5f, 0.5f}, {0, 0}, {690, 1170}, true);
    // Picture switches raycasts off, so the frame switches them on again to catch taps on its bare
    // parts before the dim behind it.
    frame->raycastTarget = true;
    panel->rtPopup = frame->rectTransform();
    Transform* p = frame->transform();

    Image* ribbon = Picture("Ribbon", p, "popup_ribbon", {0.5f, 1}, {0, -20}, {600, 104}, true);
    Text* title1 = Words("Title1", ribbon->transform(), 40, Color::White(), {0.5f, 0.5f}, {0, 6}, {560, 70},
                         TextAnchor::MiddleCenter, true);
    auto* rim = title1->gameObject()->AddComponent<Outline>();
    rim->effectColor = Color::FromRGB(0x3E2418);
    rim->effectDistance = {3, 3};
    panel->txtTitle1 = title1;
    panel->txtTitle4 = Words("Title4", p, 26, kBrownSoft, {0.5f, 1}, {0, -118}, {620, 36}, TextAnchor::MiddleCenter,
                             false);
    panel->txtTitle2 = Words("Title2", p, 34, kBrown, {0.5f, 1}, {0, -166}, {620, 44}, TextAnchor::MiddleCenter, true);

    GameObject* contents = GameObject::CreateUI("Contents", p);
    RectTransform* crt = Place(contents, {0.5f, 1}, {0, -206}, {620, 0});
    // Place sets a middle pivot, so this must follow it. With the pivot at the top, the list
    // starts at -206 and grows downwards only.
    crt->SetPivot({0.5f, 1});
    auto* layout = contents->AddComponent<VerticalLayoutGroup>();
    layout->spacing = 16;
    layout->childControlHeight = false;
    layout->childForceExpandHeight = false;
    layout->childAlignment = TextAnchor::UpperCenter;
    auto* fitter = contents->AddComponent<ContentSizeFitter>();
    // Takes the height from the cards: four of 176 with three gaps of 16 make 752, ending at -958.
    // The closing title begins at -1062, so a fifth card, ending at -1150, would run into it.
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    panel->contents = contents;
    for (const Card& c : kCards) BuildCard(contents->transform(), c);

    panel->txtTitle3 = Words("Title3", p, 44, kOrange, {0.5f, 0}, {0, 78}, {620, 60}, TextAnchor::MiddleCenter, true);

    GameObject* closeGo = GameObject::CreateUI("BtnClose", p);
    Place(closeGo, {1, 1}, {-40, -30}, {88, 94});
    auto* closeImg = closeGo->AddComponent<Image>();
    closeImg->SetSprite(Art("button_round_close"));
    auto* close = closeGo->AddComponent<Button>();
    close->transition = Selectable::Transition::Scale;
    close->targetGraphic = closeImg;
    Ref<Orvane::SupporterPanel> self(panel);
    // Closing also puts the holder back to sleep, so the back key stops stopping at it.
    close->onClick.AddListener([self] {
        Orvane::SupporterPanel* sp = self.get();
        if (!sp) return;
        // Read before Close, as the panel may no longer have its parent afterwards.
        GameObject* holder = sp->gameObject()->parent();
        sp->Close();
        // The parent is put to sleep only if it is a holder, so a panel placed under some other
        // object leaves that object active.
        if (holder && holder->GetComponent<QVAutoLoader>()) holder->SetActive(false);
    });
    root.AddComponent<CloseButton>()->m_closeBtn = close;
}

}  // namespace

void SupporterPanelTemplate::Register() {
    if (Resources::Load<Prefab>(kPanel)) return;
    Resources::RegisterPrefab(kPanel, BuildPanel, true);
}

QVAutoLoader* SupporterPanelTemplate::AddHolder(Transform* popupCanvas, BackKeyController* backKey) {
    Register();
    GameObject* go = GameObject::CreateUI("SupporterPanel", popupCanvas);
    Stretch(go);
    // Asleep before the loader is added, so the loader joins an inactive object and waits for
    // Open.
    go->SetActive(false);
    auto* holder = go->AddComponent<QVAutoLoader>();
    holder->templateForLoad = Resources::Load<Prefab>(kPanel);
    // Goes to the very front of the list. SettingPopupPrefabs::AddHolders looks for the busy panel
    // in that first place, so the order of the two calls decides where its entries land.
    if (backKey) backKey->m_objects.insert(backKey->m_objects.begin(), {go, false, false, false});
    LastHolder() = holder;
    return holder;
}

// Null until AddHolder has run.
QVAutoLoader* SupporterPanelTemplate::Holder() { return LastHolder().get(); }

bool SupporterPanelTemplate::Open() {
    QVAutoLoader* holder = Holder();
    if (!holder) return false;
    // Switching on a holder that is already active would change nothing, so it goes off first and
    // every Open wakes it afresh.
    holder->gameObject()->SetActive(false);
    holder->gameObject()->SetActive(true);
    return true;
}
