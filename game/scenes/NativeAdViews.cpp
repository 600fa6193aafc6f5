// The native-ad view templates.
#include "scenes/NativeAdViews.h"

#include <string>
#include <utility>

#include "engine/input/Physics2D.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "scenes/SceneKit.h"

using namespace engine;

namespace nativeads {
namespace {

const Color kBrown = Color::FromRGB(0x5B3A29);
const Color kBrownSoft = Color::FromRGB(0x8A6248);

// Positions are offsets from `anchor`, a point of the parent's rect: {0, 0.5} is the middle of its
// left edge, {1, 1} its top right corner. A negative x from a right anchor, or a negative y from a
// top one, therefore moves the part inward.
GameObject* Node(const std::string& name, Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
    GameObject* go = GameObject::CreateUI(name, parent);
    scenekit::Place(go, anchor, pos, size);
    return go;
}

// An empty `art` leaves the image without a sprite, which is how the slots for an ad's own
// pictures are made. Touches are off by default, so decoration never covers a button; a caller
// that wants them turns them back on, as CallToAction does.
Image* Pic(const std::string& name, Transform* parent, const std::string& art, Vec2 anchor, Vec2 pos, Vec2 size,
           bool sliced = false) {
    GameObject* go = Node(name, parent, anchor, pos, size);
    auto* img = go->AddComponent<Image>();
    if (!art.empty()) img->SetSprite(scenekit::Art(art));
    if (sliced) img->type = Image::Type::Sliced;
    img->raycastTarget = false;
    return img;
}

// The text wraps at the rect's width and is cut at its height, so whatever does not fit disappears
// unless best fit is switched on, as BuildLargeAd does for the ad's texts.
Text* Words(const std::string& name, Transform* parent, const std::string& value, int size, Color color, Vec2 anchor,
            Vec2 pos, Vec2 rect, TextAnchor align, bool bold) {
    GameObject* go = Node(name, parent, anchor, pos, rect);
    auto* t = go->AddComponent<Text>();
    t->text = value;
    t->fontSize = size;
    t->fontStyle = bold ? FontStyle::Bold : FontStyle::Normal;
    t->color = color;
    t->alignment = align;
    t->horizontalOverflow = HorizontalWrapMode::Wrap;
    t->verticalOverflow = VerticalWrapMode::Truncate;
    t->raycastTarget = false;
    return t;
}

// The call to action: a green button whose clicks the ad's SDK takes once it is registered.
GameObject* CallToAction(Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size, int fontSize, Text** label) {
    // Sliced, because the two views ask for different button sizes from the same art. The touch
    // flag has to be set again since Pic clears it.
    Image* img = Pic("BtnInstall", parent, "button_green", anchor, pos, size, true);
    img->raycastTarget = true;
    auto* button = img->gameObject()->AddComponent<Button>();
    button->targetGraphic = img;
    button->transition = Selectable::Transition::Scale;
    button->pressedScale = 0.94f;
    // The caption's box is 16 narrower and 8 lower than the button and sits 3 units high: a 180 x
    // 62 button gets a 164 x 54 box.
    Text* t = Words("Text", img->transform(), "Install", fontSize, Color::White(), {0.5f, 0.5f}, {0, 3},
                    {size.x - 16, size.y - 8}, TextAnchor::MiddleCenter, true);
    auto* outline = t->gameObject()->AddComponent<Outline>();
    outline->effectColor = Color(0.18f, 0.38f, 0.16f, 0.9f);
    outline->effectDistance = {1.5f, -1.5f};
    *label = t;
    return img->gameObject();
}

// A touch area over a view part, in the part's own units.
BoxCollider2D* TouchArea(GameObject* go, Vec2 size) {
    auto* box = go->AddComponent<BoxCollider2D>();
    box->size = size;
    return box;
}

}  // namespace

// Two cards of the same size lie on the root: the cross-promotion, visible at first, and the ad,
// which starts switched off. The view component sits on the root, so it stays active whichever
// card is hidden, and it reaches the parts through the fields filled at the end.
NativeAdObject* BuildLargeAd(Transform* parent, Vec2 at, Vec2 size) {
    GameObject* root = Node("NativeAd", parent, {0.5f, 0.5f}, at, size);
    auto* view = root->AddComponent<NativeAdObject>();
    Transform* t = root->transform();

    // The cross-promotion card, shown until an ad has arrived.
    Image* cross = Pic("Cross", t, "panel_light", {0.5f, 0.5f}, {0, 0}, size, true);
    Pic("Logo", cross->transform(), "cat_face_0", {0, 0.5f}, {100, 0}, {150, 150});
    Words("Title", cross->transform(), "More mazes every day", 34, kBrown, {0, 0.5f}, {400, 34}, {420, 48},
          TextAnchor::MiddleLeft, true);
    Words("Desc", cross->transform(), "Dark, Time and Christmas chapters are waiting for Pipkin.", 24, kBrownSoft,
          {0, 0.5f}, {400, -28}, {420, 70}, TextAnchor::UpperLeft, false);
    view->m_crossObject = cross->gameObject();

    // The ad: main image on the left, icon and headline, body and call to action on the right.
    Image* card = Pic("Native", t, "panel_light", {0.5f, 0.5f}, {0, 0}, size, true);
    Transform* c = card->transform();
    // The columns follow from the card's size. For 660 x 210 the image is 277.2 x 174, the right
    // column starts at 18 + 277.2 + 16 = 311.2 and is 660 - 311.2 - 18 = 330.8 wide.
    const float imageW = size.x * 0.42f, imageH = size.y - 36;
    Image* image = Pic("Image", c, "", {0, 0.5f}, {18 + imageW / 2, 0}, {imageW, imageH});
    // The picture fills its slot whatever its own proportions are.
    image->preserveAspect = false;
    const float right = 18 + imageW + 16;
    const float colW = size.x - right - 18;
    Image* icon = Pic("Icon", c, "", {0, 1}, {right + 30, -48}, {60, 60});
    Text* title = Words("Title", c, "", 28, kBrown, {0, 1}, {right + 70 + (colW - 70) / 2, -48}, {colW - 70, 60},
                        TextAnchor::MiddleLeft, true);
    Text* desc = Words("Desc", c, "", 20, kBrownSoft, {0, 1}, {right + colW / 2, -112}, {colW, 60},
                       TextAnchor::UpperLeft, false);
    // An ad's texts come in any length: they shrink to fit rather than lose their ends.
    for (auto [text, smallest] : {std::pair{title, 18}, std::pair{desc, 14}}) {
        // The headline shrinks from 28 down to 18 and the body from 20 down to 14; the size given
        // to Words above is the upper limit.
        text->resizeTextForBestFit = true;
        text->resizeTextMinSize = smallest;
        text->resizeTextMaxSize = text->fontSize;
    }
    Text* cta = nullptr;
    // Half of the 180 width plus an 18 margin places the centre, so the button's right edge lines
    // up with the column's.
    GameObject* button = CallToAction(c, {1, 0}, {-18 - 90, 40}, {180, 62}, 24, &cta);
    Image* choices = Pic("AdChoices", c, "", {1, 1}, {-24, -20}, {40, 20});
    Image* badge = Pic("Badge", c, "", {0, 1}, {34, -24}, {44, 26});
    badge->color = Color(1, 0.78f, 0.25f, 1);
    Words("Text", badge->transform(), "Ad", 18, kBrown, {0.5f, 0.5f}, {0, 0}, {44, 26}, TextAnchor::MiddleCenter, true);

    view->m_nativeObject = card->gameObject();
    view->m_imageNativeAdsImage = image;
    view->m_imageNativeIcon = icon;
    view->m_imageAdChoiceIcon = choices;
    view->m_textTitle = title;
    view->m_textDesc = desc;
    view->m_textInstall = cta;
    view->m_buttonInstall = button;
    // The touch areas repeat the sizes of the parts they cover. When the button's size changes in
    // the CallToAction call, the pair here has to change with it.
    view->colliders.push_back(TouchArea(image->gameObject(), {imageW, imageH}));
    view->colliders.push_back(TouchArea(button, {180, 62}));
    card->gameObject()->SetActive(false);
    return view;
}

// The view goes on the existing border object and the panel becomes its child, so hiding the panel
// until there is an ad leaves the view itself active.
NativeAdBanner* BuildBanner(GameObject* border) {
    auto* view = border->AddComponent<NativeAdBanner>();
    const Vec2 size{680, 112};
    Image* panel = Pic("NativeBanner", border->transform(), "panel_light", {0.5f, 0.5f}, {0, 0}, size, true);
    Transform* p = panel->transform();
    Image* icon = Pic("Icon", p, "", {0, 0.5f}, {62, 0}, {84, 84});
    // The texts' left edge is at 120 and 170 is half their width, which keeps them clear of the
    // icon, spanning 20 to 104.
    Text* title = Words("Title", p, "", 28, kBrown, {0, 0.5f}, {120 + 170, 22}, {340, 40}, TextAnchor::MiddleLeft, true);
    Text* body = Words("Body", p, "", 19, kBrownSoft, {0, 0.5f}, {120 + 170, -18}, {340, 46}, TextAnchor::UpperLeft,
                       false);
    Text* cta = nullptr;
    // A 20 unit margin plus half of the 150 width, measured from the panel's right edge.
    GameObject* button = CallToAction(p, {1, 0.5f}, {-20 - 75, -4}, {150, 58}, 22, &cta);
    Image* choices = Pic("AdChoices", p, "", {1, 1}, {-22, -14}, {36, 18});
    view->imgNativeIcon = icon;
    view->imgAdChoice = choices;
    view->textTitle = title;
    view->txtBody = body;
    view->txtInstall = cta;
    view->btnInstall = button;
    view->adParent = panel->gameObject();
    view->colliders.push_back(TouchArea(button, {150, 58}));
    panel->gameObject()->SetActive(false);
    return view;
}

}  // namespace nativeads
