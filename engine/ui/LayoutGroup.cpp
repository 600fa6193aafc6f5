// Layout groups, the content size fitter and the rebuild passes.
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <functional>
#include <string>

#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// Lays out the children of layout groups and fits rectangles to their content. Enabled groups and
// fitters sit in a shared registry; RebuildDirty compares each one's state hash with the one
// stored after its last layout, climbs from those that changed or were marked to the outermost
// rectangle that depends on them, and rebuilds from there. A rebuild finishes the horizontal axis
// before the vertical one: sizes are gathered from children to parents, then space is handed out
// from parents to children. Parents read their children's requests through LayoutUtility, so
// children must calculate first.
struct LayoutRegistry {
    std::vector<Ref<LayoutGroup>> groups;
    std::vector<Ref<ContentSizeFitter>> fitters;
    std::vector<Ref<RectTransform>> marked;
};

// A function-local static is built on first use, so the registry doesn't depend on the order in
// which other static objects are set up.
LayoutRegistry& L() {
    static LayoutRegistry r;
    return r;
}

// Null references are swept out on each call, and adding the same object twice leaves one entry.
template <class T>
void AddUnique(std::vector<Ref<T>>& v, T* p) {
    std::erase_if(v, [](const Ref<T>& r) { return !r; });
    if (std::find(v.begin(), v.end(), Ref<T>(p)) == v.end()) v.emplace_back(p);
}

template <class T>
void RemoveOne(std::vector<Ref<T>>& v, T* p) {
    std::erase_if(v, [p](const Ref<T>& r) { return !r || r.get() == p; });
}

// The running value is mixed into each step, so order matters: swapping two different children
// changes a group's signature.
struct Hasher {
    uint64_t h = 1469598103934665603ull;
    void Add(uint64_t v) {
        h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    }
    // Works on the bit pattern: a NaN that stays the same doesn't look like a change, while 0 and
    // -0 count as different.
    void Add(float f) { Add(static_cast<uint64_t>(std::bit_cast<uint32_t>(f))); }
    void Add(Vec2 v) { Add(v.x); Add(v.y); }
    void Add(bool b) { Add(static_cast<uint64_t>(b ? 1 : 2)); }
    void Add(int i) { Add(static_cast<uint64_t>(static_cast<uint32_t>(i))); }
};

float Axis(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }

template <class T>
T* Enabled(const GameObject& go) {
    for (T* t : go.GetComponents<T>())
        if (t->isActiveAndEnabled()) return t;
    return nullptr;
}

void HashChild(Hasher& h, GameObject& child) {
    // An inactive child contributes this flag alone, so edits to it trigger nothing until it is
    // activated, which changes the flag itself.
    h.Add(child.activeSelf());
    if (!child.activeSelf()) return;
    RectTransform* rt = child.rectTransform();
    if (!rt) return;
    h.Add(rt->sizeDelta());
    h.Add(rt->pivot());
    h.Add(rt->anchorMin());
    h.Add(rt->anchorMax());
    h.Add(rt->localScale().xy());
    // Looks at components directly on the child. Changes deeper down are noticed by the nested
    // groups' own signatures, from which LayoutRootFor climbs back up to this group.
    for (auto& c : child.components()) {
        if (auto* le = dynamic_cast<LayoutElement*>(c.get())) {
            h.Add(le->isActiveAndEnabled());
            h.Add(le->ignoreLayout);
            h.Add(le->minWidth); h.Add(le->minHeight);
            h.Add(le->preferredWidth); h.Add(le->preferredHeight);
            h.Add(le->flexibleWidth); h.Add(le->flexibleHeight);
        } else if (auto* t = dynamic_cast<Text*>(c.get())) {
            // New text or a new font size changes the preferred size while the child's rectangle
            // is still the old one, so both have to be hashed here.
            h.Add(static_cast<uint64_t>(std::hash<std::string>{}(t->text)));
            h.Add(t->fontSize);
        }
    }
}

// The highest rectangle whose layout depends on `rt`: up through parents that are layout groups.
RectTransform* LayoutRootFor(RectTransform* rt) {
    RectTransform* root = rt;
    for (GameObject* p = rt->gameObject()->parent(); p; p = p->parent()) {
        RectTransform* prt = p->rectTransform();
        // The climb ends at the first parent without an enabled group, even if there is another
        // group further up. With group A holding plain object B holding group C, C is its own
        // root.
        if (!prt || !Enabled<LayoutGroup>(*p)) break;
        root = prt;
    }
    return root;
}

// Parents are listed before their children, an order Rebuild reads both ways. On one object
// fitters come before groups, so the rectangle has its fitted size before the group divides it
// among the children. An inactive object cuts off its whole subtree.
void CollectControllers(GameObject* go, std::vector<Behaviour*>& out) {
    if (!go->activeInHierarchy()) return;
    for (auto& c : go->components())
        if (auto* f = dynamic_cast<ContentSizeFitter*>(c.get()); f && f->isActiveAndEnabled()) out.push_back(f);
    for (auto& c : go->components())
        if (auto* g = dynamic_cast<LayoutGroup*>(c.get()); g && g->isActiveAndEnabled()) out.push_back(g);
    for (size_t i = 0; i < go->childCount(); ++i) CollectControllers(go->child(i), out);
}

// Covers what the fitter itself can see. A group on the same object has its own signature, and the
// rebuild that one triggers collects this fitter too.
uint64_t FitterSignature(const ContentSizeFitter& f) {
    Hasher h;
    h.Add(static_cast<int>(f.horizontalFit));
    h.Add(static_cast<int>(f.verticalFit));
    if (RectTransform* rt = f.gameObject()->rectTransform()) h.Add(rt->sizeDelta());
    if (auto* t = f.GetComponent<Text>()) {
        h.Add(static_cast<uint64_t>(std::hash<std::string>{}(t->text)));
        h.Add(t->fontSize);
    }
    return h.h;
}

// Last signature of each fitter (fitters are few).
std::vector<std::pair<Ref<ContentSizeFitter>, uint64_t>>& FitterSignatures() {
    static std::vector<std::pair<Ref<ContentSizeFitter>, uint64_t>> v;
    return v;
}

// The pointer leads into the vector and is good only until the next call, which may erase entries
// or grow the storage, so use it at once.
uint64_t* FitterSlot(ContentSizeFitter* f) {
    auto& v = FitterSignatures();
    std::erase_if(v, [](auto& p) { return !p.first; });
    for (auto& p : v)
        if (p.first.get() == f) return &p.second;
    v.push_back({Ref<ContentSizeFitter>(f), 0});
    return &v.back().second;
}

void Rebuild(RectTransform* root) {
    std::vector<Behaviour*> controllers;
    CollectControllers(root->gameObject(), controllers);
    if (controllers.empty()) return;
    // Each controller is fetched again from its reference before use. One that has become null is
    // skipped, since dynamic_cast of a null pointer gives null.
    std::vector<Ref<Behaviour>> refs(controllers.begin(), controllers.end());
    // Widths are settled before heights are asked for, because heights can depend on them: an
    // unconstrained grid counts its rows from its current width.
    for (int axis = 0; axis < 2; ++axis) {
        // Backwards through the parent-first list, so a group finds its children's totals ready.
        // Fitters have nothing to calculate.
        for (size_t i = refs.size(); i-- > 0;)
            if (auto* g = dynamic_cast<LayoutGroup*>(refs[i].get())) g->CalculateLayoutInput(axis);
        // Forwards, so a parent has sized a child before that child shares out its own space.
        for (auto& r : refs) {
            Behaviour* b = r.get();
            if (auto* f = dynamic_cast<ContentSizeFitter*>(b)) f->SetLayout(axis);
            else if (auto* g = dynamic_cast<LayoutGroup*>(b)) g->SetLayout(axis);
        }
    }
    // Signatures contain sizes that the layout itself changes, so they are taken after both axes
    // are done. Taken earlier, they would differ at the next check and cause another rebuild.
    for (auto& r : refs) {
        Behaviour* b = r.get();
        if (auto* g = dynamic_cast<LayoutGroup*>(b)) {
            g->dirty = false;
            g->lastSignature = g->Signature();
        } else if (auto* f = dynamic_cast<ContentSizeFitter*>(b)) {
            f->dirty = false;
            *FitterSlot(f) = FitterSignature(*f);
        }
    }
}

}  // namespace

// --- LayoutElement ---

void LayoutElement::OnEnable() {
    // It is the parent's group that reads this element's values, so the parent is marked and not
    // this object.
    if (GameObject* p = gameObject()->parent())
        if (RectTransform* prt = p->rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(prt);
}
void LayoutElement::OnDisable() { LayoutElement::OnEnable(); }

// --- LayoutGroup ---

void LayoutGroup::SetDirty() { dirty = true; }

void LayoutGroup::OnEnable() {
    Input::EnsureInstalled();  // the canvas update runs from the input hooks
    AddUnique(L().groups, this);
    SetDirty();
}

// Once off the list, the group is no longer checked by RebuildDirty. Marking its rectangle keeps a
// starting point from which LayoutRootFor can reach an enabled group above.
void LayoutGroup::OnDisable() {
    RemoveOne(L().groups, this);
    // Whatever held this group lays out again without it.
    if (RectTransform* rt = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(rt);
}

uint64_t LayoutGroup::SettingsHash() const {
    Hasher h;
    h.Add(padding.left); h.Add(padding.right); h.Add(padding.top); h.Add(padding.bottom);
    h.Add(static_cast<int>(childAlignment));
    return h.h;
}

uint64_t LayoutGroup::Signature() const {
    Hasher h;
    h.Add(SettingsHash());
    if (RectTransform* rt = rectTransform()) {
        // Size counts because a resized group has to share out its space again. Its position is
        // left out, as moving the whole group changes nothing inside it.
        h.Add(rt->rect().size());
        h.Add(rt->pivot());
    }
    GameObject* go = gameObject();
    h.Add(static_cast<uint64_t>(go->childCount()));
    for (size_t i = 0; i < go->childCount(); ++i) HashChild(h, *go->child(i));
    return h.h;
}

// Calculation and placement both take their children from here, in sibling order, so the totals
// and the placed children follow the same filter.
std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    GameObject* go = gameObject();
    out.reserve(go->childCount());
    for (size_t i = 0; i < go->childCount(); ++i) {
        GameObject* c = go->child(i);
        if (!c->activeInHierarchy()) continue;
        RectTransform* rt = c->rectTransform();
        if (!rt || LayoutUtility::IgnoresLayout(*rt)) continue;
        out.push_back(rt);
    }
    return out;
}

void LayoutGroup::SetLayoutInput(float min, float preferred, float flexible, int axis) {
    m_min[axis] = min;
    m_preferred[axis] = preferred;
    m_flexible[axis] = flexible;
}

// Gives the inset of the content from the left or top edge. With width 300, padding 10 on each
// side and content 100, required is 120 and surplus 180; an align of 0.5 gives 10 + 90 = 100. When
// the content is too large the surplus is negative and shifts the start the other way.
float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required = requiredSpaceWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
    float available = Axis(rectTransform()->rect().size(), axis);
    float surplus = available - required;
    float align = axis == 0 ? AnchorX(childAlignment) : AnchorFromTop(childAlignment);
    return (axis == 0 ? padding.left : padding.top) + surplus * align;
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    // All four values are read first and written back whole, so the axis that isn't being placed
    // keeps its settings.
    Vec2 amin = child.anchorMin(), amax = child.anchorMax(), sd = child.sizeDelta(), ap = child.anchoredPosition();
    Vec2 pivot = child.pivot();
    if (axis == 0) {
        amin.x = amax.x = 0;
        sd.x = size;
        ap.x = pos + size * pivot.x;
    } else {
        amin.y = amax.y = 1;
        sd.y = size;
        // pos is measured downwards from the top edge while y grows upwards, hence the signs. With
        // pos 10, size 40 and pivot.y 0.25 the pivot lies 30 below the child's top, giving -10 -
        // 30 = -40.
        ap.y = -pos - size * (1 - pivot.y);
    }
    child.SetAnchors(amin, amax);
    child.SetSizeDelta(sd);
    child.SetAnchoredPosition(ap);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) {
    // The size is read before the anchors move and is then written as sizeDelta, so a child with
    // stretched anchors keeps the size it had.
    SetChildAlongAxis(child, axis, pos, Axis(child.rect().size(), axis));
}

// --- HorizontalOrVerticalLayoutGroup ---

namespace {
void ChildSizes(const RectTransform& child, int axis, bool controlSize, bool forceExpand, float& min, float& pref,
                float& flex) {
    if (!controlSize) {
        // A child the group doesn't size asks for exactly what it has now.
        min = pref = Axis(child.rect().size(), axis);
        flex = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        pref = LayoutUtility::GetPreferredSize(child, axis);
        flex = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Raises the weight to at least 1, so a child asking for 3 still gets three times the share of
    // a plain one. It also applies to children the group doesn't size: their cell grows and they
    // are aligned inside it.
    if (forceExpand) flex = std::max(flex, 1.0f);
}
}  // namespace

// A setting that affects placement has to be hashed here, or changing it goes unnoticed until
// something else triggers a layout.
uint64_t HorizontalOrVerticalLayoutGroup::SettingsHash() const {
    Hasher h;
    h.Add(LayoutGroup::SettingsHash());
    h.Add(spacing);
    h.Add(childForceExpandWidth); h.Add(childForceExpandHeight);
    h.Add(childControlWidth); h.Add(childControlHeight);
    h.Add(reverseArrangement);
    return h.h;
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    float combinedPadding = axis == 0 ? padding.horizontal() : padding.vertical();
    bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
    // True when the axis runs across the stacking direction: axis 0 for a vertical group, axis 1
    // for a horizontal one.
    bool alongOtherAxis = isVertical ^ (axis == 1);
    auto kids = LayoutChildren();
    for (RectTransform* child : kids) {
        float min, pref, flex;
        ChildSizes(*child, axis, controlSize, forceExpand, min, pref, flex);
        // Across the stack the largest child decides; along it the children add up.
        if (alongOtherAxis) {
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(pref + combinedPadding, totalPreferred);
            totalFlexible = std::max(flex, totalFlexible);
        } else {
            totalMin += min + spacing;
            totalPreferred += pref + spacing;
            totalFlexible += flex;
        }
    }
    // Every child added one spacing, but n children have n - 1 gaps. Three children of 50 with
    // spacing 10 and total padding 20 give 20 + 180 - 10 = 190. An empty group has no spacing to
    // take back.
    if (!alongOtherAxis && !kids.empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    // Keeps preferred minus min, a divisor in SetChildrenAlongAxis, from being negative.
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInput(totalMin, totalPreferred, totalFlexible, axis);
}

// Along the stack this uses the totals CalcAlongAxis stored for the same axis, so that must have
// run first.
void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    float size = Axis(rectTransform()->rect().size(), axis);
    bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float align = axis == 0 ? AnchorX(childAlignment) : AnchorFromTop(childAlignment);
    bool alongOtherAxis = isVertical ^ (axis == 1);
    auto kids = LayoutChildren();
    // Reversing affects placement only; the totals are the same in either order.
    if (reverseArrangement) std::reverse(kids.begin(), kids.end());
    if (alongOtherAxis) {
        float innerSize = size - (axis == 0 ? padding.horizontal() : padding.vertical());
        for (RectTransform* child : kids) {
            float min, pref, flex;
            ChildSizes(*child, axis, controlSize, forceExpand, min, pref, flex);
            // A flexible child may fill the cross size, others stop at their preferred size, and
            // the minimum wins even if it overflows. With size 200, total padding 20, min 50 and
            // preferred 80, the child gets 80 without flex and 180 with it.
            float hi = std::max(min, flex > 0 ? size : pref);
            float required = std::max(min, std::min(innerSize, hi));
            float start = StartOffset(axis, required);
            if (controlSize) {
                SetChildAlongAxis(*child, axis, start, required);
            } else {
                // Aligns the child inside its cell: a child of 80 in a cell of 180 with align 0.5
                // moves in by 50.
                float offsetInCell = (required - Axis(child->rect().size(), axis)) * align;
                SetChildAlongAxis(*child, axis, start + offsetInCell);
            }
        }
        return;
    }
    float pos = axis == 0 ? padding.left : padding.top;
    float itemFlexibleMultiplier = 0;
    // Space beyond the preferred total goes one of two ways. Without flexible children the whole
    // block is aligned; otherwise it is shared by weight. With size 400, preferred 250 and weights
    // 1 and 2, the multiplier is 50 and the children gain 50 and 100.
    float surplus = size - preferredSize(axis);
    if (surplus > 0) {
        // preferredSize includes the padding and StartOffset adds it itself, so it is taken out of
        // the argument.
        if (flexibleSize(axis) == 0)
            pos = StartOffset(axis, preferredSize(axis) - (axis == 0 ? padding.horizontal() : padding.vertical()));
        else if (flexibleSize(axis) > 0)
            itemFlexibleMultiplier = surplus / flexibleSize(axis);
    }
    // How far children move from min towards preferred when space is short. With totals of 100 and
    // 300 and a size of 150 it is 0.25, so a child with min 20 and preferred 60 gets 30. Equal
    // totals would divide by zero and leave it at 0.
    float minMaxLerp = 0;
    if (minSize(axis) != preferredSize(axis))
        minMaxLerp = Clamp01((size - minSize(axis)) / (preferredSize(axis) - minSize(axis)));
    for (RectTransform* child : kids) {
        float min, pref, flex;
        ChildSizes(*child, axis, controlSize, forceExpand, min, pref, flex);
        float childSize = min + (pref - min) * minMaxLerp + flex * itemFlexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxis(*child, axis, pos, childSize);
        } else {
            float offsetInCell = (childSize - Axis(child->rect().size(), axis)) * align;
            SetChildAlongAxis(*child, axis, pos + offsetInCell);
        }
        // Steps by the cell and not by the child's own size, so children the group doesn't size
        // still stay in their own cells.
        pos += childSize + spacing;
    }
}

// --- GridLayoutGroup ---

uint64_t GridLayoutGroup::SettingsHash() const {
    Hasher h;
    h.Add(LayoutGroup::SettingsHash());
    h.Add(cellSize);
    h.Add(spacing);
    h.Add(static_cast<int>(startCorner));
    h.Add(static_cast<int>(startAxis));
    h.Add(static_cast<int>(constraint));
    h.Add(constraintCount);
    return h.h;
}

namespace {
// Rounds up for positive values: CeilDiv(7, 3) is 9 / 3 = 3. A divisor of 0 or less returns a
// unchanged.
int CeilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : a; }
}  // namespace

void GridLayoutGroup::CalculateLayoutInput(int axis) {
    int n = static_cast<int>(LayoutChildren().size());
    // A count below 1 is read as 1, which also makes it usable as a divisor.
    int count = std::max(1, constraintCount);
    if (axis == 0) {
        int minColumns, preferredColumns;
        if (constraint == Constraint::FixedColumnCount) {
            minColumns = preferredColumns = count;
        } else if (constraint == Constraint::FixedRowCount) {
            minColumns = preferredColumns = CeilDiv(n, count);
        } else {
            minColumns = 1;
            // Without a constraint the preferred shape is roughly square: 10 children give
            // ceil(3.16) = 4 columns.
            preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
        }
        // The last column has no gap after it: 3 columns of 100 with spacing 10 and total padding
        // 20 need 20 + 330 - 10 = 340.
        auto space = [&](int cols) { return cols > 0 ? padding.horizontal() + (cellSize.x + spacing.x) * cols - spacing.x : padding.horizontal(); };
        SetLayoutInput(space(minColumns), space(preferredColumns), 0, 0);
    } else {
        int minRows;
        if (constraint == Constraint::FixedColumnCount) {
            minRows = CeilDiv(n, count);
        } else if (constraint == Constraint::FixedRowCount) {
            minRows = count;
        } else {
            float width = rectTransform()->rect().width;
            int cellCountX = 1;
            // One spacing is added to the width because the last column needs none, and 0.001
            // absorbs rounding when the cells fit exactly. For width 320, cells of 100 and spacing
            // 10, 330.001 / 110 gives 3 columns, where 320 / 110 would give 2. A step of 0 or less
            // skips the division.
            if (cellSize.x + spacing.x > 0)
                cellCountX = std::max(1, static_cast<int>(std::floor((width - padding.horizontal() + spacing.x + 0.001f) /
                                                                     (cellSize.x + spacing.x))));
            minRows = CeilDiv(n, cellCountX);
        }
        float space = minRows > 0 ? padding.vertical() + (cellSize.y + spacing.y) * minRows - spacing.y : padding.vertical();
        SetLayoutInput(space, space, 0, 1);
    }
}

void GridLayoutGroup::SetLayout(int axis) {
    auto kids = LayoutChildren();
    if (axis == 0) {
        // Sizes first, so that what the cells hold can lay out horizontally at the right width.
        for (RectTransform* child : kids) {
            child->SetAnchors({0, 1}, {0, 1});
            child->SetSizeDelta(cellSize);
        }
        // Positions wait for the vertical pass, because wrapping and alignment may need the final
        // height as well as the width.
        return;
    }
    int n = static_cast<int>(kids.size());
    // Without children the clamps below would have an upper bound of 0 under a lower bound of 1,
    // which std::clamp doesn't allow.
    if (n == 0) return;
    Vec2 size = rectTransform()->rect().size();
    int count = std::max(1, constraintCount);
    int cellCountX = 1, cellCountY = 1;
    if (constraint == Constraint::FixedColumnCount) {
        cellCountX = count;
        if (n > cellCountX) cellCountY = CeilDiv(n, cellCountX);
    } else if (constraint == Constraint::FixedRowCount) {
        cellCountY = count;
        if (n > cellCountY) cellCountX = CeilDiv(n, cellCountY);
    } else {
        // Cells that advance by 0 or less never use up the width, so all n count as fitting and
        // the division is avoided.
        cellCountX = cellSize.x + spacing.x <= 0
                         ? n
                         : std::max(1, static_cast<int>(std::floor((size.x - padding.horizontal() + spacing.x + 0.001f) /
                                                                   (cellSize.x + spacing.x))));
        cellCountY = cellSize.y + spacing.y <= 0
                         ? n
                         : std::max(1, static_cast<int>(std::floor((size.y - padding.vertical() + spacing.y + 0.001f) /
                                                                   (cellSize.y + spacing.y))));
        cellCountX = std::min(cellCountX, n);
        cellCountY = std::min(cellCountY, n);
    }
    // The corner's number holds two choices: the remainder picks left or right, the quotient upper
    // or lower. LowerLeft is 2, giving cornerX 0 and cornerY 1.
    int cornerX = static_cast<int>(startCorner) % 2;
    int cornerY = static_cast<int>(startCorner) / 2;
    // The actual counts limit the block to cells that can be used, and alignment works on that
    // block. Five children with a fixed count of 3 columns make a block of 3 by 2.
    int cellsPerMainAxis, actualX, actualY;
    if (startAxis == Axis::Horizontal) {
        cellsPerMainAxis = cellCountX;
        actualX = std::clamp(cellCountX, 1, n);
        actualY = std::clamp(cellCountY, 1, CeilDiv(n, cellsPerMainAxis));
    } else {
        cellsPerMainAxis = cellCountY;
        actualY = std::clamp(cellCountY, 1, n);
        actualX = std::clamp(cellCountX, 1, CeilDiv(n, cellsPerMainAxis));
    }
    Vec2 required{actualX * cellSize.x + (actualX - 1) * spacing.x, actualY * cellSize.y + (actualY - 1) * spacing.y};
    Vec2 start{StartOffset(0, required.x), StartOffset(1, required.y)};
    for (int i = 0; i < n; ++i) {
        int px, py;
        // Filling along rows with 3 cells each, child 4 lands in column 4 % 3 = 1 and row 4 / 3 =
        // 1. The vertical start axis swaps the two roles.
        if (startAxis == Axis::Horizontal) {
            px = i % cellsPerMainAxis;
            py = i / cellsPerMainAxis;
        } else {
            px = i / cellsPerMainAxis;
            py = i % cellsPerMainAxis;
        }
        // Mirrors within the block when counting from the right: of 3 columns, 0 becomes 2 and 2
        // becomes 0.
        if (cornerX == 1) px = actualX - 1 - px;
        if (cornerY == 1) py = actualY - 1 - py;
        SetChildAlongAxis(*kids[i], 0, start.x + (cellSize.x + spacing.x) * px, cellSize.x);
        SetChildAlongAxis(*kids[i], 1, start.y + (cellSize.y + spacing.y) * py, cellSize.y);
    }
}

// --- ContentSizeFitter ---

void ContentSizeFitter::SetDirty() { dirty = true; }
void ContentSizeFitter::OnEnable() {
    Input::EnsureInstalled();
    AddUnique(L().fitters, this);
    SetDirty();
}
// Nothing is marked here, so the rectangle keeps its last fitted size until something else changes
// it.
void ContentSizeFitter::OnDisable() { RemoveOne(L().fitters, this); }

// Asks LayoutUtility about its own rectangle, so a group on the same object must already have
// calculated this axis.
void ContentSizeFitter::SetLayout(int axis) {
    FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    RectTransform* rt = gameObject()->rectTransform();
    if (mode == FitMode::Unconstrained || !rt) return;
    float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rt, axis) : LayoutUtility::GetPreferredSize(*rt, axis);
    rt->SetSizeWithCurrentAnchors(axis, size);
}

// --- LayoutUtility ---

namespace {
// The LayoutElement's value for a field when one is enabled and sets it.
bool ElementValue(const GameObject& go, float LayoutElement::*field, float& out) {
    bool found = false;
    for (LayoutElement* le : go.GetComponents<LayoutElement>()) {
        if (!le->isActiveAndEnabled()) continue;
        float v = le->*field;
        // Negative means not set, while 0 is a real value that can override a group's request.
        // Among several enabled elements the largest value wins; out is left untouched when none
        // sets the field.
        if (v >= 0) {
            out = found ? std::max(out, v) : v;
            found = true;
        }
    }
    return found;
}
}  // namespace

bool LayoutUtility::IgnoresLayout(const RectTransform& rect) {
    for (LayoutElement* le : rect.gameObject()->GetComponents<LayoutElement>())
        if (le->isActiveAndEnabled() && le->ignoreLayout) return true;
    return false;
}

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
    const GameObject& go = *rect.gameObject();
    float v;
    if (ElementValue(go, axis == 0 ? &LayoutElement::minWidth : &LayoutElement::minHeight, v)) return v;
    // Only groups ask for a minimum. A text or image without a LayoutElement has a minimum of 0
    // and can be squeezed down to nothing.
    float best = 0;
    for (LayoutGroup* g : go.GetComponents<LayoutGroup>())
        if (g->isActiveAndEnabled()) best = std::max(best, g->minSize(axis));
    return best;
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
    const GameObject& go = *rect.gameObject();
    float min = GetMinSize(rect, axis);
    float v;
    // An element's value replaces what groups and graphics ask for, even if it is smaller, but the
    // minimum still holds: preferred 30 with min 50 gives 50.
    if (ElementValue(go, axis == 0 ? &LayoutElement::preferredWidth : &LayoutElement::preferredHeight, v))
        return std::max(min, v);
    float best = 0;
    for (LayoutGroup* g : go.GetComponents<LayoutGroup>())
        if (g->isActiveAndEnabled()) best = std::max(best, g->preferredSize(axis));
    for (Graphic* g : go.GetComponents<Graphic>())
        if (g->isActiveAndEnabled()) best = std::max(best, axis == 0 ? g->preferredWidth() : g->preferredHeight());
    return std::max(min, best);
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
    const GameObject& go = *rect.gameObject();
    float v;
    if (ElementValue(go, axis == 0 ? &LayoutElement::flexibleWidth : &LayoutElement::flexibleHeight, v)) return v;
    // Graphics have no say here, so a lone text or image stretches only through a LayoutElement or
    // a parent group's forced expansion.
    float best = 0;
    for (LayoutGroup* g : go.GetComponents<LayoutGroup>())
        if (g->isActiveAndEnabled()) best = std::max(best, g->flexibleSize(axis));
    return best;
}

// --- LayoutRebuilder ---

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
    if (!rect) return;
    // Starts at rect itself without climbing, so groups above it keep their layout until
    // RebuildDirty notices a change.
    Rebuild(rect);
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
    if (!rect) return;
    AddUnique(L().marked, rect);
}

void LayoutRebuilder::RebuildDirty() {
    LayoutRegistry& r = L();
    std::vector<Ref<RectTransform>> roots;
    auto addRoot = [&](RectTransform* rt) {
        // Several changed groups in one nest climb to the same root, which is then laid out once.
        RectTransform* root = LayoutRootFor(rt);
        if (std::find(roots.begin(), roots.end(), Ref<RectTransform>(root)) == roots.end()) roots.emplace_back(root);
    };
    // The loop runs over a copy, so it stays valid if the registry changes meanwhile.
    std::vector<Ref<LayoutGroup>> groups = r.groups;
    for (auto& ref : groups) {
        LayoutGroup* g = ref.get();
        if (!g || !g->isActiveAndEnabled() || !g->rectTransform()) continue;
        // The dirty flag is tested first, which saves hashing all the children when a rebuild is
        // already certain.
        if (g->dirty || g->Signature() != g->lastSignature) addRoot(g->rectTransform());
    }
    std::vector<Ref<ContentSizeFitter>> fitters = r.fitters;
    for (auto& ref : fitters) {
        ContentSizeFitter* f = ref.get();
        if (!f || !f->isActiveAndEnabled()) continue;
        RectTransform* rt = f->gameObject()->rectTransform();
        if (!rt) continue;
        if (f->dirty || FitterSignature(*f) != *FitterSlot(f)) addRoot(rt);
    }
    std::vector<Ref<RectTransform>> marked;
    // Swapping empties the shared list before any layout runs, so marks made during the rebuilds
    // below wait for the next call.
    marked.swap(r.marked);
    for (auto& ref : marked)
        if (RectTransform* rt = ref.get(); rt && rt->gameObject()->activeInHierarchy()) addRoot(rt);
    // Outer roots first; a root inside another root is laid out with it.
    std::vector<RectTransform*> live;
    for (auto& ref : roots)
        if (RectTransform* rt = ref.get()) live.push_back(rt);
    // Roots can still lie inside one another when a plain object between two groups stopped the
    // climb. Rebuild collects the whole subtree of the outer one, so running the inner one too
    // would repeat its work.
    for (RectTransform* rt : live) {
        bool nested = false;
        for (RectTransform* other : live)
            if (other != rt && rt->IsChildOf(other)) nested = true;
        if (!nested) Rebuild(rt);
    }
}

}  // namespace engine
