// Automatic layout: layout elements, horizontal / vertical / grid groups, the content size fitter
// and the rebuilder that runs them.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

// Overrides the sizes a layout group reads for this object (-1: not set), or takes it out of the
// layout altogether.
class LayoutElement : public Behaviour {
public:
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
    void OnEnable() override;
    void OnDisable() override;
};

// Layout groups place their active children (those with a RectTransform and not ignoring layout)
// the way layout groups usually do: a placed child gets anchors at the parent's top-left on the
// axes the group drives, its size in sizeDelta, and anchoredPosition.x = inset + size * pivot.x,
// anchoredPosition.y = -(inset + size * (1 - pivot.y)), insets measured from the left and top
// edges of this rectangle.
//
// When layouts run: a group is marked dirty when enabled or disabled (so disabling and enabling
// it forces a relayout), and the canvas update (Canvas::ForceUpdateCanvases, every frame before
// input dispatch and before drawing) also marks it dirty when its settings, its own size, or its
// children changed (count, activity, size, pivot, scale, layout element values, text). Between
// relayouts a child moved by code or a tween stays where it was put.
// LayoutRebuilder::ForceRebuildLayoutImmediate lays a subtree out at once.
class LayoutGroup : public Behaviour {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    RectTransform* rectTransform() const { return gameObject()->rectTransform(); }
    void SetDirty();

    // Results of the last CalculateLayoutInput, per axis (0 horizontal, 1 vertical).
    float minSize(int axis) const { return m_min[axis]; }
    float preferredSize(int axis) const { return m_preferred[axis]; }
    float flexibleSize(int axis) const { return m_flexible[axis]; }

    // The layout passes: inputs bottom-up, then placement top-down, horizontal before vertical.
    virtual void CalculateLayoutInput(int axis) = 0;
    virtual void SetLayout(int axis) = 0;

    void OnEnable() override;
    void OnDisable() override;

    // Internal: the layout-affecting state, to notice changes.
    uint64_t Signature() const;
    uint64_t lastSignature = 0;
    bool dirty = true;

protected:
    virtual uint64_t SettingsHash() const;
    std::vector<RectTransform*> LayoutChildren() const;
    void SetLayoutInput(float min, float preferred, float flexible, int axis);
    float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos);

private:
    float m_min[2] = {0, 0}, m_preferred[2] = {0, 0}, m_flexible[2] = {0, 0};
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childForceExpandWidth = true, childForceExpandHeight = true;
    bool childControlWidth = true, childControlHeight = true;
    // Reverses the order children are placed in.
    bool reverseArrangement = false;

protected:
    HorizontalOrVerticalLayoutGroup() = default;
    uint64_t SettingsHash() const override;
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);
};

// Children side by side, left to right.
class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInput(int axis) override { CalcAlongAxis(axis, false); }
    void SetLayout(int axis) override { SetChildrenAlongAxis(axis, false); }
};

// Children stacked, top to bottom.
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInput(int axis) override { CalcAlongAxis(axis, true); }
    void SetLayout(int axis) override { SetChildrenAlongAxis(axis, true); }
};

// Children in cells of one size. Cell (column c, row r) counted from the start corner along the
// start axis; the block of used cells is aligned inside the padded rectangle by childAlignment.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void CalculateLayoutInput(int axis) override;
    void SetLayout(int axis) override;

protected:
    uint64_t SettingsHash() const override;
};

// Sizes its own rectangle to what its content asks for (a layout group or a text on the same
// object), per axis.
class ContentSizeFitter : public Behaviour {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetDirty();
    void SetLayout(int axis);
    void OnEnable() override;
    void OnDisable() override;

    bool dirty = true;
};

// The sizes an element asks for along an axis: a LayoutElement's value when set, else the largest
// of what a layout group and a graphic (text measure, sprite size) on it ask for, else 0.
class LayoutUtility {
public:
    static float GetMinSize(const RectTransform& rect, int axis);
    static float GetPreferredSize(const RectTransform& rect, int axis);  // at least the min size
    static float GetFlexibleSize(const RectTransform& rect, int axis);
    static bool IgnoresLayout(const RectTransform& rect);
};

class LayoutRebuilder {
public:
    // Lays out the subtree of `rect` now (its groups and fitters, children first for sizes).
    static void ForceRebuildLayoutImmediate(RectTransform* rect);
    // Marks the layout that holds `rect` for the next canvas update.
    static void MarkLayoutForRebuild(RectTransform* rect);
    // Runs every layout that is dirty or whose inputs changed (the canvas update calls it).
    static void RebuildDirty();
};

}  // namespace engine
