// The maze board's objects, templates, field values and art.
#include "scenes/BoardScene.h"
#include "scenes/SceneKit.h"

#include <memory>
#include <string>

#include "_Scripts/GameManager.h"
#include "_Scripts/Mouse.h"
#include "_Scripts/Tile.h"
#include "_Scripts/TileManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Resources.h"
#include "engine/input/Physics2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ShadowHoles.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

using scenekit::Art;


// Centres the anchors and the pivot, so size is the full size whatever the parent's, and at is the
// offset from the parent's centre.
RectTransform* PlaceRect(GameObject* go, Vec2 size, Vec2 at = {0, 0}) {
    RectTransform* rt = go->rectTransform();
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(at);
    return rt;
}

// Makes a centred child image that ignores touches, so that decoration does not take them from
// what lies beneath. Callers that need a touch target, such as the wall strips and the pad
// buttons, turn raycastTarget on afterwards.
Image* MakeImage(const std::string& name, Transform* parent, const std::string& art, Vec2 size, Vec2 at = {0, 0},
                 Color color = Color::White()) {
    GameObject* go = GameObject::CreateUI(name, parent);
    PlaceRect(go, size, at);
    auto* img = go->AddComponent<Image>();
    // Without an art name the image has no sprite and serves as a plain area of its colour, as the
    // shadow and the wall strips do.
    if (!art.empty()) img->SetSprite(Art(art));
    img->color = color;
    img->raycastTarget = false;
    return img;
}

// A nested canvas that draws its subtree on a sorting layer of its own (above the board's).
void OwnLayer(GameObject* go, const char* layer, int order) {
    auto* c = go->AddComponent<Canvas>();
    c->overrideSorting = true;
    c->sortingLayerName = layer;
    // The order ranks canvases that share a layer: on "Trail" the cat has 1, and the goal and the
    // gift have 0, so the cat is drawn over them.
    c->sortingOrder = order;
}

// A looping run of sprite frames as an animator state.
std::shared_ptr<AnimationClip> RunClip(const std::string& name, const std::string& art) {
    auto clip = std::make_shared<AnimationClip>(name, 0.4f, true);
    AnimationTrack& frames = clip->AddTrack("", AnimProperty::Sprite);
    // Four frames of 0.1 s each, at 0, 0.1, 0.2 and 0.3 s, fill the clip's 0.4 s; a different
    // number of frames needs a different clip length. The art must exist under the names ending in
    // _0 to _3.
    for (int i = 0; i < 4; ++i) frames.Key(0.1f * static_cast<float>(i), Art(art + "_" + std::to_string(i)));
    return clip;
}

const Color kWall = Color::FromRGB(0x5B3A29);

// A cell in play: its floor only. The walls are the board's lines; the wall images that serve
// the editor as touch targets are added by the editor's cell (BoardPrefabs::AddWallTargets).
void BuildTile(GameObject& root) {
    root.SetName("Tile");
    // The cell is 2 x 2 units. The board's grid and the wall strips in AddWallTargets count on
    // this size.
    PlaceRect(&root, {2, 2});
    auto* floor = root.AddComponent<Image>();
    floor->SetSprite(Art("tile_floor"));
    floor->raycastTarget = false;
    auto* tile = root.AddComponent<Tile>();
    tile->m_originTileColor = Color::White();
}

}  // namespace

void BoardPrefabs::AddWallTargets(GameObject& cell) {
    Tile* tile = cell.GetComponent<Tile>();
    // A cell that already has its walls is left alone, so a second call does not double them; an
    // object without a Tile is ignored.
    if (!tile || !tile->m_imageWall.empty()) return;
    // Wall images in side order, each a touch target tagged by its side.
    struct Side {
        const char* name;
        const char* tag;
        Vec2 size, at;
    };
    // The cell's edges lie 1 unit from its centre, and each strip is centred on its edge. LeftB
    // covers x from -1.15 to -0.85 and y from -1.1 to 1.1, so neighbouring strips overlap at the
    // corners and leave no gap for a touch.
    const Side sides[4] = {{"LeftB", "LeftB", {0.3f, 2.2f}, {-1, 0}},
                           {"RightB", "RightB", {0.3f, 2.2f}, {1, 0}},
                           {"TopB", "TopB", {2.2f, 0.3f}, {0, 1}},
                           {"BottomB", "BottomB", {2.2f, 0.3f}, {0, -1}}};
    for (const Side& s : sides) {
        Image* wall = MakeImage(s.name, cell.transform(), "", s.size, s.at, Color(1, 1, 1, 0.35f));
        wall->gameObject()->SetTag(s.tag);
        // MakeImage has turned touches off; a wall exists here only to be touched.
        wall->raycastTarget = true;
        // The order of the table becomes the index in m_imageWall: 0 left, 1 right, 2 top, 3
        // bottom.
        tile->m_imageWall.push_back(wall);
    }
    // The same tint the strips were made with above; change the two together.
    tile->m_wallColor = Color(1, 1, 1, 0.35f);
}

namespace {

void BuildRouteArrow(GameObject& root) {
    root.SetName("RouteArrow");
    // Smaller than the 2-unit cell, so the floor stays visible round the arrow.
    PlaceRect(&root, {0.8f, 0.8f});
    auto* img = root.AddComponent<Image>();
    img->SetSprite(Art("route_arrow"));  // points to +x at angle 0
    img->raycastTarget = false;
}

void BuildHintMarker(GameObject& root) {
    root.SetName("HintMarker");
    PlaceRect(&root, {1.6f, 1.6f});
    auto* img = root.AddComponent<Image>();
    img->SetSprite(Art("hint_flag"));
    img->raycastTarget = false;
}

}  // namespace

// Each prefab is registered only if its key does not load yet, so the board can be built again
// without registering anything twice.
void BoardPrefabs::Register() {
    if (!Resources::Load<Prefab>(kTile)) Resources::RegisterPrefab(kTile, BuildTile, true);
    if (!Resources::Load<Prefab>(kRouteArrow)) Resources::RegisterPrefab(kRouteArrow, BuildRouteArrow, true);
    if (!Resources::Load<Prefab>(kHintMarker)) Resources::RegisterPrefab(kHintMarker, BuildHintMarker, true);
}

// Builds the board from the back to the front and wires it up at the end, because the fields of
// TileManager and GameManager point to objects made all along the way. Without a hud it makes a
// screen canvas of its own. The cat, the goal, the gift, the clock, the pad and the complete mark
// all start hidden.
BoardSceneObjects BoardScene::Build(Transform* hud, Transform* playParent) {
    // Must come first: the prefabs are loaded by key when the fields are filled in below.
    BoardPrefabs::Register();
    BoardSceneObjects out;

    // The board camera: the game's main camera, so touches pick through it.
    GameObject* camGo = GameObject::Create("BoardCamera");
    camGo->SetTag("MainCamera");
    // The camera stands 0.72 units below the board's origin, so the board appears slightly above
    // the middle of the screen.
    camGo->transform()->SetPosition({0, -0.72f, -10});
    auto* camera = camGo->AddComponent<Camera>();
    camera->orthographicSize = 10;
    camera->backgroundColor = Color::FromRGB(0xBEEBFF);
    out.camera = camera;

    // The board: a world-space canvas whose layout unit is one world unit.
    GameObject* boardGo = GameObject::CreateUI("Board");
    PlaceRect(boardGo, {110, 130});
    auto* canvas = boardGo->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::WorldSpace;
    canvas->worldCamera = camera;
    canvas->sortingLayerName = "Board";
    Transform* board = boardGo->transform();

    GameObject* parentGo = GameObject::CreateUI("TileParent", board);
    // With cells of 2 units this leaves room for 50 columns and 60 rows.
    PlaceRect(parentGo, {100, 120});
    // Cells are placed by the board itself (each row centred on its own length); the grid only
    // keeps the column count and agrees with those places on a regular board.
    auto* grid = parentGo->AddComponent<GridLayoutGroup>();
    grid->cellSize = {2, 2};
    grid->startCorner = GridLayoutGroup::Corner::LowerLeft;
    grid->childAlignment = TextAnchor::MiddleCenter;
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    // Only a starting value; the real count depends on the map.
    grid->constraintCount = 5;
    // Switched off so that the layout does not move cells the board has placed itself.
    grid->SetEnabled(false);

    // The Dark-mode shadow: above the walls and the first trail line, below the markers.
    Image* shadow = MakeImage("ShadowBg", board, "", {130, 150}, {0, 0}, Color(0.04f, 0.05f, 0.12f, 1));
    OwnLayer(shadow->gameObject(), "Game", 1);
    shadow->gameObject()->SetActive(false);

    // Trail lines: the walk's line, and the Dark-mode line drawn over the shadow.
    GameObject* trailGo = GameObject::Create("Trail", board);
    auto* trail = trailGo->AddComponent<LineRenderer>();
    trail->sortingLayerName = "Game";
    GameObject* trail2Go = GameObject::Create("Trail2", board);
    auto* trail2 = trail2Go->AddComponent<LineRenderer>();
    trail2->sortingLayerName = "Game";
    trail2->sortingOrder = 1;
    trail2->SetWidth(0.45f);
    trail2->SetColor(Color(1.0f, 0.93f, 0.55f, 0.9f));
    trail2Go->SetActive(false);

    // The route preview arrows stand over the first trail line and under the shadow.
    GameObject* arrowsGo = GameObject::CreateUI("RouteArrows", board);
    // A rectangle without size serves only as an origin: arrows put under it are placed from the
    // board's centre.
    PlaceRect(arrowsGo, {0, 0});
    OwnLayer(arrowsGo, "Game", 0);

    // A see-through hole in the shadow round a marker, opened by the reveal.
    auto* holes = shadow->gameObject()->AddComponent<ShadowHoles>();
    // Makes a hidden 7 x 7 area, three and a half cells across, as a child of its marker, so the
    // hole moves with the marker. Its rectangle is entered in the shadow's list here, once;
    // opening the hole later takes no more than activating the object.
    auto hole = [&](const char* name, Transform* parent) {
        GameObject* go = GameObject::CreateUI(name, parent);
        PlaceRect(go, {7, 7});
        go->SetActive(false);
        holes->holes.emplace_back(go->rectTransform());
        return go;
    };

    // The goal and the gift.
    GameObject* endGo = GameObject::CreateUI("End", board);
    PlaceRect(endGo, {2, 2});
    OwnLayer(endGo, "Trail", 0);
    // The hole is a child of the goal but is handed to Mouse below, which holds all three.
    GameObject* endHole = hole("EndReverseMask", endGo->transform());
    Image* house = MakeImage("House", endGo->transform(), "theme_0_end_house", {1.9f, 1.9f});
    endGo->SetActive(false);

    GameObject* giftGo = GameObject::CreateUI("Gift", board);
    PlaceRect(giftGo, {2, 2});
    OwnLayer(giftGo, "Trail", 0);
    GameObject* giftHole = hole("GiftReverseMask", giftGo->transform());
    MakeImage("GiftImage", giftGo->transform(), "gift", {1.5f, 1.5f});
    giftGo->SetActive(false);

    // The cat: its hole, its sprite with the run animator, and the four arrows.
    GameObject* catGo = GameObject::CreateUI("Start", board);
    PlaceRect(catGo, {2, 2});
    OwnLayer(catGo, "Trail", 1);
    GameObject* catHole = hole("ReverseMask", catGo->transform());
    Image* pipkin = MakeImage("Pipkin", catGo->transform(), "cat_run_0", {1.8f, 1.8f});
    {
        auto controller = std::make_shared<AnimatorController>("Pipkin");
        // The states are told apart by name, so code that plays one must use these strings.
        controller->AddState("Pipkin_Run", RunClip("Pipkin_Run", "cat_run"));
        controller->AddState("Pipkin_Run2", RunClip("Pipkin_Run2", "cat_xmas_run"));
        controller->AddState("Pipkin_Run3", RunClip("Pipkin_Run3", "cat_gift_run"));
        // The clips animate the sprite with an empty path, meaning the animator's own object. The
        // Animator therefore has to sit on Pipkin, which has the Image, and not on its parent.
        pipkin->gameObject()->AddComponent<Animator>()->SetRuntimeAnimatorController(controller);
    }
    // One picture serves all four directions: it points to +x at angle 0, so 90 turns it up, 180
    // left and 270 down.
    auto arrow = [&](const char* name, Vec2 at, float angle) {
        Image* img = MakeImage(name, catGo->transform(), "route_arrow", {0.9f, 0.9f}, at, Color::FromRGB(0xF08A24));
        img->transform()->SetLocalRotation(angle);
        img->gameObject()->SetActive(false);
        return img->gameObject();
    };
    auto* mouse = catGo->AddComponent<Mouse>();
    // At 1.45 from the centre, an arrow 0.9 long reaches from 1.0 to 1.9, so it begins right at
    // the edge of the cat's cell and lies over the neighbour it points to.
    mouse->m_left = arrow("ArrowLeft", {-1.45f, 0}, 180);
    mouse->m_right = arrow("ArrowRight", {1.45f, 0}, 0);
    mouse->m_top = arrow("ArrowUp", {0, 1.45f}, 90);
    mouse->m_bottom = arrow("ArrowDown", {0, -1.45f}, 270);
    mouse->m_pipkin = pipkin->transform();
    mouse->m_reverseMask = catHole;
    mouse->m_endReverseMask = endHole;
    mouse->m_giftReverseMask = giftHole;
    catGo->SetActive(false);
    out.cat = mouse;

    // The screen side: the joypad, the Time-mode clock and the complete mark.
    if (!hud) {
        GameObject* hudGo = GameObject::CreateUI("BoardHud");
        auto* hudCanvas = hudGo->AddComponent<Canvas>();
        hudCanvas->renderMode = RenderMode::ScreenSpaceOverlay;
        hudCanvas->sortingOrder = 10;
        hudGo->AddComponent<CanvasScaler>();
        hud = hudGo->transform();
    }
    // Looks on the hud object itself, so the result is null if a hud passed in has no Canvas of
    // its own.
    out.hud = hud->gameObject()->GetComponent<Canvas>();

    GameObject* clockGo = GameObject::CreateUI("TimeClock", hud);
    PlaceRect(clockGo, {96, 96}, {-150, 560});
    auto* clockImg = clockGo->AddComponent<Image>();
    clockImg->SetSprite(Art("clock"));
    clockImg->raycastTarget = false;
    GameObject* timerTextGo = GameObject::CreateUI("TimerText", clockGo->transform());
    // The box is 260 wide and centred at 190, so the text starts at 60, which is 12 units right of
    // the clock's edge at 48.
    PlaceRect(timerTextGo, {260, 80}, {190, 0});
    auto* timerText = timerTextGo->AddComponent<Text>();
    timerText->fontSize = 56;
    timerText->fontStyle = FontStyle::Bold;
    timerText->color = Color::FromRGB(0x5B3A29);
    timerText->alignment = TextAnchor::MiddleLeft;
    // Lets a long time run past the box instead of breaking into a second line.
    timerText->horizontalOverflow = HorizontalWrapMode::Overflow;
    auto* clockAnim = clockGo->AddComponent<Animator>();
    {
        auto controller = std::make_shared<AnimatorController>("TimeClock");
        auto tick = std::make_shared<AnimationClip>("Clock_Tick", 1.0f, true);
        // A pulse once a second: up to 1.12 at 0.15 s, back to 1 at 0.4 s, then still until the
        // end. The first and last keys are equal, so the loop has no jump. The timer text is a
        // child of the clock and swells with it.
        tick->AddTrack("", AnimProperty::LocalScale)
            .Key(0, Vec2{1, 1})
            .Key(0.15f, Vec2{1.12f, 1.12f}, KeyEase::EaseOut)
            .Key(0.4f, Vec2{1, 1}, KeyEase::EaseInOut)
            .Key(1.0f, Vec2{1, 1});
        controller->AddState("Clock_Tick", tick);
        clockAnim->SetRuntimeAnimatorController(controller);
    }
    // The pulse stays off until it is enabled through m_timeAnimator, which the board receives
    // below.
    clockAnim->SetEnabled(false);
    clockGo->SetActive(false);

    GameObject* completeGo = GameObject::CreateUI("Complete", hud);
    PlaceRect(completeGo, {300, 300}, {0, 120});
    auto* complete = completeGo->AddComponent<Image>();
    complete->SetSprite(Art("complete_0"));
    complete->raycastTarget = false;
    completeGo->SetActive(false);

    // The play object, with its touch area.
    GameObject* playGo = GameObject::Create("Play", playParent);
    playGo->AddComponent<BoxCollider2D>()->size = {22.5f, 30};
    // Made before the pad, because the pad's buttons need it for their listeners.
    auto* play = playGo->AddComponent<GameManager>();
    out.play = play;

    GameObject* padGo = GameObject::CreateUI("JoyPad", hud);
    padGo->SetTag("JoyPad");
    PlaceRect(padGo, {300, 300}, {0, -420});
    auto* padBase = padGo->AddComponent<Image>();
    padBase->SetSprite(Art("joypad_base"));
    struct PadButton {
        const char* name;
        Vec2 at;
        float angle;
        // A pointer to the handler lets one loop build all four buttons from the table.
        void (GameManager::*press)();
    };
    // This art points up at angle 0, unlike route_arrow, which points right. That is why left is
    // 90 here but 180 for the cat's arrow.
    const PadButton buttons[4] = {{"PadUp", {0, 95}, 0, &GameManager::OnJoyPadUp},
                                  {"PadDown", {0, -95}, 180, &GameManager::OnJoyPadDown},
                                  {"PadLeft", {-95, 0}, 90, &GameManager::OnJoyPadLeft},
                                  {"PadRight", {95, 0}, 270, &GameManager::OnJoyPadRight}};
    // The listeners hold a Ref and test it at each press, so a button does nothing once the play
    // object can no longer be reached through it.
    Ref<GameManager> playRef(play);
    for (const PadButton& b : buttons) {
        Image* img = MakeImage(b.name, padGo->transform(), "joypad_up", {100, 100}, b.at);
        // MakeImage leaves touches off, and without them the button could not be pressed.
        img->raycastTarget = true;
        img->transform()->SetLocalRotation(b.angle);
        auto* button = img->gameObject()->AddComponent<Button>();
        // Copied out of the table because the listener outlives both the loop and the local array.
        auto press = b.press;
        button->onClick.AddPersistentListener([playRef, press] {
            if (GameManager* gm = playRef.get()) (gm->*press)();
        });
    }
    padGo->SetActive(false);

    // The board's fields.
    auto* tm = boardGo->AddComponent<TileManager>();
    tm->m_start = catGo->transform();
    tm->m_end = endGo->transform();
    tm->m_gift = giftGo->transform();
    tm->m_tileParent = parentGo->transform();
    tm->m_camera = camera;
    tm->m_tileObject = Resources::Load<Prefab>(BoardPrefabs::kTile);
    tm->m_shadowBg = shadow->gameObject();
    tm->m_timer = clockGo;
    tm->m_timeAnimator = clockAnim;
    tm->m_isEditor = false;
    tm->m_lineColor = kWall;
    out.board = tm;

    // The play object's fields.
    play->m_joyPad = padGo;
    play->m_imageEndHouse = house;
    play->m_imageComplete = complete;
    play->m_lineRenderer = trail;
    play->m_lineRenderer2 = trail2;
    // Without the footprint art the foot material keeps its default texture settings, and only its
    // colour and width are set below.
    if (Sprite* foot = Sprites::Load("footprint")) {
        play->m_materialFoot.texture = foot->texture();
        play->m_materialFoot.textureMode = LineTextureMode::Tile;
        play->m_materialFoot.textureScale = 0.5f;
    }
    play->m_materialFoot.color = Color(1, 1, 1, 0.85f);
    // Half a cell wide, so the footprints stay inside a corridor; the plain line below is much
    // thinner at 0.35.
    play->m_materialFoot.width = 1.0f;
    play->m_materialLine.color = Color(1.0f, 0.55f, 0.25f, 0.85f);
    play->m_materialLine.width = 0.35f;
    play->m_arrowParent = arrowsGo->transform();
    play->m_arrowObjc = Resources::Load<Prefab>(BoardPrefabs::kRouteArrow);
    play->m_objCan = Resources::Load<Prefab>(BoardPrefabs::kHintMarker);
    play->m_textTimer = timerText;
    // Called last, after both line renderers and both materials have been filled in.
    play->SetFootPrint();
    return out;
}
