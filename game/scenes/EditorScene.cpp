// The map editor scene's objects, templates, field values and art.
#include "scenes/EditorScene.h"
#include "scenes/SceneKit.h"

#include <string>

#include "Quillvane/QVAutoLoader.h"
#include "_Scripts/GameManager.h"
#include "_Scripts/Tile.h"
#include "_Scripts/TileManager.h"
#include "_Scripts/_ForEditor/CanvasMain.h"
#include "_Scripts/_ForEditor/LoadList.h"
#include "_Scripts/_ForEditor/MazeGenerator.h"
#include "_Scripts/_Global/GameTypes.h"
#include "_Scripts/_Popup/PopupLoad.h"
#include "_Scripts/_Utils/EventSystemDragModifier.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/input/Gestures.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "scenes/BoardScene.h"

using namespace engine;

namespace {

using scenekit::Stretch;

// Assembles the map editor from code: small helpers style and place widgets, template builders
// make the board cell, the stored-map row and the map browser, and Build joins them with the
// board, the maze carver and two control bars. Templates are registered first because Build loads
// some of them back. Button presses go through listeners that hold a Ref to their target and test
// it before calling. Touches on the board take a separate path, from the gesture stream through
// EditorTouch to the current TileManager. Entering the registered scene runs Build.
const Color kInk = Color::FromRGB(0x5B3A29);

// Both anchors sit on one point, so `size` is the real size and `at` is the distance from that
// point to the rectangle's centre. For example, anchor {0.5, 1}, height 80 and y -70 put the
// centre 70 below the parent's top and the upper edge 30 below it.
RectTransform* Place(GameObject* go, Vec2 anchor, Vec2 size, Vec2 at) {
    RectTransform* rt = go->rectTransform();
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(at);
    return rt;
}


// Empty art gives a plain rectangle in the given colour. The rectangle itself is not laid out
// here, so the caller must place or stretch it.
Image* MakeImage(const std::string& name, Transform* parent, const std::string& art, Color color = Color::White()) {
    GameObject* go = GameObject::CreateUI(name, parent);
    auto* img = go->AddComponent<Image>();
    if (!art.empty()) {
        img->SetSprite(Sprites::Load(art));
        // Slicing keeps the art's borders at their own size while the middle stretches, so one
        // panel picture serves many sizes.
        img->type = Image::Type::Sliced;
    }
    img->color = color;
    // Touches are off by default so that decoration does not swallow them; callers turn them on
    // for the images that must react.
    img->raycastTarget = false;
    return img;
}

Text* MakeText(const std::string& name, Transform* parent, const std::string& text, int size,
               TextAnchor align = TextAnchor::MiddleCenter, Color color = kInk) {
    GameObject* go = GameObject::CreateUI(name, parent);
    auto* t = go->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->fontStyle = FontStyle::Bold;
    t->color = color;
    t->alignment = align;
    // Text that is too wide runs past its rectangle instead of wrapping onto a second line.
    t->horizontalOverflow = HorizontalWrapMode::Overflow;
    t->raycastTarget = false;
    return t;
}

// A sliced button with a centred label; `press` is the scene's binding.
Button* MakeButton(const std::string& name, Transform* parent, const std::string& art, const std::string& label,
                   Vec2 anchor, Vec2 size, Vec2 at, std::function<void()> press) {
    Image* img = MakeImage(name, parent, art);
    img->raycastTarget = true;
    Place(img->gameObject(), anchor, size, at);
    auto* button = img->gameObject()->AddComponent<Button>();
    // An empty `press` adds no listener. That is how buttons are made that are handed to a
    // component as a field, such as the previous and next buttons.
    if (press) button->onClick.AddPersistentListener(std::move(press));
    Text* text = MakeText("Text", img->transform(), label, 30, TextAnchor::MiddleCenter, Color::White());
    // The label fills the button, so it stays centred whatever size was asked for.
    Stretch(text->gameObject());
    return button;
}

// A check box with a label on its right.
Toggle* MakeToggle(const std::string& name, Transform* parent, const std::string& label, Vec2 anchor, Vec2 at) {
    GameObject* go = GameObject::CreateUI(name, parent);
    // Within the 200-wide row the box covers x 0 to 60 and the label starts at 75. Only the box
    // accepts touches, so a tap on the label does not switch the toggle.
    Place(go, anchor, {200, 70}, at);
    Image* box = MakeImage("Box", go->transform(), "panel_light");
    box->raycastTarget = true;
    Place(box->gameObject(), {0, 0.5f}, {60, 60}, {30, 0});
    Image* check = MakeImage("Check", box->transform(), "");
    // The tick is loaded by hand because MakeImage would set it to sliced drawing, which is meant
    // for stretchable panels.
    check->SetSprite(Sprites::Load("check"));
    Place(check->gameObject(), {0.5f, 0.5f}, {46, 46}, {0, 0});
    Text* text = MakeText("Label", go->transform(), label, 30, TextAnchor::MiddleLeft);
    Place(text->gameObject(), {0, 0.5f}, {130, 60}, {140, 0});
    auto* toggle = go->AddComponent<Toggle>();
    toggle->targetGraphic = box;
    toggle->graphic = check;
    return toggle;
}

// The board's cell, with its floor a touch target so that the brush can place markers on it, and
// solid walls: in the editor the wall images are what shows the maze being drawn.
void BuildEditorTile(GameObject& root) {
    // The game's own cell builder runs first, so the editor's cell follows any change made to it.
    // The wall images must come after, since they are added to a cell that is already built.
    if (Prefab* cell = Resources::Load<Prefab>(BoardPrefabs::kTile); cell && cell->builder()) cell->builder()(root);
    BoardPrefabs::AddWallTargets(root);
    if (auto* floor = root.GetComponent<Image>()) floor->raycastTarget = true;
    if (auto* tile = root.GetComponent<Tile>()) tile->m_wallColor = kInk;
}

void BuildRow(GameObject& root) {
    root.SetName("Image-List");
    Place(&root, {0.5f, 1}, {600, 100}, {0, 0});
    auto* bg = root.AddComponent<Image>();
    bg->SetSprite(Sprites::Load("panel_light"));
    bg->type = Image::Type::Sliced;
    bg->raycastTarget = false;
    // The browser's layout group controls the height of its children, so the row has to state the
    // height it wants; it matches the 100 set above.
    root.AddComponent<LayoutElement>()->preferredHeight = 100;

    GameObject* toggleGo = GameObject::CreateUI("Toggle", root.transform());
    // Across the 600-wide row the toggle covers 20 to 90, the name 110 to 410 and the Load button
    // 435 to 585, so widening one means moving its neighbour.
    Place(toggleGo, {0, 0.5f}, {70, 70}, {55, 0});
    Image* box = MakeImage("Box", toggleGo->transform(), "button_grey");
    box->raycastTarget = true;
    Stretch(box->gameObject());
    Image* check = MakeImage("Check", toggleGo->transform(), "");
    check->SetSprite(Sprites::Load("check"));
    Place(check->gameObject(), {0.5f, 0.5f}, {52, 52}, {0, 0});
    auto* toggle = toggleGo->AddComponent<Toggle>();
    toggle->targetGraphic = box;
    toggle->graphic = check;

    Text* name = MakeText("TextMapName", root.transform(), "", 34, TextAnchor::MiddleLeft);
    Place(name->gameObject(), {0, 0.5f}, {300, 80}, {260, 0});
    Button* load = MakeButton("BtnLoad", root.transform(), "button_blue", "Load", {1, 0.5f}, {150, 76}, {-90, 0}, {});

    // The row component gets its widgets as fields; the name is still empty and the Load button
    // has no listener from this builder.
    auto* row = root.AddComponent<LoadList>();
    row->m_toggle = toggle;
    row->m_btnLoad = load;
    row->m_textMapName = name;
}

void BuildPopupLoad(GameObject& root) {
    root.SetName("PopupLoad");
    // The root fills its parent, so the browser covers whatever area its holder covers.
    Stretch(&root);
    // The dimmed screen takes every touch meant for the board while the browser is open.
    auto* dim = root.AddComponent<Image>();
    dim->color = Color(0, 0, 0, 0.55f);
    dim->raycastTarget = true;

    Image* panel = MakeImage("Panel", root.transform(), "popup_panel");
    Place(panel->gameObject(), {0.5f, 0.5f}, {680, 1040}, {0, 0});
    panel->raycastTarget = true;
    Text* title = MakeText("Title", panel->transform(), "Stored maps", 44);
    Place(title->gameObject(), {0.5f, 1}, {600, 80}, {0, -70});

    GameObject* viewport = GameObject::CreateUI("Viewport", panel->transform());
    Place(viewport, {0.5f, 0.5f}, {620, 760}, {0, 0});
    auto* viewImg = viewport->AddComponent<Image>();
    viewImg->color = Color(1, 1, 1, 0.25f);
    // The viewport accepts touches itself, so a drag that starts in a gap between rows still
    // reaches the scroll view.
    viewImg->raycastTarget = true;
    // Clips the rows to the viewport; without it, scrolled rows would be drawn over the title and
    // the buttons.
    viewport->AddComponent<RectMask2D>();
    GameObject* content = GameObject::CreateUI("Content", viewport->transform());
    RectTransform* crt = content->rectTransform();
    // The content is as wide as the viewport and hangs from its top edge, so added rows extend it
    // downwards and the first row stays at the top.
    crt->SetAnchors({0, 1}, {1, 1});
    crt->SetPivot({0.5f, 1});
    crt->SetSizeDelta({0, 0});
    crt->SetAnchoredPosition({0, 0});
    auto* layout = content->AddComponent<VerticalLayoutGroup>();
    layout->spacing = 10;
    layout->padding = RectOffset{10, 10, 10, 10};
    layout->childControlHeight = true;
    // Without this, spare height would be shared out among the rows and a short list would be
    // stretched.
    layout->childForceExpandHeight = false;
    // The content's height follows its rows. Six rows need 6 x 100 + 5 x 10 + 20 = 670 and fit the
    // 760-high viewport; seven need 780, so scrolling starts there.
    content->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    auto* scroll = viewport->AddComponent<ScrollRect>();
    scroll->content = crt;
    scroll->horizontal = false;

    Button* del = MakeButton("BtnDelete", panel->transform(), "button_red", "Delete", {0.5f, 0}, {260, 90}, {-150, 80}, {});
    Button* close = MakeButton("BtnClose", panel->transform(), "button_grey", "Close", {0.5f, 0}, {260, 90}, {150, 80}, {});

    auto* popup = root.AddComponent<PopupLoad>();
    // Delete and Close were made without listeners; the popup component receives them here, along
    // with the content's transform.
    popup->m_btnDelete = del;
    popup->m_btnClose = close;
    popup->m_scrollContents = content->transform();
}

// Hands the gesture stream to the board's editing handlers. A drag and a release act on what is
// under the finger at that moment, not where the touch began.
class EditorTouch : public GestureListener {
public:
    void OnTouchStart(const GestureEvent& e) override {
        // The board is looked up anew for each event, and the event is dropped when there is none.
        if (TileManager* b = TileManager::Instance()) b->OnTouchStart(e);
    }
    void OnDragStart(const GestureEvent& e) override {
        if (TileManager* b = TileManager::Instance()) b->OnDragStart(e);
    }
    void OnDrag(const GestureEvent& e) override {
        if (TileManager* b = TileManager::Instance()) b->OnDrag(UnderFinger(e));
    }
    void OnDragEnd(const GestureEvent& e) override {
        // The end of a drag is passed on as received, without a new pick, unlike the drag and the
        // release.
        if (TileManager* b = TileManager::Instance()) b->OnDragEnd(e);
    }
    void OnTouchUp(const GestureEvent& e) override {
        if (TileManager* b = TileManager::Instance()) b->OnTouchUp(UnderFinger(e));
    }

private:
    // The event is taken by value, so the new pick changes only the copy given to the board and
    // not the caller's event.
    static GestureEvent UnderFinger(GestureEvent e) {
        bool ui = false;
        GameObject* picked = Gestures::Pick(e.screenPosition, &ui);
        e.pickedObject = picked;
        // When nothing is under the finger the picked object is null, and the tag is cleared so
        // that the one from the touch's beginning does not linger.
        e.pickedTag = picked ? picked->tag() : std::string();
        e.pickedUI = ui;
        return e;
    }
};

}  // namespace

void EditorPrefabs::Register() {
    // The board's templates are needed too, because the editor's cell is built from the game's
    // cell template.
    BoardPrefabs::Register();
    // Each template is tested separately, so repeated calls add only what is not registered yet.
    if (!Resources::Load<Prefab>(kTile)) Resources::RegisterPrefab(kTile, BuildEditorTile, true);
    if (!Resources::Load<Prefab>(kRow)) Resources::RegisterPrefab(kRow, BuildRow, true);
    if (!Resources::Load<Prefab>(kPopupLoad)) Resources::RegisterPrefab(kPopupLoad, BuildPopupLoad, true);
}

EditorSceneObjects EditorScene::Build() {
    EditorPrefabs::Register();
    EditorSceneObjects out;

    // Taps reach the editor's buttons, toggles and map list only through an event system.
    GameObject* esGo = GameObject::Create("EventSystem");
    esGo->AddComponent<EventSystem>();
    esGo->AddComponent<EventSystemDragModifier>();

    GameObject* canvasGo = GameObject::CreateUI("CanvasMain");
    auto* canvas = canvasGo->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::ScreenSpaceOverlay;
    canvas->sortingOrder = 10;
    canvasGo->AddComponent<CanvasScaler>();
    Transform* ui = canvasGo->transform();

    // The board, as the game has it, with touchable cells and no joypad.
    BoardSceneObjects board = BoardScene::Build(ui);
    TileManager* tm = board.board.get();
    // The shared builder returns the board set up as in the game; the editor marks it as its own
    // and gives it the touchable cell template.
    tm->m_isEditor = true;
    tm->m_tileObject = Resources::Load<Prefab>(EditorPrefabs::kTile);
    GameManager* play = board.play.get();
    // The joypad is hidden before the field is cleared, because the field is the handle used to
    // find it. Clearing it then leaves the play object with no joypad to refer to.
    if (GameObject* pad = play->m_joyPad.get()) pad->SetActive(false);
    play->m_joyPad = nullptr;
    out.board = tm;
    out.play = play;

    auto* generator = GameObject::Create("MazeGenerator")->AddComponent<MazeGenerator>();
    out.generator = generator;
    GameObject::Create("EditorTouch")->AddComponent<EditorTouch>();

    // The top bar: width, stored-map count and brush.
    Image* top = MakeImage("TopBar", ui, "panel_light", Color(1, 1, 1, 0.92f));
    {
        // The bar stretches across the canvas, and the -20 leaves a margin of 10 on each side: a
        // 750-wide canvas gives a bar 730 wide. The pivot on its upper edge puts that edge 10
        // below the top.
        RectTransform* rt = top->rectTransform();
        rt->SetAnchors({0, 1}, {1, 1});
        rt->SetPivot({0.5f, 1});
        rt->SetSizeDelta({-20, 200});
        rt->SetAnchoredPosition({0, -10});
    }
    auto* main = canvasGo->AddComponent<CanvasMain>();
    // The listeners below outlive this function, so they capture Refs and test them; a press after
    // its target has gone does nothing.
    Ref<CanvasMain> mainRef(main);
    Ref<MazeGenerator> genRef(generator);
    Ref<TileManager> boardRef(tm);
    const Vec2 topAnchor{0.5f, 1};
    // These two buttons get no listener here and are passed to CanvasMain as fields, unlike the
    // brushes, which call it directly.
    main->m_btnPrev = MakeButton("BtnPrev", top->transform(), "button_orange", "<", topAnchor, {90, 80}, {-300, -55}, {});
    main->m_btnNext = MakeButton("BtnNext", top->transform(), "button_orange", ">", topAnchor, {90, 80}, {300, -55}, {});
    main->m_textBoardSize = MakeText("TextBoardSize", top->transform(), "Horizontal 5", 34);
    Place(main->m_textBoardSize->gameObject(), topAnchor, {290, 70}, {-105, -55});
    Text* stored = MakeText("TextStored", top->transform(), "Stored", 24, TextAnchor::MiddleRight);
    Place(stored->gameObject(), topAnchor, {100, 60}, {105, -55});
    main->m_textMapCount = MakeText("TextMapCount", top->transform(), "000", 34, TextAnchor::MiddleLeft);
    Place(main->m_textMapCount->gameObject(), topAnchor, {90, 70}, {205, -55});
    // One row of the brush table: the button's name, its caption, the tile type it selects and its
    // art.
    struct Brush {
        const char* name;
        const char* label;
        TileType type;
        const char* art;
    };
    // The walls brush is the one that selects TileType::None. A new brush needs a larger array, a
    // higher loop limit and room in the bar.
    const Brush brushes[4] = {{"BtnWalls", "Walls", TileType::None, "button_grey"},
                              {"BtnStart", "Cat", TileType::Start, "button_green"},
                              {"BtnEnd", "Goal", TileType::End, "button_blue"},
                              {"BtnGift", "Gift", TileType::Gift, "button_red"}};
    for (int i = 0; i < 4; ++i) {
        // The type is copied out as a number because the table is local and gone by the time a
        // button is pressed.
        const int type = static_cast<int>(brushes[i].type);
        // The buttons' centres fall at -255, -85, 85 and 255; at 160 wide that leaves gaps of 10.
        MakeButton(brushes[i].name, top->transform(), brushes[i].art, brushes[i].label, topAnchor, {160, 70},
                   {-255.0f + 170.0f * static_cast<float>(i), -145}, [mainRef, type] {
                       if (CanvasMain* c = mainRef.get()) c->SelectTile(type);
                   });
    }

    // The bottom bar: carve, gift switch, save, browse, export, home.
    Image* bottom = MakeImage("BottomBar", ui, "panel_light", Color(1, 1, 1, 0.92f));
    {
        // Mirrors the top bar: the pivot is on the lower edge, which sits 10 above the bottom of
        // the canvas.
        RectTransform* rt = bottom->rectTransform();
        rt->SetAnchors({0, 0}, {1, 0});
        rt->SetPivot({0.5f, 0});
        rt->SetSizeDelta({-20, 220});
        rt->SetAnchoredPosition({0, 10});
    }
    // Offsets in this bar are measured from its lower edge. The upper row, centred on 160, covers
    // 117 to 203 and the lower one, centred on 58, covers 18 to 98, both inside the height of 220.
    const Vec2 low{0.5f, 0};
    MakeButton("BtnMakeMaze", bottom->transform(), "button_green", "Make maze", low, {330, 86}, {-170, 160}, [genRef] {
        if (MazeGenerator* g = genRef.get()) g->MakeMaze();
    });
    Toggle* gift = MakeToggle("ToggleGift", bottom->transform(), "Gift", low, {170, 160});
    // Set silently and before the listener is added, so showing the starting tick does not call
    // OnMakeGift.
    gift->SetIsOnWithoutNotify(true);  // the board places a gift unless switched off
    gift->onValueChanged.AddPersistentListener([boardRef](bool on) {
        if (TileManager* b = boardRef.get()) b->OnMakeGift(on);
    });
    out.giftToggle = gift;

    // The map browser opens from its holder; its close button disables the holder again.
    GameObject* holderGo = GameObject::CreateUI("PopupLoadHolder", ui);
    Stretch(holderGo);
    // The holder is switched off before the loader is added, so the loader already has its
    // template when the holder is first enabled.
    holderGo->SetActive(false);
    auto* holder = holderGo->AddComponent<QVAutoLoader>();
    holder->templateForLoad = Resources::Load<Prefab>(EditorPrefabs::kPopupLoad);
    out.loadPopup = holder;
    Ref<GameObject> holderRef(holderGo);

    const float y = 58;
    // The five buttons of this row are 130 wide with centres 140 apart, from -285 to 275, which
    // leaves gaps of 10.
    MakeButton("BtnSave", bottom->transform(), "button_blue", "Save", low, {130, 80}, {-285, y}, [mainRef] {
        if (CanvasMain* c = mainRef.get()) c->SaveMap();
    });
    // Pressing Load only enables the holder; bringing up the browser is left to the loader on it.
    MakeButton("BtnLoad", bottom->transform(), "button_orange", "Load", low, {130, 80}, {-145, y}, [holderRef] {
        if (GameObject* h = holderRef.get()) h->SetActive(true);
    });
    MakeButton("BtnExport", bottom->transform(), "button_grey", "Export", low, {130, 80}, {-5, y}, [mainRef] {
        if (CanvasMain* c = mainRef.get()) c->SaveFile();
    });
    MakeButton("BtnXMas", bottom->transform(), "button_red", "XMas", low, {130, 80}, {135, y}, [mainRef] {
        if (CanvasMain* c = mainRef.get()) c->SaveFileXMas();
    });
    MakeButton("BtnHome", bottom->transform(), "button_grey", "Home", low, {130, 80}, {275, y}, [mainRef] {
        if (CanvasMain* c = mainRef.get()) c->OnGoToHome();
    });

    // The loading panel covers everything while a request is out.
    Image* loading = MakeImage("PanelLoading", ui, "", Color(0, 0, 0, 0.5f));
    // The panel takes touches, so the controls beneath it cannot be pressed while it is shown.
    loading->raycastTarget = true;
    Stretch(loading->gameObject());
    Text* wait = MakeText("Text", loading->transform(), "Loading...", 48, TextAnchor::MiddleCenter, Color::White());
    Stretch(wait->gameObject());
    // It starts hidden; CanvasMain gets the object in order to show and hide it.
    loading->gameObject()->SetActive(false);
    main->m_panelLoading = loading->gameObject();

    out.canvas = main;
    return out;
}

void RegisterEditorScene() {
    // Makes repeated calls harmless: the name is registered the first time and later calls return
    // at once.
    if (SceneManager::IsRegistered("Editor")) return;
    // The handles returned by Build are dropped here; they serve code that calls Build directly.
    SceneManager::Register("Editor", [](Scene&) { EditorScene::Build(); });
}
