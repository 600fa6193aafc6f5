// The game scene's objects, field values, layout, animations and art.
#include "scenes/GameScene.h"
#include "scenes/SceneKit.h"
#include "scenes/NativeAdViews.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "_Scripts/BottomChapter.h"
#include "_Scripts/ButtonChapter.h"
#include "_Scripts/CanvasChapter.h"
#include "_Scripts/CanvasTitle.h"
#include "_Scripts/CloseButton.h"
#include "_Scripts/GameManager.h"
#include "_Scripts/LevelCell.h"
#include "_Scripts/ObjectController.h"
#include "_Scripts/RunAnimation.h"
#include "_Scripts/Static.h"
#include "_Scripts/ThemeSetting.h"
#include "_Scripts/TileManager.h"
#include "_Scripts/_Popup/PopupController.h"
#include "_Scripts/_Utils/AnimatorCallback.h"
#include "_Scripts/_Utils/BackKeyController.h"
#include "_Scripts/_Utils/EventSystemDragModifier.h"
#include "_Scripts/_Utils/HideWithScreen.h"
#include "Quillvane/QVAutoLoader.h"
#include "_Scripts/_Utils/LevelListAdapter.h"
#include "_Scripts/_Utils/PolylineOverlay.h"
#include "_Scripts/_Utils/SetResolution.h"
#include "_Scripts/_Utils/SoundManager.h"
#include "_Scripts/_Utils/Switch.h"
#include "engine/anim/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "scenes/BoardScene.h"
#include "scenes/PopupScene.h"
#include "scenes/SettingPopupScene.h"
#include "scenes/SupporterPanelTemplate.h"

using namespace engine;

namespace {

using scenekit::Place;
using scenekit::Art;

// ---- Look ----

const Color kBrown = Color::FromRGB(0x5B3A29);
const Color kDeepBrown = Color::FromRGB(0x3E2418);
const Color kCream = Color::FromRGB(0xFFF6E0);
const Color kWhite = Color::White();
const Color kShade{0.24f, 0.14f, 0.09f, 0.55f};
const Color kCoverOrange = Color::FromRGB(0xFFA543);

// Canvas sorting: the screens, the shared frame over the list and the game, the popups, then the
// transition over everything.
constexpr int kScreenOrder = 0;
constexpr int kGameOrder = 5;
constexpr int kFrameOrder = 20;
constexpr int kPopupOrder = 100;
constexpr int kSwitchOrder = 200;

const char* const kModeNames[4] = {"NORMAL", "DARK", "TIME", "CHRISTMAS"};
const char* const kModeIcons[4] = {"cat_face_0", "star", "clock", "gift"};

GameSceneObjects& LastBuild() {
    static GameSceneObjects last;
    return last;
}

// ---- Building blocks ----


// The art of the screens the title does not show is rasterised after the title is up, a few
// milliseconds a frame, so the title takes taps sooner; whatever is left is finished at once
// when the player leaves the title.
class ArtQueue : public Behaviour {
public:
    Ref<GameObject> title;
    Ref<Switch> switcher;
    std::vector<std::pair<Ref<Image>, std::string>> images;
    std::vector<std::function<void()>> jobs;
    size_t nextImage = 0, nextJob = 0;
    static constexpr double kFrameBudgetMs = 6;

    bool done() const { return nextImage >= images.size() && nextJob >= jobs.size(); }
    // One unit of work; false when there was none left.
    bool Step() {
        if (nextImage < images.size()) {
            auto& [image, art] = images[nextImage++];
            if (Image* img = image.get()) img->SetSprite(Art(art));
            return true;
        }
        if (nextJob < jobs.size()) {
            jobs[nextJob++]();
            return true;
        }
        return false;
    }
    void Finish() {
        while (Step()) {
        }
    }
    void LateUpdate() override {
        if (done()) return;
        GameObject* t = title.get();
        Switch* sw = switcher.get();
        if (!t || !t->activeInHierarchy() || (sw && sw->m_isSwitching)) {
            Finish();
            return;
        }
        const auto start = std::chrono::steady_clock::now();
        while (std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() <
                   kFrameBudgetMs &&
               Step()) {
        }
    }
};

// While set, the building blocks hand their art to this queue instead of loading it.
ArtQueue* g_deferArt = nullptr;

void SetArt(Image* img, const std::string& art) {
    if (art.empty()) return;
    if (g_deferArt) g_deferArt->images.emplace_back(img, art);
    else img->SetSprite(Art(art));
}

Ref<ArtQueue>& LastQueue() {
    static Ref<ArtQueue> queue;
    return queue;
}

// A rectangle centred `pos` from an anchor point of its parent.

// Fills the parent, less the given insets (left, bottom, right, top).
RectTransform* Fill(GameObject* go, float left = 0, float bottom = 0, float right = 0, float top = 0) {
    RectTransform* rt = go->rectTransform();
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetOffsetMin({left, bottom});
    rt->SetOffsetMax({-right, -top});
    return rt;
}

// A band across the parent's width, `height` tall, its centre `y` from the anchor edge.
RectTransform* Band(GameObject* go, float anchorY, float y, float height) {
    RectTransform* rt = go->rectTransform();
    rt->SetAnchors({0, anchorY}, {1, anchorY});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetAnchoredPosition({0, y});
    rt->SetSizeDelta({0, height});
    return rt;
}

GameObject* Node(const std::string& name, Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
    GameObject* go = GameObject::CreateUI(name, parent);
    Place(go, anchor, pos, size);
    return go;
}

Image* Pic(const std::string& name, Transform* parent, const std::string& art, Vec2 anchor, Vec2 pos, Vec2 size,
           Color color = kWhite) {
    GameObject* go = Node(name, parent, anchor, pos, size);
    auto* img = go->AddComponent<Image>();
    SetArt(img, art);
    img->color = color;
    img->raycastTarget = false;
    return img;
}

Image* Sliced(const std::string& name, Transform* parent, const std::string& art, Vec2 anchor, Vec2 pos, Vec2 size,
              Color color = kWhite) {
    Image* img = Pic(name, parent, art, anchor, pos, size, color);
    img->type = Image::Type::Sliced;
    return img;
}

Image* FillPic(const std::string& name, Transform* parent, const std::string& art, Color color = kWhite) {
    GameObject* go = GameObject::CreateUI(name, parent);
    Fill(go);
    auto* img = go->AddComponent<Image>();
    SetArt(img, art);
    img->color = color;
    img->raycastTarget = false;
    return img;
}

void Outlined(Graphic* g, Color color, float distance = 2.5f) {
    auto* o = g->gameObject()->AddComponent<Outline>();
    o->effectColor = color;
    o->effectDistance = {distance, distance};
}

void Shadowed(Graphic* g, Color color = kShade, Vec2 offset = {0, -5}) {
    auto* s = g->gameObject()->AddComponent<Shadow>();
    s->effectColor = color;
    s->effectDistance = offset;
}

Text* Label(const std::string& name, Transform* parent, const std::string& value, int size, Color color, Vec2 anchor,
            Vec2 pos, Vec2 rect, TextAnchor align = TextAnchor::MiddleCenter, bool bold = true) {
    GameObject* go = Node(name, parent, anchor, pos, rect);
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

// A white label with a soft brown rim, the game's headline look.
Text* Headline(const std::string& name, Transform* parent, const std::string& value, int size, Vec2 anchor, Vec2 pos,
               Vec2 rect) {
    Text* t = Label(name, parent, value, size, kWhite, anchor, pos, rect);
    Outlined(t, kDeepBrown, 3);
    return t;
}

Button* Btn(const std::string& name, Transform* parent, const std::string& art, Vec2 anchor, Vec2 pos, Vec2 size,
            std::function<void()> onClick, bool sliced = false) {
    Image* img = Pic(name, parent, art, anchor, pos, size);
    img->raycastTarget = true;
    if (sliced) img->type = Image::Type::Sliced;
    auto* b = img->gameObject()->AddComponent<Button>();
    b->transition = Selectable::Transition::Scale;
    b->targetGraphic = img;
    if (onClick) b->onClick.AddPersistentListener(std::move(onClick));
    return b;
}

Canvas* ScreenCanvas(const std::string& name, Transform* parent, int order) {
    GameObject* go = GameObject::CreateUI(name, parent);
    auto* c = go->AddComponent<Canvas>();
    c->renderMode = RenderMode::ScreenSpaceOverlay;
    c->sortingOrder = order;
    go->AddComponent<CanvasScaler>();
    return c;
}

// The fish counter pill of the title, chapter and game screens.
Text* FishCounter(Transform* parent, Vec2 anchor, Vec2 pos) {
    Image* pill = Sliced("FishCount", parent, "panel_light", anchor, pos, {190, 72});
    Shadowed(pill, kShade, {0, -4});
    Pic("Fish", pill->transform(), "fish", {0, 0.5f}, {36, 2}, {74, 74});
    Text* count = Label("TextHintCount", pill->transform(), "0", 38, kBrown, {0.5f, 0.5f}, {26, 0}, {110, 60});
    return count;
}

// ---- Clips ----

// The cover slides in from the right, holds the screen through the swap and leaves to the left;
// the cat face pops up while it is covered.
std::shared_ptr<AnimationClip> SwitchClip() {
    auto clip = std::make_shared<AnimationClip>("Switch", 1.6f, false);
    clip->AddTrack("Cover", AnimProperty::AnchoredPosition)
        .Key(0, Vec2{800, 0})
        .Key(0.5f, Vec2{0, 0}, KeyEase::EaseOut)
        .Key(1.15f, Vec2{0, 0})
        .Key(1.6f, Vec2{-800, 0}, KeyEase::EaseIn);
    clip->AddTrack("Cover/Face", AnimProperty::LocalScale)
        .Key(0, Vec2{0, 0})
        .Key(0.3f, Vec2{0, 0})
        .Key(0.65f, Vec2{1, 1}, KeyEase::OutBack)
        .Key(1.1f, Vec2{1, 1})
        .Key(1.3f, Vec2{0.2f, 0.2f}, KeyEase::EaseIn);
    clip->AddTrack("Cover/Face", AnimProperty::LocalRotation)
        .Key(0.3f, -14.0f)
        .Key(0.65f, 6.0f, KeyEase::EaseOut)
        .Key(0.9f, 0.0f, KeyEase::EaseInOut);
    return clip;
}

// The title's curtain: a cover lifts off the title at the start of the scene, then a sparkle
// greets the emblem.
std::shared_ptr<AnimationClip> IntroClip() {
    auto clip = std::make_shared<AnimationClip>("Intro", 2.0f, false);
    clip->AddTrack("", AnimProperty::Alpha).Key(0, 1.0f).Key(0.4f, 1.0f).Key(0.95f, 0.0f, KeyEase::EaseIn);
    clip->AddTrack("Face", AnimProperty::LocalScale)
        .Key(0, Vec2{1, 1})
        .Key(0.3f, Vec2{1.15f, 1.15f}, KeyEase::EaseOut)
        .Key(0.7f, Vec2{0, 0}, KeyEase::EaseIn);
    clip->AddTrack("Sparkle", AnimProperty::LocalScale)
        .Key(0, Vec2{0, 0})
        .Key(0.8f, Vec2{0, 0})
        .Key(1.25f, Vec2{1.2f, 1.2f}, KeyEase::OutBack)
        .Key(2.0f, Vec2{1.4f, 1.4f});
    clip->AddTrack("Sparkle", AnimProperty::Alpha).Key(0, 0.0f).Key(0.8f, 0.0f).Key(1.1f, 1.0f).Key(2.0f, 0.0f);
    clip->AddTrack("Sparkle", AnimProperty::LocalRotation).Key(0.8f, 0.0f).Key(2.0f, 40.0f);
    return clip;
}

std::shared_ptr<AnimatorController> OneState(const std::string& name, std::shared_ptr<AnimationClip> clip) {
    auto controller = std::make_shared<AnimatorController>(name);
    // An empty rest state first, so nothing moves until the named state is played.
    controller->AddState("Idle", std::make_shared<AnimationClip>("Idle", 0.0f, false));
    controller->AddState(name, std::move(clip));
    return controller;
}

// ---- Themes ----

Color HexColor(const std::string& text) {
    if (text.size() != 7 || text[0] != '#') return kWhite;
    uint32_t v = 0;
    for (size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        int d = 0;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else return kWhite;
        v = v * 16 + static_cast<uint32_t>(d);
    }
    return Color::FromRGB(v);
}

Ref<Sprite> ThemeArt(const nlohmann::json& files, const char* key) {
    auto it = files.find(key);
    if (it == files.end() || !it->is_string()) return nullptr;
    std::string file = it->get<std::string>();
    if (file.size() > 4 && file.compare(file.size() - 4, 4, ".svg") == 0) file.resize(file.size() - 4);
    return Art(file);
}

// ---- The board frame ----

// Keeps the frame around the board: the board's rectangle on screen follows the level's size
// and the camera fit, so the guards, fences and corners are placed from it every frame.
class BoardFrameFitter : public Behaviour {
public:
    Ref<TileManager> board;
    Ref<Camera> camera;
    Ref<Canvas> canvas;
    Ref<RectTransform> frame;
    Ref<Image> corner;                       // the hub's guard corner, whose sprite the others copy
    std::vector<Ref<Image>> otherCorners;
    std::vector<Ref<RectTransform>> thick;   // the guard bars, sized by the cell size
    // The hills above and below the board, kept clear of it behind the fences.
    std::vector<Ref<RectTransform>> topHills, bottomHills;

    void LateUpdate() override { Fit(); }
    void Fit() {
        TileManager* tm = board.get();
        Camera* cam = camera.get();
        Canvas* cv = canvas.get();
        RectTransform* rt = frame.get();
        if (!tm || !cam || !cv || !rt) return;
        const int columns = std::max(1, tm->m_boardSize);
        const float w = static_cast<float>(columns);
        const float h = static_cast<float>(tm->Rows(columns));
        const Vec3 origin = tm->m_tileParent ? tm->m_tileParent->position() : Vec3{};
        const Vec3 a = cam->WorldToScreenPoint({origin.x - w, origin.y - h, 0});
        const Vec3 b = cam->WorldToScreenPoint({origin.x + w, origin.y + h, 0});
        const float s = std::max(0.0001f, cv->scaleFactor());
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        rt->SetAnchoredPosition({a.x / s, a.y / s});
        rt->SetSizeDelta({(b.x - a.x) / s, (b.y - a.y) / s});
        const float canvasHeight = static_cast<float>(Application::screenHeight()) / s;
        const float boardTop = b.y / s, boardBottom = a.y / s;
        for (const auto& r : topHills)
            if (RectTransform* hill = r.get())
                hill->SetAnchoredPosition({hill->anchoredPosition().x, boardTop - canvasHeight + 30 + hill->sizeDelta().y / 2});
        for (const auto& r : bottomHills)
            if (RectTransform* hill = r.get())
                hill->SetAnchoredPosition({hill->anchoredPosition().x, boardBottom - 30 - hill->sizeDelta().y / 2});
        // Bars a third of a cell thick, within reason, so a wide board keeps its outer cells.
        const float cell = (b.x - a.x) / s / w;
        const float t = std::clamp(cell * 0.3f, 7.0f, 20.0f);
        for (const auto& r : thick)
            if (RectTransform* bar = r.get()) {
                const Vec2 size = bar->sizeDelta();
                const bool vertical = bar->anchorMin().y != bar->anchorMax().y;
                bar->SetSizeDelta(vertical ? Vec2{t, size.y} : Vec2{size.x, t});
                const Vec2 at = bar->anchoredPosition();
                bar->SetAnchoredPosition(vertical ? Vec2{at.x < 0 ? -t / 2 : t / 2, at.y} : Vec2{at.x, at.y < 0 ? -t / 2 : t / 2});
            }
        if (Image* c = corner.get()) {
            for (const auto& other : otherCorners)
                if (Image* o = other.get(); o && o->sprite != c->sprite) o->SetSprite(c->sprite);
            c->rectTransform()->SetSizeDelta({t * 1.6f, t * 1.6f});
            for (const auto& other : otherCorners)
                if (Image* o = other.get()) o->rectTransform()->SetSizeDelta({t * 1.6f, t * 1.6f});
        }
    }
};

// ---- Screens ----

struct Build {
    GameSceneObjects out;
    ObjectController* hub = nullptr;
    Switch* switcher = nullptr;
    Ref<ObjectController> hubRef;
    Ref<Switch> switchRef;
    Transform* sceneRoot = nullptr;
};

void BuildTitle(Build& b, Transform* root) {
    GameObject* screenGo = GameObject::Create("Canvas Title", root);
    Canvas* canvas = ScreenCanvas("TitleCanvas", screenGo->transform(), kScreenOrder);
    Transform* t = canvas->transform();
    FillPic("Background", t, "bg_title");
    b.hub->m_canvas.push_back(screenGo);

    Pic("Emblem", t, "title_emblem", {0.5f, 1}, {0, -330}, {600, 380});
    auto* title = screenGo->AddComponent<CanvasTitle>();
    struct Lang {
        Ref<GameObject>* field;
        const char* name;
        const char* text;
    };
    // The fonts cover Latin and Hangul; the Japanese and Chinese titles use the Latin one.
    const Lang langs[5] = {{&title->m_titleEn, "TitleEn", "QUORREL : PIPKIN"},
                           {&title->m_titleKr, "TitleKr", "쿼렐 : 핍킨"},
                           {&title->m_titleJp, "TitleJp", "QUORREL : PIPKIN"},
                           {&title->m_titleCn1, "TitleCn1", "QUORREL : PIPKIN"},
                           {&title->m_titleCn2, "TitleCn2", "QUORREL : PIPKIN"}};
    for (const Lang& l : langs) {
        GameObject* go = Node(l.name, t, {0.5f, 1}, {0, -585}, {700, 110});
        Image* ribbon = Sliced("Ribbon", go->transform(), "popup_ribbon", {0.5f, 0.5f}, {0, 0}, {640, 104});
        Shadowed(ribbon);
        Headline("Text", go->transform(), l.text, 50, {0.5f, 0.5f}, {0, 6}, {620, 90});
        go->SetActive(false);
        *l.field = go;
    }
    Label("Tagline", t, "Swipe the cat home!", 32, kBrown, {0.5f, 1}, {0, -680}, {600, 50});

    Ref<ObjectController> hub = b.hubRef;
    Ref<Switch> sw = b.switchRef;
    Ref<CanvasTitle> titleRef(title);
    Button* start = Btn("BtnStart", t, "button_green", {0.5f, 0.5f}, {0, -150}, {400, 140},
                        [hub, sw] {
                            if (ObjectController* h = hub.get()) h->OnTitleButtonLogEvent("Start");
                            if (Switch* s = sw.get()) s->OnSwitch(0);
                        },
                        true);
    Shadowed(start->targetGraphic.get());
    Pic("Play", start->transform(), "button_round_play", {0.5f, 0.5f}, {-118, 4}, {92, 98});
    Headline("Text", start->transform(), "PLAY", 60, {0.5f, 0.5f}, {36, 6}, {240, 90});
    b.out.start = start;

    // The row of round buttons under the start.
    struct Round {
        const char* name;
        const char* art;
        const char* caption;
        std::function<void()> click;
    };
    const Round rounds[4] = {
        {"BtnFreeFish", "button_round_video", "FREE",
         [hub, titleRef] {
             if (ObjectController* h = hub.get()) h->OnTitleButtonLogEvent("Free Fish");
             if (CanvasTitle* c = titleRef.get()) c->GetFreeFish();
         }},
        {"BtnAdWatchBonus", "button_round_gift", "GIFTS",
         [hub] {
             if (ObjectController* h = hub.get()) h->ShowAdWatchBonus();
         }},
        {"BtnAchievement", "button_round_star", "STARS",
         [hub] {
             if (ObjectController* h = hub.get()) h->ShowAchievement();
         }},
        {"BtnMoreGames", "button_round_more", "MORE",
         [hub, titleRef] {
             if (ObjectController* h = hub.get()) h->OnTitleButtonLogEvent("More Games");
             if (CanvasTitle* c = titleRef.get()) c->OnClickMoreGames();
         }},
    };
    for (int i = 0; i < 4; ++i) {
        const float x = -225.0f + 150.0f * static_cast<float>(i);
        Button* r = Btn(rounds[i].name, t, rounds[i].art, {0.5f, 0.5f}, {x, -340}, {112, 120}, rounds[i].click);
        Headline("Caption", r->transform(), rounds[i].caption, 24, {0.5f, 0}, {0, -14}, {160, 34});
        if (i == 0) {
            b.out.freeFish = r;
            Pic("Fish", r->transform(), "fish", {1, 1}, {-6, -6}, {56, 56});
        }
        if (i == 2) b.hub->m_imageGameCenter = r->gameObject()->GetComponent<Image>();
    }
    Pic("Cat", t, "cat_idle", {0, 0}, {130, 150}, {170, 170});

    // The top bar: settings and the fish counter.
    Btn("BtnSetting", t, "button_round_settings", {0, 1}, {70, -75}, {96, 102}, [hub] {
        if (ObjectController* h = hub.get()) {
            h->OnTitleButtonLogEvent("Setting");
            h->ShowSetting();
        }
    });
    b.hub->m_textTitleHintCount = FishCounter(t, {1, 1}, {-115, -75});

    // The curtain that lifts off at the scene's start.
    // The transition's orange, as a plain colour: the title needs no more art to show.
    Image* curtain = FillPic("Intro", t, "", kCoverOrange);
    Pic("Face", curtain->transform(), "cat_face_0", {0.5f, 0.5f}, {0, 0}, {280, 280});
    Image* sparkle = Pic("Sparkle", curtain->transform(), "coin_burst", {0.5f, 1}, {0, -330}, {420, 420});
    sparkle->transform()->SetLocalScale({0, 0, 1});
    // The title takes taps through the lifting curtain.
    curtain->raycastTarget = false;
    auto* anim = curtain->gameObject()->AddComponent<Animator>();
    anim->SetRuntimeAnimatorController(OneState("Intro", IntroClip()));
    auto* player = curtain->gameObject()->AddComponent<AnimatorCallback>();
    auto* intro = curtain->gameObject()->AddComponent<RunAnimation>();
    intro->m_animator = player;
    intro->m_runAnimationName = "Intro";
    b.out.intro = intro;

    SettingPopupPrefabs::BuildPromotion(*b.hub, t);
    b.out.title = title;
    b.out.screens[0] = screenGo;
}

// One chapter button: the theme's house, the name, a progress bar and its per cent, a badge.
ButtonChapter* ChapterButton(Transform* page, GameMode mode, int chapter, int theme, Vec2 pos, Vec2 size,
                             const std::string& caption) {
    // Each mode's buttons wear a shade of their own.
    static const Color kShades[4] = {kWhite, {0.80f, 0.83f, 1.0f, 1}, {1.0f, 0.90f, 0.78f, 1}, {0.84f, 1.0f, 0.88f, 1}};
    Image* bg = Sliced("ButtonChapter" + std::to_string(chapter + 1), page, "chapter_button", {0.5f, 0.5f}, pos, size,
                       kShades[static_cast<int>(mode) & 3]);
    bg->raycastTarget = true;
    Shadowed(bg);
    GameObject* go = bg->gameObject();
    go->SetTag(ButtonChapter::kTag);
    Transform* t = go->transform();
    const float left = -size.x / 2;
    Pic("House", t, "theme_" + std::to_string(theme) + "_house", {0.5f, 0.5f}, {left + 82, 4}, {112, 112});
    Label("TextChapter", t, caption, 40, kBrown, {0.5f, 0.5f}, {left + 160 + 150, 28}, {300, 56}, TextAnchor::MiddleLeft);
    auto* button = go->AddComponent<ButtonChapter>();
    button->m_gameMode = mode;
    button->m_chapterIndex = chapter;
    button->m_themeIndex = theme;
    if (mode != GameMode::Christmas) {
        Image* track = Sliced("ProgressBg", t, "progress_bar_bg", {0.5f, 0.5f}, {left + 160 + 140, -30}, {280, 34});
        Image* fill = Pic("Progress", track->transform(), "progress_bar_fill", {0.5f, 0.5f}, {0, 0}, {280, 34});
        fill->type = Image::Type::Filled;
        fill->fillMethod = Image::FillMethod::Horizontal;
        fill->fillOrigin = Image::OriginLeft;
        fill->fillAmount = 0;
        button->m_imageComplete = fill;
        button->m_textComplete =
            Label("TextComplete", t, "0%", 34, kBrown, {0.5f, 0.5f}, {size.x / 2 - 70, -30}, {120, 50});
        Image* clear = Pic("Clear", t, "check", {0.5f, 0.5f}, {size.x / 2 - 60, 30}, {78, 78});
        clear->gameObject()->SetActive(false);
        button->m_imageClear = clear->gameObject();
    } else {
        Label("TextLevels", t, "500 festive levels", 30, Color::FromRGB(0x2D7D55), {0.5f, 0.5f},
              {left + 160 + 150, -28}, {300, 50}, TextAnchor::MiddleLeft);
        Pic("Cat", t, "cat_xmas_run_0", {0.5f, 0.5f}, {size.x / 2 - 80, 6}, {120, 120});
    }
    return button;
}

void BuildChapter(Build& b, Transform* root) {
    GameObject* screenGo = GameObject::Create("Canvas Chapter", root);
    Canvas* canvas = ScreenCanvas("ChapterCanvas", screenGo->transform(), kScreenOrder);
    Transform* t = canvas->transform();
    // The background takes the touch, so that a drag anywhere pages the strip.
    Image* bg = FillPic("Background", t, "bg_chapter");
    bg->raycastTarget = true;
    b.hub->m_canvas.push_back(screenGo);
    auto* screen = screenGo->AddComponent<CanvasChapter>();
    // The pages, their arrows and the mode tabs rise above the bottom banner (the back button and
    // the fish counter stay in the top bar): under it the tabs would be out of the player's reach.
    GameObject* liftGo = GameObject::CreateUI("BottomLift", t);
    Fill(liftGo);
    b.hub->m_moveBottom.push_back(liftGo->rectTransform());
    Transform* lift = liftGo->transform();

    GameObject* stripGo = Node("ScrollPanel", lift, {0.5f, 0.5f}, {0, CanvasChapter::kStripY}, {750, 1000});
    screen->m_scrollPanel = stripGo->rectTransform();
    const char* const caps[5] = {"Chapter 1", "Chapter 2", "Chapter 3", "Chapter 4", "Chapter 5"};
    for (int page = 0; page < 4; ++page) {
        GameObject* pageGo = Node(std::string("Page") + kModeNames[page], stripGo->transform(), {0.5f, 0.5f},
                                  {CanvasChapter::kPageWidth * static_cast<float>(page), 0}, {750, 1000});
        Transform* pt = pageGo->transform();
        Image* ribbon = Sliced("Ribbon", pt, "popup_ribbon", {0.5f, 1}, {0, -40}, {440, 96});
        Shadowed(ribbon);
        Headline("TextMode", ribbon->transform(), kModeNames[page], 46, {0.5f, 0.5f}, {0, 6}, {400, 80});
        const GameMode mode = static_cast<GameMode>(page);
        if (mode == GameMode::Christmas) {
            Pic("Tree", pt, "theme_5_hill_top", {0.5f, 0.5f}, {0, 170}, {560, 330});
            b.out.chapterButtons[3].push_back(
                ChapterButton(pt, mode, 0, 5, {0, -110}, {640, 190}, "X-Mas"));
            continue;
        }
        for (int c = 0; c < 5; ++c) {
            const float y = 300.0f - 168.0f * static_cast<float>(c);
            b.out.chapterButtons[static_cast<size_t>(page)].push_back(
                ChapterButton(pt, mode, c, c, {0, y}, {640, 150}, caps[c]));
        }
    }

    Ref<CanvasChapter> scr(screen);
    screen->m_btnLeft = Btn("BtnLeft", lift, "button_round_left", {0.5f, 0.5f}, {-300, 365}, {88, 94}, [scr] {
                            if (CanvasChapter* c = scr.get()) c->PrevPage();
                        })->gameObject();
    screen->m_btnRight = Btn("BtnRight", lift, "button_round_right", {0.5f, 0.5f}, {300, 365}, {88, 94}, [scr] {
                             if (CanvasChapter* c = scr.get()) c->NextPage();
                         })->gameObject();

    // The tabs along the bottom, one per mode, with the marker under the current one.
    GameObject* tabsGo = Node("BottomChapter", lift, {0.5f, 0}, {0, 78}, {750, 120});
    auto* bottom = tabsGo->AddComponent<BottomChapter>();
    Image* marker = Sliced("ImageOn", tabsGo->transform(), "progress_bar_fill", {0.5f, 0.5f}, {-276, -52}, {120, 18});
    screen->m_imageOn = marker->rectTransform();
    for (int i = 0; i < 4; ++i) {
        const float x = -276.0f + 184.0f * static_cast<float>(i);
        GameObject* slot = Node(std::string("Tab") + kModeNames[i], tabsGo->transform(), {0.5f, 0.5f}, {x, 0}, {176, 96});
        Button* tab = Btn("Button", slot->transform(), "tab_off", {0.5f, 0.5f}, {0, 0}, {176, 80}, [scr, i] {
            if (CanvasChapter* c = scr.get()) c->MovePage(i);
        });
        // The icon keeps to the tab's left end and the label to the room right of it, so that the
        // larger icon of the chosen tab leaves the label's first letter clear.
        Pic("Icon", tab->transform(), kModeIcons[i], {0.5f, 0.5f}, {-58, 0}, {52, 52});
        Label("Text", tab->transform(), kModeNames[i], i == 3 ? 16 : 22, kBrown, {0.5f, 0.5f}, {28, 0}, {112, 40});
        Image* on = Pic("Clicked", slot->transform(), "tab_on", {0.5f, 0.5f}, {0, 8}, {176, 80});
        Image* icon = Pic("Icon", on->transform(), kModeIcons[i], {0.5f, 0.5f}, {-58, 2}, {56, 56});
        Label("Text", on->transform(), kModeNames[i], i == 3 ? 16 : 22, Color::FromRGB(0xE8731A), {0.5f, 0.5f},
              {28, 2}, {112, 40});
        on->gameObject()->SetActive(false);
        screen->m_buttonChapters.push_back(tab);
        screen->m_clickedImage.push_back(on->gameObject());
        screen->m_clickedIcon.push_back(icon->transform());
        bottom->m_buttons.push_back(tab);
        bottom->m_clickedImage.push_back(on->gameObject());
        b.out.tabs.push_back(tab);
    }

    // The top bar: back to the title and the fish counter.
    Ref<ObjectController> hub = b.hubRef;
    Ref<Switch> sw = b.switchRef;
    Button* back = Btn("BtnBack", t, "button_round_back", {0, 1}, {70, -75}, {96, 102}, [hub, sw] {
        if (ObjectController* h = hub.get()) h->OnChapterButtonLogEvent("Back");
        if (Switch* s = sw.get()) s->OnReSwitch(1);
    });
    b.out.chapterBack = back;
    screenGo->AddComponent<CloseButton>()->m_closeBtn = back;
    b.hub->m_textChapterHintCount = FishCounter(t, {1, 1}, {-115, -75});

    screen->SetBottomButtons(0);
    b.out.chapter = screen;
    b.out.screens[1] = screenGo;
    screenGo->SetActive(false);
}

// The row template of the level list: five cells, the third with the banner border.
void BuildLevelRow(GameObject& root) {
    root.SetName("LevelRow");
    Place(&root, {0.5f, 1}, {0, 0}, {700, 150});
    for (int k = 0; k < 5; ++k) {
        GameObject* cellGo = Node("Cell" + std::to_string(k), root.transform(), {0.5f, 0.5f},
                                  {-272.0f + 136.0f * static_cast<float>(k), 0}, {130, 150});
        Transform* t = cellGo->transform();
        Image* banner = nullptr;
        if (k == 2) {
            banner = Pic("BannerBorder", t, "theme_0_banner_border", {0.5f, 0.5f}, {0, 0}, {720, 136});
            // A cream card inside the frame, so that the words read on every theme's sky (the
            // Dark one is navy).
            Sliced("Card", banner->transform(), "panel_light", {0.5f, 0.5f}, {0, 0}, {676, 96});
            Pic("Cat", banner->transform(), "cat_run_1", {0.5f, 0.5f}, {-250, 0}, {96, 96});
            Label("Text", banner->transform(), "Keep going!", 40, kBrown, {0.5f, 0.5f}, {20, 0}, {420, 60});
            Pic("Fish", banner->transform(), "fish", {0.5f, 0.5f}, {260, 0}, {80, 80});
            nativeads::BuildBanner(banner->gameObject());
            banner->gameObject()->SetActive(false);
        }
        Image* house = Pic("BtnLevel", t, "theme_0_house", {0.5f, 0.5f}, {0, 16}, {106, 106});
        house->raycastTarget = true;
        auto* button = house->gameObject()->AddComponent<Button>();
        button->targetGraphic = house;
        // A locked house turns a cool grey, opaque, so that no scenery shows through it.
        button->colors.disabledColor = {0.55f, 0.57f, 0.66f, 1.0f};
        Text* number = Label("TextLevel", t, "1", 34, kBrown, {0.5f, 0.5f}, {0, -52}, {120, 44});
        Outlined(number, kWhite, 2);
        Image* lock = Pic("Lock", t, "theme_0_locker", {0.5f, 0.5f}, {36, -8}, {46, 52});
        Image* complete = Pic("Complete", t, "complete_0", {0.5f, 0.5f}, {40, 50}, {56, 56});
        auto* cell = cellGo->AddComponent<LevelCell>();
        cell->m_btnLevel = button;
        cell->m_textLevel = number;
        cell->m_imageLock = lock;
        cell->m_imageComplete = complete;
        cell->m_boarderBanner = banner;
        lock->gameObject()->SetActive(false);
        complete->gameObject()->SetActive(false);
    }
}

void BuildLevelList(Build& b, Transform* root) {
    GameObject* screenGo = GameObject::Create("Canvas Level", root);
    Canvas* canvas = ScreenCanvas("LevelCanvas", screenGo->transform(), kScreenOrder);
    Transform* t = canvas->transform();
    FillPic("Background", t, "bg_game");
    b.hub->m_canvas.push_back(screenGo);

    // The mode's ribbon under the top bar: the decoration the switcher shows on this screen.
    for (int m = 0; m < 4; ++m) {
        GameObject* deco = GameObject::CreateUI(std::string("Mode") + kModeNames[m], t);
        Fill(deco);
        // Dark levels are listed at dusk; Christmas ones over snowy hills.
        if (m == static_cast<int>(GameMode::DarkMode)) FillPic("Dusk", deco->transform(), "", Color::FromRGB(0x1B2450, 0.42f));
        if (m == static_cast<int>(GameMode::Christmas)) {
            Pic("SnowL", deco->transform(), "theme_3_hill_bottom", {0, 0}, {187.5f, 110}, {375, 260});
            Pic("SnowR", deco->transform(), "theme_3_hill_bottom", {1, 0}, {-187.5f, 110}, {375, 260})
                ->transform()
                ->SetLocalScale({-1, 1, 1});
        }
        deco = Node("Header", deco->transform(), {0.5f, 1}, {0, -200}, {520, 100});
        Image* ribbon = Sliced("Ribbon", deco->transform(), "popup_ribbon", {0.5f, 0.5f}, {0, 0}, {500, 96});
        Shadowed(ribbon);
        Headline("Text", ribbon->transform(), kModeNames[m], 44, {0.5f, 0.5f}, {20, 6}, {340, 80});
        Pic("Icon", ribbon->transform(), kModeIcons[m], {0.5f, 0.5f}, {-170, 6}, {70, 70});
        deco->parent()->SetActive(false);
        b.hub->m_modeObjects.push_back(deco->parent());
    }

    // The scroll view with its recycling list.
    GameObject* viewGo = GameObject::CreateUI("Scroll View", t);
    Fill(viewGo, 0, 30, 0, 265);
    viewGo->AddComponent<RectMask2D>();
    auto* hit = viewGo->AddComponent<Image>();
    hit->color = Color::Clear();
    GameObject* contentGo = GameObject::CreateUI("Content", viewGo->transform());
    RectTransform* content = contentGo->rectTransform();
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetAnchoredPosition({0, 0});
    content->SetSizeDelta({0, 0});
    auto* scroll = viewGo->AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;
    scroll->vertical = true;
    auto* list = viewGo->AddComponent<ListView>();
    list->scrollRect = scroll;
    list->content = content;

    // The row template as the scene holds it (measured, never shown) and as clones are made.
    Prefab* rowPrefab = Resources::Load<Prefab>(GameScenePrefabs::kLevelRow);
    GameObject* templateGo = rowPrefab ? Instantiate(*rowPrefab, t) : nullptr;
    if (templateGo) templateGo->SetActive(false);

    auto* adapter = screenGo->AddComponent<LevelListAdapter>();
    adapter->m_template = templateGo;
    adapter->m_contents = content;
    adapter->m_params.scrollRect = scroll;
    adapter->m_params.listView = list;
    adapter->m_params.content = content;
    adapter->m_params.contentSpacing = 8;
    adapter->m_params.contentPadding.top = 16;
    // Room at the end for the banner over the list's last row.
    adapter->m_params.contentPadding.bottom = 140;
    adapter->m_params.rowTemplate = rowPrefab;
    if (templateGo) adapter->m_params.m_itemTemplate = templateGo->rectTransform();
    b.hub->m_levelListAdapter = adapter;
    b.out.levelList = adapter;
    b.out.screens[2] = screenGo;
    screenGo->SetActive(false);
}

// The game screen: the theme's scenery around the board, the hint button and the board's own
// screen pieces; the play object rides on this screen so that it runs only here.
void BuildGame(Build& b, Transform* root) {
    GameObject* screenGo = GameObject::Create("Canvas Game", root);
    Canvas* canvas = ScreenCanvas("GameCanvas", screenGo->transform(), kGameOrder);
    Transform* t = canvas->transform();
    b.hub->m_canvas.push_back(screenGo);
    ObjectController* hub = b.hub;

    // The sky bands and the ground, coloured by the theme.
    Image* top = Pic("TopBG", t, "", {0.5f, 1}, {0, 0}, {0, 0});
    constexpr float kTopBand = 220;
    Band(top->gameObject(), 1, -kTopBand / 2, kTopBand);
    hub->m_topBG = top;
    Transform* bottom = t;
    Image* bottomBg = Pic("BottomBG", bottom, "", {0.5f, 0}, {0, 0}, {0, 0});
    Band(bottomBg->gameObject(), 0, 110, 220);
    hub->m_bottomBG = bottomBg;
    Image* under = Pic("UnderBg", bottom, "", {0.5f, 0}, {0, 0}, {0, 0});
    Band(under->gameObject(), 0, 40, 80);
    hub->m_underBg = under;

    hub->m_hillT_L = Pic("HillT_L", t, "theme_0_hill_top", {0, 1}, {187.5f, -110}, {375, 220});
    hub->m_hillT_R = Pic("HillT_R", t, "theme_0_hill_top", {1, 1}, {-187.5f, -110}, {375, 220});
    hub->m_hillT_R->transform()->SetLocalScale({-1, 1, 1});
    hub->m_hillB_L = Pic("HillB_L", bottom, "theme_0_hill_bottom", {0, 0}, {187.5f, 100}, {375, 260});
    hub->m_hillB_R = Pic("HillB_R", bottom, "theme_0_hill_bottom", {1, 0}, {-187.5f, 100}, {375, 260});
    hub->m_hillB_R->transform()->SetLocalScale({-1, 1, 1});

    // The frame around the board, placed every frame from the board's rectangle on screen.
    GameObject* frameGo = GameObject::CreateUI("BoardFrame", t);
    Transform* f = frameGo->transform();
    auto fence = [&](const char* name, const char* art, float anchorY, float y) {
        Image* img = Pic(name, f, art, {0.5f, anchorY}, {0, 0}, {0, 0});
        Band(img->gameObject(), anchorY, y, 60);
        img->type = Image::Type::Tiled;
        return img;
    };
    hub->m_fenceT = fence("FenceT", "theme_0_fence_top", 1, 36);
    hub->m_fenceB = fence("FenceB", "theme_0_fence_bottom", 0, -36);
    hub->m_fenceB2 = Pic("FenceB2", bottom, "theme_0_fence_bottom", {0.5f, 0}, {0, 0}, {0, 0});
    Band(hub->m_fenceB2->gameObject(), 0, 30, 60);
    hub->m_fenceB2->type = Image::Type::Tiled;

    auto* fitter = frameGo->AddComponent<BoardFrameFitter>();
    auto bar = [&](const char* name, const char* art, Vec2 amin, Vec2 amax, Vec2 pos, Vec2 size) {
        Image* img = Pic(name, f, art, {0.5f, 0.5f}, {0, 0}, size);
        RectTransform* rt = img->rectTransform();
        rt->SetAnchors(amin, amax);
        rt->SetAnchoredPosition(pos);
        rt->SetSizeDelta(size);
        img->type = Image::Type::Tiled;
        fitter->thick.push_back(rt);
        return img;
    };
    // Top and bottom bars in two halves, the sides whole, each straddling the board's edge.
    hub->m_guardT_L = bar("GuardT_L", "theme_0_guard_top", {0, 1}, {0.5f, 1}, {0, 8}, {0, 16});
    hub->m_guardT_R = bar("GuardT_R", "theme_0_guard_top", {0.5f, 1}, {1, 1}, {0, 8}, {0, 16});
    hub->m_guardB_L = bar("GuardB_L", "theme_0_guard_bottom", {0, 0}, {0.5f, 0}, {0, -8}, {0, 16});
    hub->m_guardB_R = bar("GuardB_R", "theme_0_guard_bottom", {0.5f, 0}, {1, 0}, {0, -8}, {0, 16});
    hub->m_guardS_L = bar("GuardS_L", "theme_0_guard_side", {0, 0}, {0, 1}, {-8, 0}, {16, 0});
    hub->m_guardS_R = bar("GuardS_R", "theme_0_guard_side", {1, 0}, {1, 1}, {8, 0}, {16, 0});
    Image* corner = Pic("GuardT", f, "theme_0_guard_lt", {0, 1}, {0, 0}, {26, 26});
    hub->m_guardT = corner;
    fitter->corner = corner;
    const struct {
        Vec2 anchor;
        float angle;
    } others[3] = {{{1, 1}, -90}, {{1, 0}, 180}, {{0, 0}, 90}};
    for (const auto& o : others) {
        Image* c = Pic("GuardCorner", f, "theme_0_guard_lt", o.anchor, {0, 0}, {26, 26});
        c->transform()->SetLocalRotation(o.angle);
        fitter->otherCorners.push_back(c);
    }
    fitter->canvas = canvas;
    fitter->frame = frameGo->rectTransform();
    fitter->topHills = {hub->m_hillT_L->rectTransform(), hub->m_hillT_R->rectTransform()};
    fitter->bottomHills = {hub->m_hillB_L->rectTransform(), hub->m_hillB_R->rectTransform()};

    // The top bar's hint button with its count.
    Ref<ObjectController> hubRef = b.hubRef;
    Button* hint = Btn("BtnHint", t, "button_round_hint", {1, 1}, {-190, -75}, {96, 102}, [hubRef] {
        if (ObjectController* h = hubRef.get()) h->OnMainButtonLogEvent("Hint");
        if (TileManager* tm = TileManager::Instance()) tm->ShowHint();
    });
    Image* badge = Pic("Badge", hint->transform(), "panel_light", {1, 0}, {-4, 8}, {64, 44});
    badge->type = Image::Type::Sliced;
    hub->m_textMainHintCount = Label("TextHintCount", badge->transform(), "0", 28, kBrown, {0.5f, 0.5f}, {0, 0}, {60, 40});
    b.out.hint = hint;

    // The board, with its screen pieces on this canvas and the play object on this screen.
    BoardSceneObjects board = BoardScene::Build(t, screenGo->transform());
    fitter->board = board.board;
    fitter->camera = board.camera;
    // The sky band at the top is drawn over the board: the camera keeps the top row below it.
    if (TileManager* tm = board.board.get()) tm->m_clearTop = kTopBand;
    b.out.board = board.board;
    b.out.play = board.play;
    hub->m_mainCamera = board.camera;
    hub->m_endHouse = Art("theme_0_end_house");
    if (TileManager* tm = board.board.get()) {
        tm->m_switcher = b.switcher;
        // The wall lines wear the theme's texture in its own colours.
        tm->m_lineColor = kWhite;
        // The Time clock sits under the board on a pill of its own, in the bottom piece that
        // rises above the banner.
        GameObject* lift = GameObject::CreateUI("BottomHud", t);
        Fill(lift);
        hub->m_moveBottom.push_back(lift->rectTransform());
        if (GameObject* clock = tm->m_timer.get())
            if (RectTransform* rt = clock->rectTransform()) {
                clock->SetParent(lift, false);
                rt->SetAnchors({0.5f, 0}, {0.5f, 0});
                rt->SetAnchoredPosition({-95, 66});
                rt->SetSizeDelta({86, 86});
                Image* pill = Sliced("ClockPill", clock->transform(), "panel_light", {0.5f, 0.5f}, {95, 0}, {300, 92});
                Shadowed(pill, kShade, {0, -4});
                pill->transform()->SetSiblingIndex(0);
                Image* face = Pic("ClockFace", clock->transform(), "clock", {0.5f, 0.5f}, {0, 4}, {86, 86});
                face->transform()->SetSiblingIndex(1);
            }
    }
    // The back key presses the game's back button (set with the shared frame).
    screenGo->AddComponent<CloseButton>();
    b.out.screens[3] = screenGo;
    screenGo->SetActive(false);
}

// The shared frame of the level list and the game: the back buttons, the level caption and the
// settings button.
void BuildFrame(Build& b, Transform* root) {
    Canvas* canvas = ScreenCanvas("Canvas Main", root, kFrameOrder);
    Transform* t = canvas->transform();
    GameObject* frameGo = canvas->gameObject();
    b.hub->m_canvasMain = frameGo;
    Ref<ObjectController> hub = b.hubRef;
    Ref<Switch> sw = b.switchRef;

    Button* toChapter = Btn("BtnBackToChapter", t, "button_round_back", {0, 1}, {70, -75}, {96, 102}, [hub, sw] {
        if (ObjectController* h = hub.get()) h->OnMainButtonLogEvent("Back");
        if (Switch* s = sw.get()) s->OnReSwitch(2);
    });
    Button* toLevel = Btn("BtnBackToLevel", t, "button_round_back", {0, 1}, {70, -75}, {96, 102}, [hub, sw] {
        ObjectController* h = hub.get();
        if (h) h->OnMainButtonLogEvent("Back");
        Switch* s = sw.get();
        TileManager* tm = TileManager::Instance();
        if (!s || !tm || s->m_isSwitching) return;
        tm->BackToLevel();
        // Only a transition that really started swaps the frame's back buttons.
        if (h && s->m_isSwitching) {
            if (GameObject* go = h->m_btnBackToLevel.get()) go->SetActive(false);
            if (GameObject* go = h->m_btnBackToChapter.get()) go->SetActive(true);
        }
    });
    toLevel->gameObject()->SetActive(false);
    b.hub->m_btnBackToChapter = toChapter->gameObject();
    b.hub->m_btnBackToLevel = toLevel->gameObject();
    b.out.backToChapter = toChapter;
    b.out.backToLevel = toLevel;

    Image* caption = Sliced("MainTextLevelBg", t, "popup_ribbon", {0.5f, 1}, {-40, -75}, {300, 92});
    Shadowed(caption);
    b.hub->m_textLevel = Headline("TextLevel", caption->transform(), "Lv.1", 46, {0.5f, 0.5f}, {0, 6}, {260, 70});
    b.hub->m_mainTextLevelBg = caption->gameObject();
    caption->gameObject()->SetActive(false);

    Button* settings = Btn("BtnSetting", t, "button_round_settings", {1, 1}, {-70, -75}, {96, 102}, [hub] {
        if (ObjectController* h = hub.get()) {
            h->OnMainButtonLogEvent("Setting");
            h->ShowSetting();
        }
    });
    b.out.settings = settings;

    // The game screen and the level list answer the back key with these buttons.
    if (GameObject* game = b.out.screens[3].get())
        if (CloseButton* c = game->GetComponent<CloseButton>()) c->m_closeBtn = toLevel;
    if (GameObject* list = b.out.screens[2].get()) list->AddComponent<CloseButton>()->m_closeBtn = toChapter;
    frameGo->SetActive(false);
}

// The transition overlay, over everything: it takes every touch while it runs.
void BuildSwitch(Build& b, Transform* root) {
    Canvas* canvas = ScreenCanvas("Canvas Switch", root, kSwitchOrder);
    GameObject* overlay = GameObject::CreateUI("SwitchOverlay", canvas->transform());
    Fill(overlay);
    auto* blocker = overlay->AddComponent<Image>();
    blocker->color = Color::Clear();
    Image* cover = FillPic("Cover", overlay->transform(), "transition_cover");
    cover->rectTransform()->SetAnchoredPosition({800, 0});
    Image* face = Pic("Face", cover->transform(), "cat_face_0", {0.5f, 0.5f}, {0, 30}, {300, 300});
    face->transform()->SetLocalScale({0, 0, 1});
    auto* anim = overlay->AddComponent<Animator>();
    anim->SetRuntimeAnimatorController(OneState("Switch", SwitchClip()));
    auto* player = overlay->AddComponent<AnimatorCallback>();
    overlay->SetActive(false);
    b.switcher->m_animator = player;
    b.switcher->m_pipkinFace = face;
}

}  // namespace

void GameScenePrefabs::Register() {
    if (!Resources::Load<Prefab>(kLevelRow)) Resources::RegisterPrefab(kLevelRow, BuildLevelRow, true);
}

namespace {

nlohmann::json ThemeEntries() {
    std::ifstream in(std::string(Application::dataPath()) + "/art/themes.json");
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (!doc.is_object() || !doc.contains("themes") || !doc["themes"].is_array()) {
        Log::Error("themes.json is missing or unreadable: the chapters keep the scene's look");
        return nlohmann::json::array();
    }
    return doc["themes"];
}

ThemeSetting ThemeRecord(const nlohmann::json& entry) {
    ThemeSetting t;
    if (!entry.is_object()) return t;
    const nlohmann::json files = entry.value("files", nlohmann::json::object());
    t.m_hillT = ThemeArt(files, "hill_top");
    t.m_hillB = ThemeArt(files, "hill_bottom");
    t.m_fenceT = ThemeArt(files, "fence_top");
    t.m_fenceB = ThemeArt(files, "fence_bottom");
    t.m_guardT = ThemeArt(files, "guard_top");
    t.m_guardB = ThemeArt(files, "guard_bottom");
    t.m_guardLT = ThemeArt(files, "guard_lt");
    t.m_guardLS = ThemeArt(files, "guard_side");
    t.m_house = ThemeArt(files, "house");
    t.m_endHouse = ThemeArt(files, "end_house");
    t.m_bannerBoarder = ThemeArt(files, "banner_border");
    t.m_locker = ThemeArt(files, "locker");
    if (Sprite* line = ThemeArt(files, "line").get()) t.m_lineTexture = line->texture();
    t.m_underColor = HexColor(entry.value("under_color", std::string()));
    t.m_cameraColor = HexColor(entry.value("camera_color", std::string()));
    return t;
}

}  // namespace

std::vector<ThemeSetting> GameScene::LoadThemes() {
    std::vector<ThemeSetting> themes;
    for (const auto& entry : ThemeEntries()) themes.push_back(ThemeRecord(entry));
    return themes;
}

void GameScene::FinishLoading() {
    if (ArtQueue* q = LastQueue().get()) q->Finish();
}

const GameSceneObjects& GameScene::Last() { return LastBuild(); }

GameSceneObjects GameScene::Build() {
    GameScenePrefabs::Register();
    ::Build b;

    GameObject* esGo = GameObject::Create("EventSystem");
    esGo->AddComponent<EventSystem>();
    esGo->AddComponent<EventSystemDragModifier>();
    esGo->AddComponent<SetResolution>();

    // The hub and the switcher come first, so every screen's buttons can point at them.
    GameObject* hubGo = GameObject::Create("ObjectController");
    b.hub = hubGo->AddComponent<ObjectController>();
    b.hubRef = b.hub;
    b.switcher = hubGo->AddComponent<Switch>();
    b.switchRef = b.switcher;
    b.out.hub = b.hub;
    b.out.switcher = b.switcher;

    auto* queue = hubGo->AddComponent<ArtQueue>();
    LastQueue() = queue;

    GameObject* screensGo = GameObject::Create("Screens");
    Transform* screens = screensGo->transform();
    BuildTitle(b, screens);
    queue->title = b.out.screens[0];
    g_deferArt = queue;
    BuildChapter(b, screens);
    BuildLevelList(b, screens);
    BuildGame(b, screens);
    BuildSwitch(b, screensGo->transform());
    g_deferArt = nullptr;
    queue->switcher = b.switcher;
    BuildFrame(b, screensGo->transform());

    // The first chapter's theme now, the scene opens dressed in it; the others with the art queue.
    ObjectController* hub = b.hub;
    const nlohmann::json entries = ThemeEntries();
    hub->m_themes.assign(entries.size(), ThemeSetting{});
    if (!entries.empty()) {
        hub->m_themes[0] = ThemeRecord(entries[0]);
        // The scenery images wait in the queue too: theme 0 fills them now.
        queue->images.erase(std::remove_if(queue->images.begin(), queue->images.end(),
                                           [&](const auto& job) {
                                               Image* img = job.first.get();
                                               return img && (img == hub->m_hillT_L.get() || img == hub->m_hillT_R.get() ||
                                                              img == hub->m_hillB_L.get() || img == hub->m_hillB_R.get() ||
                                                              img == hub->m_fenceT.get() || img == hub->m_fenceB.get() ||
                                                              img == hub->m_fenceB2.get() || img == hub->m_guardT.get() ||
                                                              img == hub->m_guardT_L.get() || img == hub->m_guardT_R.get() ||
                                                              img == hub->m_guardS_L.get() || img == hub->m_guardS_R.get() ||
                                                              img == hub->m_guardB_L.get() || img == hub->m_guardB_R.get());
                                           }),
                            queue->images.end());
        hub->SetTheme(0);
    }
    Ref<ObjectController> hubRef = hub;
    for (size_t i = 1; i < entries.size(); ++i)
        queue->jobs.push_back([hubRef, entry = entries[i], i] {
            if (ObjectController* h = hubRef.get(); h && i < h->m_themes.size()) h->m_themes[i] = ThemeRecord(entry);
        });
    hub->m_house = Art("theme_0_house");
    hub->m_bannerBoarder = Art("theme_0_banner_border");
    hub->m_locker = Art("theme_0_locker");
    if (Sprite* line = Art("theme_0_line").get()) hub->m_lineTexture = line->texture();
    hub->m_pipkinFaces.push_back(Art("cat_face_0"));
    queue->jobs.push_back([hubRef = Ref<ObjectController>(hub)] {
        if (ObjectController* h = hubRef.get())
            for (const char* face : {"cat_face_1", "cat_face_2"}) h->m_pipkinFaces.push_back(Art(face));
    });
    for (const char* mark : {"complete_0", "complete_1", "complete_2"}) hub->m_completeSprites.push_back(Art(mark));
    hub->m_facebookAppUrl = "fb://page/000000000000000";
    hub->m_facebookPageUrl = "https://social.example.com/quillvane";
    hub->m_facebookAlbumUrl = "https://social.example.com/quillvane/pipkin";

    // The banner lifts the level list's and the game's bottom pieces; it is measured in the
    // frame's units.
    // The rectangle sits on the transition's canvas, which stays laid out on every screen.
    if (AnimatorCallback* overlay = b.switcher->m_animator.get())
        if (GameObject* canvasGo = overlay->gameObject()->parent()) {
            GameObject* pivot = GameObject::CreateUI("AdsPivot", canvasGo->transform());
            Fill(pivot)->SetPivot({0.5f, 0});
            hub->m_adsPivot = pivot->rectTransform();
        }

    // The popups, the sound and the back key, over the screens.
    Canvas* popupCanvas = ScreenCanvas("Canvas Popup", screens, kPopupOrder);
    PopupSceneObjects popups = BuildPopups(popupCanvas->transform());
    SupporterPanelTemplate::AddHolder(popupCanvas->transform(), popups.backKey.get());
    b.out.popups = popups.popups;
    b.out.sound = popups.sound;
    if (BackKeyController* back = popups.backKey.get()) {
        for (int i : {3, 2, 1})
            if (GameObject* screen = b.out.screens[static_cast<size_t>(i)].get())
                back->m_objects.push_back({screen, false, false, true});
    }
    // The tutorials are part of the game screen: they go when it goes, and its back key stays live.
    if (GameObject* game = b.out.screens[3].get()) {
        auto* own = game->AddComponent<HideWithScreen>();
        for (QVAutoLoader* h : {popups.tutorial.get(), popups.tutorial2.get()})
            if (h) own->m_objects.push_back(h->gameObject());
    }

    // The developer's overlay camera stays idle with no points to draw.
    if (Camera* cam = hub->m_mainCamera.get()) {
        auto* overlay = cam->gameObject()->AddComponent<PolylineOverlay>();
        overlay->lineColor = Color::FromRGB(0xE8731A);
        overlay->lineWidth = 3;
    }

    LastBuild() = b.out;
    return b.out;
}
