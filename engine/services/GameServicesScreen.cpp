// The stand-in's platform screens, laid out on a canvas of their own over the game.
#include "engine/services/GameServicesScreen.h"

#include <utility>

#include "engine/core/Scene.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// Lays out one full-screen panel from ready-made content: a dim that takes the taps, a panel sized
// to its rows, the rows themselves and a hint at the bottom. Build places everything through
// Picture and Line, which share PlaceAt. All positions are offsets from an anchor, so the height
// sum and the running y must agree on row height, gap and margins. Build only wires the tap to the
// callback; destroying the returned root is up to its holder.
const Color kInk = Color::FromRGB(0xF2F5FA);
const Color kSoft = Color::FromRGB(0x9FB3CC);
const Color kGold = Color::FromRGB(0xFFC83A);

// Pins both anchors to one point, so size is the real size in canvas units and pos is the offset
// of the element's centre from that point. With anchor {0.5, 1} a negative y therefore runs down
// from the parent's top edge.
RectTransform* PlaceAt(GameObject* go, Vec2 anchor, Vec2 pos, Vec2 size) {
    RectTransform* rt = go->rectTransform();
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot({0.5f, 0.5f});
    rt->SetAnchoredPosition(pos);
    rt->SetSizeDelta(size);
    return rt;
}

Image* Picture(const char* name, Transform* parent, const char* art, Vec2 anchor, Vec2 pos, Vec2 size, bool sliced) {
    GameObject* go = GameObject::CreateUI(name, parent);
    PlaceAt(go, anchor, pos, size);
    auto* img = go->AddComponent<Image>();
    img->SetSprite(Sprites::Load(art));
    if (sliced) img->type = Image::Type::Sliced;
    // Pictures and texts take no raycasts, so a tap on the panel reaches the dim's button as well.
    img->raycastTarget = false;
    return img;
}

Text* Line(const char* name, Transform* parent, const std::string& value, int size, Color color, Vec2 anchor, Vec2 pos,
           Vec2 rect, TextAnchor align, bool bold) {
    GameObject* go = GameObject::CreateUI(name, parent);
    PlaceAt(go, anchor, pos, rect);
    auto* t = go->AddComponent<Text>();
    t->text = value;
    t->fontSize = size;
    t->fontStyle = bold ? FontStyle::Bold : FontStyle::Normal;
    t->color = color;
    t->alignment = align;
    // Text longer than its rect runs past the edge instead of wrapping or being cut.
    t->horizontalOverflow = HorizontalWrapMode::Overflow;
    t->verticalOverflow = VerticalWrapMode::Overflow;
    t->supportRichText = false;  // titles come from the console file as they are
    t->raycastTarget = false;
    return t;
}

}  // namespace

GameObject* GameServicesScreen::Build(const GameServicesScreenContent& content, std::function<void()> onTap) {
    GameObject* root = GameObject::CreateUI(content.leaderboard ? "GameServicesLeaderboard" : "GameServicesAchievements");
    SceneManager::DontDestroyOnLoad(root);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::ScreenSpaceOverlay;
    canvas->sortingOrder = kSortingOrder;
    root->AddComponent<CanvasScaler>();
    Transform* t = root->transform();

    // The dim takes every tap, so nothing of the game under the screen is touched.
    GameObject* dimGo = GameObject::CreateUI("Dim", t);
    RectTransform* dimRt = dimGo->rectTransform();
    // Anchors at opposite corners with no size delta stretch the dim over the whole canvas.
    dimRt->SetAnchors({0, 0}, {1, 1});
    dimRt->SetSizeDelta({0, 0});
    auto* dim = dimGo->AddComponent<Image>();
    dim->color = Color(0.03f, 0.05f, 0.09f, 0.78f);
    auto* button = dimGo->AddComponent<Button>();
    button->transition = Selectable::Transition::None;
    button->targetGraphic = dim;
    // With an empty callback the dim still takes the tap, but nothing runs.
    if (onTap) button->onClick.AddListener(std::move(onTap));

    const int shown = static_cast<int>(content.rows.size());
    const float rowH = 104, gap = 12;
    // Gaps lie between rows, so there is one fewer than rows: three rows give 3 * 104 + 2 * 12 =
    // 336 and a panel of 586, or 642 with the extra line. An empty list keeps 80 for its message.
    const float listH = shown > 0 ? shown * rowH + (shown - 1) * gap : 80;
    const float panelH = 250 + listH + (content.more.empty() ? 0 : 56);
    Image* panel = Picture("Panel", t, "services_panel", {0.5f, 0.5f}, {0, 20}, {660, panelH}, true);
    Transform* p = panel->transform();

    Picture("Icon", p, content.leaderboard ? "services_podium" : "services_trophy", {0.5f, 1}, {-262, -78}, {76, 76},
            false);
    Line("Heading", p, content.heading, 44, kInk, {0.5f, 1}, {50, -58}, {480, 60}, TextAnchor::MiddleLeft, true);
    Line("Summary", p, content.summary, 26, kSoft, {0.5f, 1}, {50, -104}, {480, 36}, TextAnchor::MiddleLeft, false);

    // The centre of the first row, whose top edge lies 170 under the panel's top: -170 - 52 =
    // -222. Each further row is 116 lower.
    float y = -170 - rowH / 2;
    if (content.rows.empty()) {
        Line("Empty", p, content.leaderboard ? "No leaderboards" : "Nothing unlocked yet", 30, kSoft, {0.5f, 1},
             {0, y + 10}, {560, 50}, TextAnchor::MiddleCenter, false);
    }
    for (const GameServicesScreenContent::Row& r : content.rows) {
        Image* row = Picture("Row", p, "services_row", {0.5f, 1}, {0, y}, {600, rowH}, true);
        Transform* rt = row->transform();
        Picture("Badge", rt, content.leaderboard ? "services_podium" : "services_trophy", {0, 0.5f}, {54, 0}, {64, 64},
                false);
        Line("Title", rt, r.title, 30, content.leaderboard ? kInk : kGold, {0, 0.5f}, {330, 18}, {440, 40},
             TextAnchor::MiddleLeft, true);
        Line("Detail", rt, r.detail, 24, kSoft, {0, 0.5f}, {330, -20}, {440, 34}, TextAnchor::MiddleLeft, false);
        y -= rowH + gap;
    }
    // After the loop y is the centre of the row that would come next. For three rows that is -570,
    // so the line sits at -538, 32 below the last row's edge at -506.
    if (!content.more.empty())
        Line("More", p, content.more, 26, kSoft, {0.5f, 1}, {0, y + rowH / 2 - 20}, {560, 40},
             TextAnchor::MiddleCenter, false);
    Line("Hint", p, "Tap anywhere to go back", 24, kSoft, {0.5f, 0}, {0, 40}, {560, 36}, TextAnchor::MiddleCenter,
         false);
    return root;
}

}  // namespace engine
