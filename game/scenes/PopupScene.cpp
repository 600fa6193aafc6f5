// The popups of the game scene: their templates (layout, art, texts, animator states), the
// holders of the registry, the sound manager, the back key's list and the busy overlay.
#include "scenes/PopupScene.h"
#include "scenes/SceneKit.h"
#include "scenes/PopupKit.h"
#include "scenes/SettingPopupScene.h"
#include "scenes/NativeAdViews.h"

#include <memory>
#include <string>
#include <vector>

#include "PopupGetFishes.h"
#include "Quillvane/QVAutoLoader.h"
#include "_Scripts/CloseButton.h"
#include "_Scripts/_Global/Indicator.h"
#include "_Scripts/_Popup/PopupAdWatchBonus.h"
#include "_Scripts/_Popup/PopupBonus.h"
#include "_Scripts/_Popup/PopupController.h"
#include "_Scripts/_Popup/PopupFail.h"
#include "_Scripts/_Popup/PopupResult.h"
#include "_Scripts/_Utils/BackKeyController.h"
#include "_Scripts/_Utils/SoundManager.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Resources.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

using scenekit::Stretch;
using scenekit::Art;

// The palette of the interface art.
const Color kBrown = Color::FromRGB(0x5B3A29);
const Color kBrownSoft = Color::FromRGB(0x8A6248);
const Color kCream = Color::FromRGB(0xFFF6E4);
const Color kWhite = Color::White();
// The alpha is used twice: for the Dim image itself and, through PopKeys::dimAlpha, as the value
// the opening animation fades up to.
const Color kDim{0.09f, 0.06f, 0.05f, 0.62f};

// These are both the clips' lengths and the times of their last keys. The middle keys are fixed
// times (0.22 and 0.08 for the scale, 0.18 for the dim, 0.1 for the closing fade), so a duration
// shortened below them would put the keys out of order.
constexpr float kOpenSeconds = 0.36f;
constexpr float kCloseSeconds = 0.24f;


// Both anchors are the parent's centre, so the size delta is the real size and `at` is the offset
// between the two centres, y upward.
RectTransform* Place(GameObject* go, Vec2 size, Vec2 at = {0, 0}) {
    RectTransform* rt = go->rectTransform();
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(at);
    return rt;
}


// Every node made here hangs from its parent's centre; parts that must follow a screen edge set
// their own anchors, as the counters in BuildGetFishes do.
GameObject* Node(const std::string& name, Transform* parent, Vec2 size, Vec2 at = {0, 0}) {
    GameObject* go = GameObject::CreateUI(name, parent);
    Place(go, size, at);
    return go;
}

// With an empty `art` the image has no sprite and shows only its colour. It takes no touches until
// the caller says so, which lets pictures lie over buttons.
Image* Img(const std::string& name, Transform* parent, const std::string& art, Vec2 size, Vec2 at = {0, 0},
           Color color = kWhite) {
    GameObject* go = Node(name, parent, size, at);
    auto* img = go->AddComponent<Image>();
    if (!art.empty()) {
        img->SetSprite(Art(art));
        // Art with slice insets keeps its borders when stretched to another size, which lets one
        // panel picture serve every panel here. Art without them keeps the default type and is
        // scaled whole.
        if (Sprites::SliceInsets(art).width > 0 || Sprites::SliceInsets(art).x > 0) img->type = Image::Type::Sliced;
    }
    img->color = color;
    img->raycastTarget = false;
    return img;
}

// Long text wraps at the box's width and then runs on past its bottom rather than being cut, so
// the box height only sets where the text is centred.
Text* Label(const std::string& name, Transform* parent, const std::string& text, Vec2 size, Vec2 at, int fontSize,
            Color color = kBrown, bool bold = true) {
    GameObject* go = Node(name, parent, size, at);
    auto* t = go->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->fontStyle = bold ? FontStyle::Bold : FontStyle::Normal;
    t->color = color;
    t->alignment = TextAnchor::MiddleCenter;
    t->horizontalOverflow = HorizontalWrapMode::Wrap;
    t->verticalOverflow = VerticalWrapMode::Overflow;
    t->raycastTarget = false;
    return t;
}

// White lettering with a brown rim, for ribbons and buttons.
Text* RimmedLabel(const std::string& name, Transform* parent, const std::string& text, Vec2 size, Vec2 at, int fontSize,
                  Color rim = kBrown) {
    Text* t = Label(name, parent, text, size, at, fontSize, kWhite);
    auto* outline = t->gameObject()->AddComponent<Outline>();
    // Only the rim's red, green and blue are used; its alpha is 0.9 whatever the caller passes.
    outline->effectColor = Color(rim.r, rim.g, rim.b, 0.9f);
    outline->effectDistance = {2.5f, -2.5f};
    auto* drop = t->gameObject()->AddComponent<Shadow>();
    drop->effectColor = Color(0, 0, 0, 0.25f);
    drop->effectDistance = {0, -5};
    return t;
}

// A button that squashes a little when pressed.
Button* MakeButton(const std::string& name, Transform* parent, const std::string& art, Vec2 size, Vec2 at) {
    // Img turns touches off, so the button's image has to turn them on again or no tap would reach
    // the button.
    Image* img = Img(name, parent, art, size, at);
    img->raycastTarget = true;
    auto* button = img->gameObject()->AddComponent<Button>();
    button->transition = Selectable::Transition::Scale;
    button->pressedScale = 0.92f;
    button->targetGraphic = img;
    return button;
}

Button* WideButton(const std::string& name, Transform* parent, const std::string& art, Vec2 size, Vec2 at,
                   const std::string& caption, Color rim) {
    // The caption's box leaves 20 units at each side and 10 above and below: a 320 x 116 button
    // gets 280 x 96. It is raised by 6.
    Button* button = MakeButton(name, parent, art, size, at);
    RimmedLabel("Label", button->transform(), caption, {size.x - 40, size.y - 20}, {0, 6}, 44, rim);
    return button;
}

// The persistent binding of a template button to a handler of its popup.
template <class P>
void Bind(Button* button, P* popup, void (P::*handler)()) {
    // The listener holds a Ref, not a bare pointer: once the popup is gone `get()` gives null and
    // the tap does nothing. P is deduced from both the popup and the handler, so a handler
    // declared in a base class needs the popup cast to that base, as BuildAdWatchBonus does for
    // Close.
    Ref<P> ref(popup);
    button->onClick.AddPersistentListener([ref, handler] {
        if (P* p = ref.get()) (p->*handler)();
    });
}

// The clip name is copied into the listener, so a temporary string may be passed. The same Ref
// guard as in Bind covers a popup that no longer exists.
void BindSound(Button* button, PopupClose* popup, const std::string& clip) {
    Ref<PopupClose> ref(popup);
    button->onClick.AddPersistentListener([ref, clip] {
        if (PopupClose* p = ref.get()) p->OnPlaySound(clip);
    });
}

// The CloseButton sits on the popup's root. Templates that leave the back key nothing to press add
// the component themselves without a button.
void SetCloseButton(GameObject& root, Button* button) {
    auto* close = root.AddComponent<CloseButton>();
    close->m_closeBtn = button;
}

// A full-screen dim that takes every touch, so nothing under the popup is touched through it.
Image* Blocker(GameObject& root, Color color = kDim) {
    // Call this before adding the panel: later siblings draw on top, so the dim has to be the
    // first child. The name "Dim" is the path that PopAnimator's alpha tracks use.
    GameObject* go = GameObject::CreateUI("Dim", root.transform());
    Stretch(go);
    auto* img = go->AddComponent<Image>();
    img->color = color;
    img->raycastTarget = true;
    return img;
}

// The cream panel with its soft shadow.
GameObject* Panel(GameObject& root, Vec2 size, Vec2 at) {
    // PopAnimator and the Spin calls address this object by the name "Panel". The shadow is the
    // same art tinted black, 10 units larger and 16 lower, and is made before the frame so that it
    // lies beneath. Whatever the caller adds afterwards lies over the frame.
    GameObject* panel = Node("Panel", root.transform(), size, at);
    Img("Shadow", panel->transform(), "popup_panel", size + Vec2{10, 10}, {0, -16}, Color(0, 0, 0, 0.22f));
    Img("Frame", panel->transform(), "popup_panel", size);
    return panel;
}

// The red ribbon across the top edge of a panel of height h.
Image* Ribbon(Transform* panel, float h, float width = 520) {
    // The panel's top edge is at h / 2, and the ribbon's centre is 6 below it. With its height of
    // 120 it reaches 54 above the edge and 66 below: for h = 700 it spans 284 to 404 around the
    // edge at 350.
    return Img("Ribbon", panel, "popup_ribbon", {width, 120}, {0, h / 2 - 6});
}

// The caption on the ribbon. The play code finds a level popup's caption as the popup's direct
// child "TextLevel", so it sits on the root over the ribbon rather than inside the panel.
Text* RibbonCaption(GameObject& root, const std::string& name, const std::string& text, Vec2 at) {
    // `at` is in the root's coordinates, so the caller adds the panel's own position to the
    // ribbon's offset.
    return RimmedLabel(name, root.transform(), text, {460, 80}, at, 46, Color::FromRGB(0x8E1F1F));
}

// Opening pop and "PopUp R" close of a panel popup. The caption rides on the root, so its keys
// follow the panel's scale about the panel's centre.
struct PopKeys {
    // Callers fill this by position, as in {"Panel", at, riders}, so the order of the fields
    // matters. `panel` and the riders' names are paths from the root. `dim` defaults to true and
    // expects a child named "Dim" from Blocker.
    std::string panel = "Panel";
    Vec2 panelAt{0, 0};
    std::vector<std::pair<std::string, Vec2>> riders;  // root children placed over the panel
    bool dim = true;
    float dimAlpha = kDim.a;
};

// Opening scales from 0.55 through an overshoot of 1.06 to 1; closing swells to 1.05 and shrinks
// to 0.4. The function adds a CanvasGroup and an Animator to the root, so it is meant to run once
// for each template, and before anything that adds a further layer, such as Spin.
void PopAnimator(GameObject& root, const PopKeys& k) {
    auto open = std::make_shared<AnimationClip>("PopUp", kOpenSeconds);
    auto close = std::make_shared<AnimationClip>("PopUp R", kCloseSeconds);
    const float openT[3] = {0, 0.22f, kOpenSeconds};
    const float openS[3] = {0.55f, 1.06f, 1.0f};
    const float closeT[3] = {0, 0.08f, kCloseSeconds};
    const float closeS[3] = {1.0f, 1.05f, 0.4f};
    auto scaleKeys = [](AnimationTrack& track, const float* t, const float* s) {
        // The key at index 1 is the overshoot and has its own easing; the two end keys share the
        // other one.
        for (int i = 0; i < 3; ++i) track.Key(t[i], Vec2{s[i], s[i]}, i == 1 ? KeyEase::EaseOut : KeyEase::EaseInOut);
    };
    scaleKeys(open->AddTrack(k.panel, AnimProperty::LocalScale), openT, openS);
    scaleKeys(close->AddTrack(k.panel, AnimProperty::LocalScale), closeT, closeS);
    for (const auto& [path, at] : k.riders) {
        // A rider is not a child of the panel, so scaling it alone would leave it in place while
        // the ribbon moves under it. Its offset from the panel's centre is scaled too. For the
        // result popup, panel at y 10 and caption at y 358, the offset is 348: at scale 0.55 the
        // caption stands at 10 + 191.4 = 201.4, at 1.06 at 378.88, and at 1 back at 358.
        const Vec2 offset = at - k.panelAt;
        // The path is captured as a named copy because it is a structured binding, which C++17
        // does not let a lambda capture directly.
        auto rideKeys = [&, p = path](AnimationClip& clip, const float* t, const float* s) {
            AnimationTrack& scale = clip.AddTrack(p, AnimProperty::LocalScale);
            AnimationTrack& move = clip.AddTrack(p, AnimProperty::AnchoredPosition);
            for (int i = 0; i < 3; ++i) {
                const KeyEase e = i == 1 ? KeyEase::EaseOut : KeyEase::EaseInOut;
                scale.Key(t[i], Vec2{s[i], s[i]}, e);
                move.Key(t[i], k.panelAt + offset * s[i], e);
            }
        };
        rideKeys(*open, openT, openS);
        rideKeys(*close, closeT, closeS);
    }
    if (k.dim) {
        // The dim is at full strength after 0.18 seconds, halfway through the opening, and fades
        // over the whole of the close.
        open->AddTrack("Dim", AnimProperty::Alpha).Key(0, 0.0f).Key(0.18f, k.dimAlpha);
        close->AddTrack("Dim", AnimProperty::Alpha).Key(0, k.dimAlpha).Key(kCloseSeconds, 0.0f);
    }
    // The whole popup fades with its close.
    close->AddTrack("", AnimProperty::Alpha).Key(0.1f, 1.0f).Key(kCloseSeconds, 0.0f);
    // The empty path is the root itself. The close leaves its alpha at 0, so the opening clip sets
    // it back to 1; otherwise the same popup opened again would stay clear.
    open->AddTrack("", AnimProperty::Alpha).Key(0, 1.0f);
    // The group carries the root's alpha to all of its children, which is what lets one track fade
    // the whole popup.
    root.AddComponent<CanvasGroup>();

    auto controller = std::make_shared<AnimatorController>("Popup");
    controller->AddState("PopUp", open);
    controller->AddState("PopUp R", close);
    root.AddComponent<Animator>()->SetRuntimeAnimatorController(controller);
}

// A slow endless turn of a glow behind the prize.
void Spin(GameObject& root, const std::string& path, float seconds, const std::string& layerName = "Glow") {
    // PopAnimator must have run first: without an Animator on the root there is nothing to add to,
    // and the call returns without effect.
    auto* animator = root.GetComponent<Animator>();
    if (!animator) return;
    auto clip = std::make_shared<AnimationClip>("Spin", seconds, true);
    // A full turn ends in the orientation it began with, so the loop shows no jump. Over 9
    // seconds, as on the result popup, that is 40 degrees a second.
    clip->AddTrack(path, AnimProperty::LocalRotation).Key(0, 0.0f).Key(seconds, -360.0f);
    // The turn gets a layer of its own, so it runs beside the opening and closing states instead
    // of replacing them.
    const int layer = animator->runtimeAnimatorController()->AddLayer(layerName);
    animator->runtimeAnimatorController()->AddState("Spin", clip, 1, layer);
    // The animator already has this controller; it is handed over again because the layer and
    // state were added after the first time.
    animator->SetRuntimeAnimatorController(animator->runtimeAnimatorController());
}

// Templates call this first. The root fills its parent, so the centre offsets used by the parts
// are measured from the middle of the screen area.
void Root(GameObject& root, const std::string& name) {
    root.SetName(name);
    Stretch(&root);
}

// ---- Level cleared ----

void BuildResult(GameObject& root) {
    // Parts are added from back to front: dim, panel with its pictures and buttons, ribbon, then
    // the caption and the ad on the root. The ad is no rider of the pop, so it keeps its size
    // while the panel scales and only fades with the root on closing. Its top is at -462 + 105 =
    // -357, 17 units under the panel's bottom edge at 10 - 350 = -340.
    Root(root, "PopupResult");
    auto* popup = root.AddComponent<PopupResult>();
    Blocker(root);
    const Vec2 at{0, 10};
    const float h = 700;
    GameObject* panel = Panel(root, {600, h}, at);
    Transform* p = panel->transform();
    Img("Burst", p, "coin_burst", {470, 470}, {0, 120}, Color(1, 0.93f, 0.6f, 0.9f));
    Img("Cat", p, "cat_face_0", {230, 230}, {0, 112});
    Img("StarL", p, "star", {78, 78}, {-160, 176})->transform()->SetLocalRotation(18);
    Img("StarR", p, "star", {78, 78}, {160, 176})->transform()->SetLocalRotation(-18);
    Img("StarM", p, "star", {64, 64}, {-150, 40})->transform()->SetLocalRotation(-12);
    Img("StarN", p, "star", {64, 64}, {150, 40})->transform()->SetLocalRotation(12);
    Label("Cleared", p, "Cleared!", {520, 84}, {0, -55}, 64);
    Label("Praise", p, "Pipkin found the way home", {520, 50}, {0, -112}, 28, kBrownSoft, false);
    popup->m_btnBack = MakeButton("BtnBack", p, "button_round_home", {120, 128}, {-170, -232});
    popup->m_btnReplay = MakeButton("BtnReplay", p, "button_round_replay", {120, 128}, {0, -232});
    popup->m_btnNext = MakeButton("BtnNext", p, "button_round_next", {150, 160}, {175, -226});
    Button* share = MakeButton("BtnShare", p, "button_round_share", {72, 77}, {246, 238});
    Bind(share, static_cast<PopupResult*>(popup), &PopupResult::OnShare);
    // All four buttons get the tap sound, but only the share button is given its handler here. The
    // other three are handed to the popup through its fields.
    for (Button* b : {popup->m_btnBack.get(), popup->m_btnReplay.get(), popup->m_btnNext.get(), share})
        BindSound(b, popup, "Button");
    Ribbon(p, h);
    // The ribbon's centre within the panel is h / 2 - 6, and the caption sits 4 above it. With the
    // panel's own offset that is 10 + 350 - 6 + 4 = 358.
    const Vec2 captionAt = at + Vec2{0, h / 2 - 6 + 4};
    popup->m_textLevel = RibbonCaption(root, "TextLevel", "Level 1", captionAt);
    // The native ad below the panel, clear of the bottom banner.
    popup->m_native = nativeads::BuildLargeAd(root.transform(), {0, -462}, {660, 210});
    // The back key does the same as tapping the home button.
    SetCloseButton(root, popup->m_btnBack.get());
    // The caption is listed as a rider with the same position it was placed at; if the two
    // differed, the animation would move it off the ribbon.
    PopAnimator(root, {"Panel", at, {{"TextLevel", captionAt}}});
    Spin(root, "Panel/Burst", 9);
}

// ---- Time out ----

void BuildFail(GameObject& root) {
    // Built like the result popup, with the caption on the root as a rider, but without an ad.
    // Here the caption stands at 10 + 320 - 6 + 4 = 328.
    Root(root, "PopupFail");
    auto* popup = root.AddComponent<PopupFail>();
    Blocker(root);
    const Vec2 at{0, 10};
    const float h = 640;
    GameObject* panel = Panel(root, {580, h}, at);
    Transform* p = panel->transform();
    Img("Glow", p, "coin_burst", {380, 380}, {0, 100}, Color(0.75f, 0.85f, 1, 0.7f));
    Img("Clock", p, "clock", {210, 210}, {0, 104});
    Img("Cat", p, "cat_face_1", {120, 120}, {150, 20});
    Label("TimeUp", p, "Time's up!", {500, 84}, {0, -58}, 62);
    Label("Again", p, "So close! Give it another go.", {500, 50}, {0, -114}, 28, kBrownSoft, false);
    popup->m_btnBack = MakeButton("BtnBack", p, "button_round_home", {120, 128}, {-110, -214});
    popup->m_btnReplay = MakeButton("BtnReplay", p, "button_round_replay", {150, 160}, {100, -208});
    for (Button* b : {popup->m_btnBack.get(), popup->m_btnReplay.get()}) BindSound(b, popup, "Button");
    Ribbon(p, h, 500);
    const Vec2 captionAt = at + Vec2{0, h / 2 - 6 + 4};
    popup->m_textLevel = RibbonCaption(root, "TextLevel", "Level 1", captionAt);
    SetCloseButton(root, popup->m_btnBack.get());
    PopAnimator(root, {"Panel", at, {{"TextLevel", captionAt}}});
    // The clock keeps ringing.
    auto* animator = root.GetComponent<Animator>();
    // The clip loops every 1.2 seconds. Its first six keys come 0.08 apart and swing the clock 9
    // degrees each way, back to 0 at 0.4; the seventh holds 0 until 1.2, which gives a pause of
    // 0.8 seconds between rings.
    auto ring = std::make_shared<AnimationClip>("Ring", 1.2f, true);
    AnimationTrack& turn = ring->AddTrack("Panel/Clock", AnimProperty::LocalRotation);
    const float angles[] = {0, -9, 9, -9, 9, 0, 0};
    for (int i = 0; i < 7; ++i) turn.Key(i < 6 ? 0.08f * static_cast<float>(i) : 1.2f, angles[i]);
    // A separate layer again, so the ringing goes on while the popup opens and closes. It is added
    // after PopAnimator, which makes the controller.
    const int layer = animator->runtimeAnimatorController()->AddLayer("Ring");
    animator->runtimeAnimatorController()->AddState("Ring", ring, 1, layer);
    animator->SetRuntimeAnimatorController(animator->runtimeAnimatorController());
}

// ---- The claim of a payout ----

void BuildBonus(GameObject& root) {
    // The title is a child of the panel here, not of the root, so it scales with the panel by
    // itself and PopAnimator gets an empty list of riders.
    Root(root, "PopupBonus");
    auto* popup = root.AddComponent<PopupBonus>();
    Blocker(root);
    const Vec2 at{0, 0};
    const float h = 640;
    GameObject* panel = Panel(root, {580, h}, at);
    Transform* p = panel->transform();
    Img("Burst", p, "coin_burst", {500, 500}, {0, 80}, Color(1, 0.93f, 0.6f, 0.95f));
    Img("Fish", p, "fish_big", {270, 270}, {0, 92});
    // The popup keeps this label and the title so that it can fill them in; the texts given here
    // are only what they start with.
    popup->m_textRewardCount = Label("TextRewardCount", p, "x1", {300, 100}, {0, -86}, 88);
    popup->m_textRewardCount->gameObject()->AddComponent<Shadow>()->effectColor = Color(1, 1, 1, 0.8f);
    Label("Hint", p, "Each fish shows you part of the way", {500, 46}, {0, -150}, 26, kBrownSoft, false);
    Button* claim = WideButton("BtnClaim", p, "button_green", {320, 116}, {0, -236}, "Claim", Color::FromRGB(0x2F6B1E));
    BindSound(claim, popup, "Button");
    Bind(claim, popup, &PopupBonus::OnGetBonus);
    Ribbon(p, h, 500);
    // At h / 2 - 2 = 318 in the panel's coordinates, 4 above the ribbon's centre, the same place
    // the other captions take.
    auto* title = RimmedLabel("TextTitle", p, "Bonus", {440, 80}, {0, h / 2 - 2}, 44, Color::FromRGB(0x8E1F1F));
    popup->m_textTitle = title;
    // The claim is the only way out, for the back key too.
    SetCloseButton(root, claim);
    PopAnimator(root, {"Panel", at, {}});
    Spin(root, "Panel/Burst", 8);
}

// ---- The count-up ----

void BuildGetFishes(GameObject& root) {
    // Unlike the panel popups this one has no panel and no opening pop: two counters, ten flying
    // fish and a light dim that stays at its own alpha, with only a fade on closing.
    Root(root, "PopupGetFishes");
    auto* popup = root.AddComponent<PopupGetFishes>();
    // Clear, but it takes every touch until the fish are paid.
    Blocker(root, Color(0, 0, 0, 0.25f));

    // Makes one fish counter tied to a screen edge, so it keeps its distance from that edge on any
    // screen height. It returns the counter's object and, through the two references, its number
    // label and the transform of its fish icon, which the popup receives as an end point.
    auto counter = [&](const std::string& name, Vec2 anchor, Vec2 pivot, Vec2 pos, Ref<Text>& text,
                       Ref<Transform>& end) {
        GameObject* go = GameObject::CreateUI(name, root.transform());
        RectTransform* rt = go->rectTransform();
        rt->SetAnchors(anchor, anchor);
        rt->SetPivot(pivot);
        rt->SetSizeDelta({300, 110});
        rt->SetAnchoredPosition(pos);
        Img("Back", go->transform(), "panel_light", {300, 110}, {0, 0});
        end = Img("Fish", go->transform(), "fish", {84, 84}, {-80, 2})->transform();
        text = Label("Count", go->transform(), "0", {170, 90}, {50, 0}, 56);
        return go;
    };
    Ref<Text> bottomText, topText;
    Ref<Transform> bottomEnd, topEnd;
    // Anchor and pivot are both on the bottom edge, so 130 is the gap below the 110 high counter.
    // The other one hangs 150 below the top edge in the same way.
    GameObject* bottom = counter("Bottom", {0.5f, 0}, {0.5f, 0}, {0, 130}, bottomText, bottomEnd);
    GameObject* top = counter("Top", {0.5f, 1}, {0.5f, 1}, {0, -150}, topText, topEnd);
    // Only the bottom counter shows at first; the popup holds the object of the top one and can
    // switch it on.
    top->SetActive(false);
    popup->m_bottom = bottom->rectTransform();
    popup->m_top = top;
    popup->m_textFishCount = bottomText;
    popup->m_textFishCount2 = topText;
    popup->m_endPoint = bottomEnd;
    popup->m_endPoint2 = topEnd;

    // Ten fish in a loose ring over the middle of the screen, hidden until they grow.
    // Taken in order, so they alternate about the middle and any count stands balanced.
    const Vec2 ring[10] = {{0, 150},  {-150, 80},  {150, 80},  {-95, -70}, {95, -70},
                           {0, -150}, {-210, -60}, {210, -60}, {-60, 20},  {60, 20}};
    // The list keeps the order of the ring, so a user of m_fishes that takes the first n gets the
    // balanced group: the first three are the top one and a pair at its left and right. Each
    // position is raised by 60, so the first fish stands at {0, 210}.
    for (int i = 0; i < 10; ++i) {
        Image* fish = Img("Fish" + std::to_string(i), root.transform(), "fish", {60, 60}, ring[i] + Vec2{0, 60});
        // Only x and y start at zero; z stays 1. The object is also inactive, so a fish has to be
        // switched on as well as scaled up to be seen.
        fish->transform()->SetLocalScale({0, 0, 1});
        fish->gameObject()->SetActive(false);
        popup->m_fishes.push_back(fish->transform());
    }
    // No button: the back key has nothing to press until the fish are paid.
    root.AddComponent<CloseButton>();

    // The closing state has the same name as in PopAnimator, but is only a fade of the root, so
    // the CanvasGroup added below is needed for it to reach the children.
    auto close = std::make_shared<AnimationClip>("PopUp R", kCloseSeconds);
    close->AddTrack("", AnimProperty::Alpha).Key(0, 1.0f).Key(kCloseSeconds, 0.0f);
    // An empty clip of no length: the popup rests here without any track touching the counters or
    // the fish.
    auto idle = std::make_shared<AnimationClip>("Idle", 0);
    root.AddComponent<CanvasGroup>();
    auto controller = std::make_shared<AnimatorController>("GetFishes");
    controller->AddState("Idle", idle);
    controller->AddState("PopUp R", close);
    root.AddComponent<Animator>()->SetRuntimeAnimatorController(controller);
}

// ---- The watched-ad ladder ----

void BuildAdWatchBonus(GameObject& root) {
    // The popup's lists m_rewardCount, m_textReward and m_imageRewardChecker run in parallel, one
    // entry for each step from left to right.
    Root(root, "PopupAdWatchBonus");
    auto* popup = root.AddComponent<PopupAdWatchBonus>();
    Blocker(root);
    const Vec2 at{0, 0};
    const float h = 720;
    GameObject* panel = Panel(root, {620, h}, at);
    Transform* p = panel->transform();
    Label("Subtitle", p, "Watch a short video, get fish!", {540, 50}, {0, 250}, 30, kBrownSoft);
    // The number of entries has to match the loop below and the "(0/5)" text.
    popup->m_rewardCount = {1, 2, 2, 3, 5};
    for (int i = 0; i < 5; ++i) {
        // The centres are -224, -112, 0, 112 and 224. With steps 100 wide this leaves 12 units
        // between them, and the outer edges at 274 stay inside the panel's half width of 310.
        const float x = -224 + 112 * static_cast<float>(i);
        GameObject* step = Node("Step" + std::to_string(i), p, {100, 134}, {x, 128});
        Img("Back", step->transform(), "panel_light", {100, 134});
        Img("Fish", step->transform(), "fish", {62, 62}, {0, 22});
        popup->m_textReward.push_back(Label("Reward", step->transform(), "x1", {96, 40}, {0, -36}, 30));
        Image* check = Img("Check", step->transform(), "check", {56, 56}, {34, 52});
        // The mark is built for every step but hidden; the popup gets the object itself to switch
        // it on.
        check->gameObject()->SetActive(false);
        popup->m_imageRewardChecker.push_back(check->gameObject());
    }
    Img("BarBack", p, "progress_bar_bg", {500, 40}, {0, 12});
    Image* fill = Img("BarFill", p, "progress_bar_fill", {492, 32}, {0, 12});
    // This replaces the type Img chose. The bar is now revealed from the left by fillAmount, from
    // 0 for empty to 1 for full, and is 4 units smaller than its background on every side.
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->fillOrigin = Image::OriginLeft;
    fill->fillAmount = 0;
    popup->m_imageProgress = fill;
    popup->m_textWatchedCount = Label("WatchedCount", p, "(0/5)", {300, 56}, {0, -42}, 38);
    Img("Clock", p, "clock", {52, 52}, {-104, -102});
    popup->m_textTimer = Label("Timer", p, "00:00:00", {220, 56}, {36, -102}, 36, kBrownSoft);
    // Label centres and wraps by default. From a fixed left edge the time does not shift as its
    // digits change width, and it never breaks onto a second line.
    popup->m_textTimer->alignment = TextAnchor::MiddleLeft;
    popup->m_textTimer->horizontalOverflow = HorizontalWrapMode::Overflow;
    // The leading spaces push the centred caption to the right and make room for the video icon
    // placed at -108.
    Button* watch = WideButton("BtnWatch", p, "button_orange", {380, 116}, {0, -226}, "     Watch", Color::FromRGB(0x9A4B0C));
    Img("Video", watch->transform(), "button_round_video", {74, 79}, {-108, 6});
    Bind(watch, popup, &PopupAdWatchBonus::GetReward);
    popup->m_buttonGetReward = watch;
    // The cover has the size and place of the watch button and comes after it, so it hides the
    // button fully when switched on. Move or resize the two together.
    Image* cover = Img("BtnCover", p, "button_grey", {380, 116}, {0, -226});
    cover->raycastTarget = true;  // a tap on the spent button goes nowhere
    RimmedLabel("Label", cover->transform(), "Back tomorrow", {340, 90}, {0, 6}, 38, Color::FromRGB(0x555B66));
    cover->gameObject()->SetActive(false);
    popup->m_buttonGetRewardCover = cover->gameObject();
    Ribbon(p, h, 500);
    RimmedLabel("Title", p, "Free Fish", {440, 80}, {0, h / 2 - 2}, 44, Color::FromRGB(0x8E1F1F));
    // The centre is 276 to the right and the button 88 wide, so it reaches 320, 10 units over the
    // panel's edge at 310.
    Button* close = MakeButton("BtnClose", p, "button_round_close", {88, 94}, {276, h / 2 - 30});
    BindSound(close, popup, "Button");
    // Close belongs to the base class, so the popup is cast for Bind's two deductions of P to
    // agree.
    Bind(close, static_cast<PopupClose*>(popup), &PopupClose::Close);
    SetCloseButton(root, close);
    PopAnimator(root, {"Panel", at, {}});
}

// ---- Tutorials ----

// The hand-drawn arrow of a swipe step, moving the way to swipe.
void SwipeStep(Transform* parent, const std::string& name, const std::string& caption, float angle) {
    // Steps start inactive; the Active tracks of SwipeClip show them. 90 turns the arrow up and
    // -90 turns it down, and its resting height of 40 is repeated in SwipeClip.
    GameObject* step = Node(name, parent, {600, 400}, {0, -380});
    Img("Bubble", step->transform(), "panel_light", {440, 110}, {0, -120});
    Label("Text", step->transform(), caption, {420, 90}, {0, -118}, 40);
    Image* arrow = Img("Arrow", step->transform(), "route_arrow", {120, 120}, {0, 40});
    arrow->transform()->SetLocalRotation(angle);
    step->SetActive(false);
}

// Makes one looping state. `shown` names the step to display, and `dy` is the half length of the
// arrow's travel, signed by its direction.
std::shared_ptr<AnimationClip> SwipeClip(const std::string& state, const std::string& shown, float dy) {
    auto clip = std::make_shared<AnimationClip>(state, 1.0f, true);
    // Both steps are keyed in every state, so entering one state also hides the step of the last.
    // With an empty `shown` neither name matches and both are off.
    for (const char* step : {"Swipe1", "Swipe2"})
        clip->AddTrack(step, AnimProperty::Active).KeyActive(0, shown == step);
    if (!shown.empty()) {
        const std::string arrow = shown + "/Arrow";
        // The arrow moves about its resting height of 40: with dy = 60 from -20 up to 100, with dy
        // = -60 from 100 down to -20. It then waits from 0.7 to the end of the clip.
        clip->AddTrack(arrow, AnimProperty::AnchoredPosition)
            .Key(0, Vec2{0, 40 - dy}, KeyEase::EaseInOut)
            .Key(0.7f, Vec2{0, 40 + dy}, KeyEase::EaseInOut)
            .Key(1.0f, Vec2{0, 40 + dy});
        // The arrow fades out while it waits and is clear at both ends of the loop, so its jump
        // back to the start is not seen.
        clip->AddTrack(arrow, AnimProperty::Alpha).Key(0, 0.0f).Key(0.2f, 1.0f).Key(0.7f, 1.0f).Key(1.0f, 0.0f);
    }
    return clip;
}

void BuildTutorial(GameObject& root) {
    // There is no dim, popup component or close button on this root; it only shows what the
    // animator's current state says.
    Root(root, "PopupTutorial");
    // The player swipes through it: nothing here takes a touch.
    SwipeStep(root.transform(), "Swipe1", "Swipe up!", 90);
    SwipeStep(root.transform(), "Swipe2", "Now swipe down!", -90);
    // The state names are what a caller plays by, and they have to stay as they are. The empty
    // state between the two steps hides both of them.
    auto controller = std::make_shared<AnimatorController>("Tutorial");
    controller->AddState("Tutorial - 1", SwipeClip("Tutorial - 1", "Swipe1", 60));
    controller->AddState("Tutorial - Empty", SwipeClip("Tutorial - Empty", "", 0));
    controller->AddState("Tutorial - 2", SwipeClip("Tutorial - 2", "Swipe2", -60));
    root.AddComponent<Animator>()->SetRuntimeAnimatorController(controller);
}

void BuildTutorial2(GameObject& root) {
    Root(root, "PopupTutorial2");
    // The base class is enough, as the one thing this popup does is close. For the same reason
    // Bind needs no cast here.
    auto* popup = root.AddComponent<PopupClose>();
    Blocker(root);
    const float h = 560;
    GameObject* panel = Panel(root, {560, h}, {0, 0});
    Transform* p = panel->transform();
    Img("Burst", p, "coin_burst", {360, 360}, {0, 90}, Color(1, 0.93f, 0.6f, 0.9f));
    Img("Gift", p, "gift", {170, 170}, {0, 96});
    Label("Text", p, "Pick up the gift first, then take it home!", {480, 110}, {0, -70}, 34);
    Button* ok = WideButton("BtnOk", p, "button_green", {260, 110}, {0, -190}, "OK", Color::FromRGB(0x2F6B1E));
    BindSound(ok, popup, "Button");
    Bind(ok, popup, &PopupClose::Close);
    Ribbon(p, h, 480);
    RimmedLabel("Title", p, "Christmas", {420, 80}, {0, h / 2 - 2}, 44, Color::FromRGB(0x8E1F1F));
    // The back key presses OK, so both ways out run the same sound and the same Close.
    SetCloseButton(root, ok);
    PopAnimator(root, {"Panel", {0, 0}, {}});
}

// ---- Busy ----

void BusyContent(Transform* parent) {
    // Shared by the busy popup and the indicator. Both animate it by the path "Box/Fish", so these
    // two names must not change alone.
    GameObject* box = Node("Box", parent, {220, 220}, {0, 0});
    Img("Back", box->transform(), "panel_light", {220, 220});
    Img("Fish", box->transform(), "fish_big", {130, 130}, {0, 18});
    Label("Text", box->transform(), "Wait...", {200, 40}, {0, -74}, 28);
}

// `path` is counted from the object that carries the animator: the popup's root in BuildBusy, the
// overlay in BuildIndicator. The fish makes one full turn a second.
std::shared_ptr<AnimatorController> BusyController(const std::string& path) {
    auto clip = std::make_shared<AnimationClip>("Busy", 1.0f, true);
    clip->AddTrack(path, AnimProperty::LocalRotation).Key(0, 0.0f).Key(1.0f, -360.0f);
    auto controller = std::make_shared<AnimatorController>("Busy");
    controller->AddState("Busy", clip);
    return controller;
}

void BuildBusy(GameObject& root) {
    Root(root, "PopupIndicator");
    Blocker(root, Color(0, 0, 0, 0.3f));
    BusyContent(root.transform());
    // Nothing to close while busy.
    root.AddComponent<CloseButton>();
    root.AddComponent<Animator>()->SetRuntimeAnimatorController(BusyController("Box/Fish"));
}

// The singleton's own canvas over everything, kept across scene loads.
void BuildIndicator(GameObject& root) {
    root.SetName("Indicator");
    auto* canvas = root.AddComponent<Canvas>();
    // Well above the 100 of the canvas BuildPopups makes, so it covers the popups there too.
    canvas->sortingOrder = 1000;
    auto* scaler = root.AddComponent<CanvasScaler>();
    scaler->matchWidthOrHeight = 0.5f;
    auto* indicator = root.AddComponent<Indicator>();

    GameObject* overlay = GameObject::CreateUI("Overlay", root.transform());
    Stretch(overlay);
    auto* catcher = overlay->AddComponent<Image>();  // takes the touches, drawn clear
    catcher->color = Color(0, 0, 0, 0);
    // The catcher above takes the touches with zero alpha and this image does the darkening, so
    // the popup code can change the dimming without affecting the touch block.
    GameObject* black = GameObject::CreateUI("Black", overlay->transform());
    Stretch(black);
    auto* dim = black->AddComponent<Image>();
    dim->color = Color(0, 0, 0, 50.0f / 255.0f);
    dim->raycastTarget = false;
    BusyContent(overlay->transform());
    overlay->AddComponent<Animator>()->SetRuntimeAnimatorController(BusyController("Box/Fish"));

    // Made after the overlay and so drawn over it. It begins clear and switched off.
    GameObject* fade = GameObject::CreateUI("Fade", root.transform());
    Stretch(fade);
    auto* cover = fade->AddComponent<Image>();
    cover->color = Color(0, 0, 0, 0);
    fade->SetActive(false);

    indicator->indicator = overlay;
    indicator->imgBlack = dim;
    indicator->imgFade = cover;
}

// A holder is an empty, inactive, screen-filling object that knows its template. Templates must be
// registered before this call, because they are looked up by name here. A null `templ` leaves the
// holder without one, for a caller that provides it later.
QVAutoLoader* Holder(const std::string& name, Transform* parent, const char* templ) {
    GameObject* go = GameObject::CreateUI(name, parent);
    Stretch(go);
    // Switched off before the loader is added, so the loader is never active while its template is
    // still unset.
    go->SetActive(false);
    auto* holder = go->AddComponent<QVAutoLoader>();
    if (templ) holder->templateForLoad = Resources::Load<Prefab>(templ);
    return holder;
}

}  // namespace

void PopupPrefabs::Register() {
    // The first template stands for the whole set: once it is registered, later calls return at
    // once. A template added below is covered by the same test as long as this one stays in the
    // list.
    if (Resources::Load<Prefab>(kResult)) return;
    Resources::RegisterPrefab(kResult, BuildResult, true);
    Resources::RegisterPrefab(kFail, BuildFail, true);
    Resources::RegisterPrefab(kBonus, BuildBonus, true);
    Resources::RegisterPrefab(kGetFishes, BuildGetFishes, true);
    Resources::RegisterPrefab(kAdWatchBonus, BuildAdWatchBonus, true);
    Resources::RegisterPrefab(kTutorial, BuildTutorial, true);
    Resources::RegisterPrefab(kTutorial2, BuildTutorial2, true);
    Resources::RegisterPrefab(kBusy, BuildBusy, true);
    Resources::RegisterPrefab(kIndicator, BuildIndicator, true);
}

// Builds in the order the parts depend on each other: templates, canvas, registry with its
// holders, sound, and last the back key's list, which refers to the holders. Nothing is opened
// here; the holders stay inactive.
PopupSceneObjects BuildPopups(Transform* popupCanvas) {
    // Has to come first, since Holder looks up each template by its name.
    PopupPrefabs::Register();
    PopupSceneObjects out;

    Transform* parent = popupCanvas;
    // Without a canvas from the caller the popups get one of their own, ordered at 100.
    if (!parent) {
        GameObject* canvasGo = GameObject::CreateUI("PopupCanvas");
        auto* canvas = canvasGo->AddComponent<Canvas>();
        canvas->sortingOrder = 100;
        canvasGo->AddComponent<CanvasScaler>();
        parent = canvasGo->transform();
    }
    out.popupCanvas = parent->gameObject();

    GameObject* registryGo = GameObject::CreateUI("PopupController", parent);
    Stretch(registryGo);
    auto* popups = registryGo->AddComponent<PopupController>();
    Transform* at = registryGo->transform();
    // Later siblings draw on top: the level-end popups lowest, the busy panel highest.
    popups->m_popupTutorial = out.tutorial = Holder("PopupTutorial", at, PopupPrefabs::kTutorial);
    // Each holder is stored twice, in the registry for the play code and in the returned struct
    // for whoever called the build.
    popups->m_popupReult = out.result = Holder("PopupResult", at, PopupPrefabs::kResult);
    popups->m_popupFail = out.fail = Holder("PopupFail", at, PopupPrefabs::kFail);
    popups->m_popupTutorial2 = out.tutorial2 = Holder("PopupTutorial2", at, PopupPrefabs::kTutorial2);
    popups->m_popupAdWatchBonus = out.adWatchBonus = Holder("PopupAdWatchBonus", at, PopupPrefabs::kAdWatchBonus);
    popups->m_popupBonus = out.bonus = Holder("PopupBonus", at, PopupPrefabs::kBonus);
    popups->m_popupGetFishes = out.getFishes = Holder("PopupGetFishes", at, PopupPrefabs::kGetFishes);
    // The exit popup comes with the settings popups; its holder already answers the back key.
    popups->m_popupExit = out.exit = Holder("PopupExit", at, nullptr);
    popups->m_popupIndicator = out.busy = Holder("PopupIndicator", at, PopupPrefabs::kBusy);
    out.popups = popups;

    // Music on one source, effects on two channels.
    GameObject* soundGo = GameObject::Create("SoundManager");
    // The three sources live on child objects of this one, so they go wherever the manager goes.
    auto* sound = soundGo->AddComponent<SoundManager>();
    // Play on awake is off, so a source is silent until it is told to play.
    auto source = [&](const char* name, bool loop, float volume) {
        GameObject* go = GameObject::Create(name, soundGo->transform());
        auto* s = go->AddComponent<AudioSource>();
        s->SetPlayOnAwake(false);
        s->SetLoop(loop);
        s->SetVolume(volume);
        return s;
    };
    // Only the music loops. It starts at the manager's own fade-in volume, while the effect
    // channels are at 1 and leave the balance to the volume of each clip.
    sound->m_bgSound = source("Bg", true, SoundManager::kFadeInVolume);
    sound->m_fxSound = source("Fx", false, 1);
    sound->m_fxSound2 = source("Fx2", false, 1);
    for (const char* name : {"MainBg", "NormalBg", "DarkBg", "TimeBg", "XMasBg"})
        if (AudioClip* clip = AudioClips::Load(name)) sound->m_bgAudioClips.push_back(clip);
    // The fanfares sound in full; the cat's step, heard on every tile, stays soft.
    const std::pair<const char*, float> effects[] = {{"Button", 0.8f}, {"Step", 0.35f},  {"Hint", 0.9f},
                                                     {"WinFx", 1.0f},  {"FailFx", 1.0f}, {"Switch1", 0.7f},
                                                     {"Switch2", 0.7f}, {"Coin", 0.8f}};
    for (const auto& [name, volume] : effects)
        if (AudioClip* clip = AudioClips::Load(name)) {
            // Clip and volume are added together or not at all, so the two lists keep matching
            // indexes when a sound cannot be loaded.
            sound->m_fxAudioClips.push_back(clip);
            sound->m_fxVolumes.push_back(volume);
        }
    out.sound = sound;

    // The back key answers the popup listed first: the ones that open over others come first.
    GameObject* backGo = GameObject::Create("BackKeyController");
    // The entries refer to the holders' objects rather than to the popups, which do not exist
    // until a holder has built its template.
    auto* back = backGo->AddComponent<BackKeyController>();
    // The first-run tutorial is not listed: it is part of the game screen, whose back button the key presses.
    for (QVAutoLoader* h : {out.busy.get(), out.getFishes.get(), out.bonus.get(), out.adWatchBonus.get(),
                            out.tutorial2.get(), out.result.get(), out.fail.get()})
        back->m_objects.push_back({h->gameObject(), false, false, false});
    // The exit popup follows the others, so any open popup listed before it gets the key first.
    back->m_objects.push_back({out.exit->gameObject(), false, true, false});
    // Runs after the exit holder exists and has its entry, as it receives that holder along with
    // the registry and the back key's list.
    SettingPopupPrefabs::AddHolders(*popups, at, out.exit.get(), back);
    out.backKey = back;
    return out;
}

// The building blocks, for the template builders in the other popup files.
namespace popupkit {
// The header declares these extern, which gives them external linkage; a plain const here would be
// private to the file. The first two copy the file's own colours, which are defined higher up and
// so already have their values.
const Color kBrown = ::kBrown;
const Color kBrownSoft = ::kBrownSoft;
const Color kRibbonRim = Color::FromRGB(0x8E1F1F);
const Color kGreenRim = Color::FromRGB(0x2F6B1E);

// The leading :: selects the file's own version. Without it these wrappers would call themselves.
// Default arguments stand only in the header, since C++ does not allow them to be given again
// here.
void Root(GameObject& root, const std::string& name) { ::Root(root, name); }
GameObject* Node(const std::string& name, Transform* parent, Vec2 size, Vec2 at) { return ::Node(name, parent, size, at); }
Image* Img(const std::string& name, Transform* parent, const std::string& art, Vec2 size, Vec2 at, Color color) {
    return ::Img(name, parent, art, size, at, color);
}
Text* Label(const std::string& name, Transform* parent, const std::string& text, Vec2 size, Vec2 at, int fontSize,
            Color color, bool bold) {
    return ::Label(name, parent, text, size, at, fontSize, color, bold);
}
Text* RimmedLabel(const std::string& name, Transform* parent, const std::string& text, Vec2 size, Vec2 at, int fontSize,
                  Color rim) {
    return ::RimmedLabel(name, parent, text, size, at, fontSize, rim);
}
Button* MakeButton(const std::string& name, Transform* parent, const std::string& art, Vec2 size, Vec2 at) {
    return ::MakeButton(name, parent, art, size, at);
}
Button* WideButton(const std::string& name, Transform* parent, const std::string& art, Vec2 size, Vec2 at,
                   const std::string& caption, Color rim) {
    return ::WideButton(name, parent, art, size, at, caption, rim);
}
void BindSound(Button* button, PopupClose* popup, const std::string& clip) { ::BindSound(button, popup, clip); }
void SetCloseButton(GameObject& root, Button* button) { ::SetCloseButton(root, button); }
// Other files get the standard dim only; the choice of colour stays inside this file.
Image* Blocker(GameObject& root) { return ::Blocker(root); }
GameObject* Panel(GameObject& root, Vec2 size, Vec2 at) { return ::Panel(root, size, at); }
Image* Ribbon(Transform* panel, float h, float width) { return ::Ribbon(panel, h, width); }
// No riders can be passed from outside, so those templates put their captions inside the panel if
// they are to scale with it. The root still needs the children "Panel" and "Dim" from the
// functions above.
void PopAnimator(GameObject& root, Vec2 panelAt) { ::PopAnimator(root, {"Panel", panelAt, {}}); }
QVAutoLoader* Holder(const std::string& name, Transform* parent, const char* templ) { return ::Holder(name, parent, templ); }
}  // namespace popupkit
