// The splash scene's objects, field values, layout, animation and art.
#include "scenes/SplashScene.h"
#include "scenes/SceneKit.h"

#include <memory>
#include <string>

#include "_Scripts/SplashScene.h"
#include "_Scripts/_Utils/AnimatorCallback.h"
#include "_Scripts/_Utils/EventSystemDragModifier.h"
#include "_Scripts/_Utils/SetResolution.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

using scenekit::Place;
using scenekit::Stretch;

// Builds the whole splash scene in one pass: camera, event system, canvas, the animated group,
// then the start-up object, which is handed the parts it works with. Clip and layout are joined by
// name alone: the tracks of SplashClip name children of "SplashGroup", so renaming one side
// silently parts it from the other. Build never plays the "Splash" state itself; it passes the
// AnimatorCallback, the bar's fill and the loading caption to the SplashScene component and
// returns that component to the caller.
const Color kBrown = Color::FromRGB(0x5B3A29);
const Color kCream = Color::FromRGB(0xFFF4DC);



Image* Picture(const std::string& name, Transform* parent, const std::string& art, Vec2 anchor, Vec2 pos, Vec2 size) {
    GameObject* go = GameObject::CreateUI(name, parent);
    Place(go, anchor, pos, size);
    auto* img = go->AddComponent<Image>();
    if (!art.empty()) img->SetSprite(Sprites::Load(art));
    // These pictures are only looked at, so they let taps through.
    img->raycastTarget = false;
    return img;
}

Text* Caption(const std::string& name, Transform* parent, const std::string& value, int size, Color color, Vec2 pos,
              Vec2 rect) {
    GameObject* go = GameObject::CreateUI(name, parent);
    Place(go, {0.5f, 0.5f}, pos, rect);
    auto* t = go->AddComponent<Text>();
    t->text = value;
    t->fontSize = size;
    t->fontStyle = FontStyle::Bold;
    t->color = color;
    t->alignment = TextAnchor::MiddleCenter;
    t->horizontalOverflow = HorizontalWrapMode::Overflow;
    t->raycastTarget = false;
    return t;
}

// The studio logo pops in, the cat peeks over it, and the loading bar's frame shows at the end.
std::shared_ptr<AnimationClip> SplashClip() {
    auto clip = std::make_shared<AnimationClip>("Splash", 2.0f, false);
    clip->AddTrack("Logo", AnimProperty::LocalScale)
        .Key(0, Vec2{0.4f, 0.4f})
        .Key(0.55f, Vec2{1.0f, 1.0f}, KeyEase::OutBack);
    clip->AddTrack("Logo", AnimProperty::Alpha).Key(0, 0.0f).Key(0.35f, 1.0f, KeyEase::EaseOut);
    // Two equal keys hold the cat still until 0.55, when the logo reaches full size; with the
    // first alone it would drift from the start. The last key equals the position set in Build, so
    // change both together.
    clip->AddTrack("Cat", AnimProperty::AnchoredPosition)
        .Key(0, Vec2{150, 20})
        .Key(0.55f, Vec2{150, 20})
        .Key(0.95f, Vec2{150, 180}, KeyEase::OutBack);
    clip->AddTrack("Cat", AnimProperty::Alpha).Key(0, 0.0f).Key(0.55f, 0.0f).Key(0.7f, 1.0f);
    clip->AddTrack("Maker", AnimProperty::Alpha).Key(0, 0.0f).Key(0.8f, 0.0f).Key(1.2f, 1.0f, KeyEase::EaseOut);
    // Held the same way until 0.8, then raised by 20 to the -160 that Build gives it.
    clip->AddTrack("Maker", AnimProperty::AnchoredPosition)
        .Key(0, Vec2{0, -180})
        .Key(0.8f, Vec2{0, -180})
        .Key(1.2f, Vec2{0, -160}, KeyEase::EaseOut);
    // The clip lasts 2.0, so this key must stay below that for the frame to show before the end.
    clip->AddTrack("BarFrame", AnimProperty::Active).KeyActive(0, false).KeyActive(1.95f, true);
    return clip;
}

}  // namespace

SplashSceneObjects SplashSceneBuilder::Build() {
    SplashSceneObjects out;

    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    auto* cam = camGo->AddComponent<Camera>();
    cam->backgroundColor = kCream;

    GameObject* esGo = GameObject::Create("EventSystem");
    esGo->AddComponent<EventSystem>();
    esGo->AddComponent<EventSystemDragModifier>();
    esGo->AddComponent<SetResolution>();

    GameObject* canvasGo = GameObject::CreateUI("Canvas");
    auto* canvas = canvasGo->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::ScreenSpaceOverlay;
    canvasGo->AddComponent<CanvasScaler>();
    Transform* root = canvasGo->transform();

    GameObject* bgGo = GameObject::CreateUI("Background", root);
    Stretch(bgGo);
    auto* bg = bgGo->AddComponent<Image>();
    bg->color = kCream;
    bg->raycastTarget = false;

    // The animated group: the logo, the cat peeking over it and the maker's name.
    GameObject* groupGo = GameObject::CreateUI("SplashGroup", root);
    Stretch(groupGo);
    // Made before the logo, so it is drawn behind it. As it rises from y 20 to 180, its top edge
    // goes from 115 to 275, past the logo's top at 260.
    Image* cat = Picture("Cat", groupGo->transform(), "cat_face_1", {0.5f, 0.5f}, {150, 180}, {190, 190});
    cat->color.a = 0;
    Image* logo = Picture("Logo", groupGo->transform(), "logo_studio", {0.5f, 0.5f}, {0, 60}, {400, 400});
    logo->color.a = 0;
    Text* maker = Caption("Maker", groupGo->transform(), "QUILLVANE", 46, kBrown, {0, -160}, {600, 70});
    maker->color.a = 0;

    // The loading bar: its frame appears as the animation ends, the fill and caption with the load.
    GameObject* frameGo = GameObject::CreateUI("BarFrame", groupGo->transform());
    Place(frameGo, {0.5f, 0.0f}, {0, 180}, {480, 40});
    auto* frame = frameGo->AddComponent<Image>();
    frame->SetSprite(Sprites::Load("progress_bar_bg"));
    frame->type = Image::Type::Sliced;
    frame->raycastTarget = false;
    // The clip switches the frame on at 1.95. The fill is its child and cannot show earlier, even
    // if the load switches it on.
    frameGo->SetActive(false);
    Image* fill = Picture("Progress", frameGo->transform(), "progress_bar_fill", {0.5f, 0.5f}, {0, 0}, {480, 40});
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->fillOrigin = Image::OriginLeft;
    // The fill is cut from the left by this fraction: 0.25 would show the first 120 of its 480
    // width.
    fill->fillAmount = 0;
    fill->gameObject()->SetActive(false);
    Text* loading = Caption("TextLoading", root, "Loading 0%", 30, kBrown, {0, 0}, {480, 50});
    // Caption anchors to the middle, so a second Place moves the text to the foot. It spans 215 to
    // 265, just over the bar at 160 to 200, and hangs from the canvas, so the frame's state does
    // not hide it.
    Place(loading->gameObject(), {0.5f, 0.0f}, {0, 240}, {480, 50});
    loading->gameObject()->SetActive(false);

    auto* animator = groupGo->AddComponent<Animator>();
    auto controller = std::make_shared<AnimatorController>("Splash");
    auto clip = SplashClip();
    // The rest pose holds the logo hidden until the splash state is played.
    auto idle = std::make_shared<AnimationClip>("Idle", 0.0f, false);
    // Only the logo is held here; the cat and the maker's name stay hidden through the zero alpha
    // set on them above.
    idle->AddTrack("Logo", AnimProperty::Alpha).Key(0, 0.0f);
    controller->AddState("Idle", idle);
    controller->AddState("Splash", clip);
    animator->SetRuntimeAnimatorController(controller);
    auto* player = groupGo->AddComponent<AnimatorCallback>();

    // The start-up, with the splash sound silent until it is enabled.
    GameObject* splashGo = GameObject::Create("Splash");
    auto* sound = splashGo->AddComponent<AudioSource>();
    // If the sound cannot be loaded, the source just stays without a clip and the start-up is
    // built all the same.
    if (AudioClip* c = AudioClips::Load("Splash")) sound->SetClip(c);
    sound->SetPlayOnAwake(true);
    sound->SetEnabled(false);
    auto* splash = splashGo->AddComponent<SplashScene>();
    splash->m_progress = fill;
    splash->m_textLoading = loading;
    splash->m_animator = player;
    out.splash = splash;
    return out;
}
