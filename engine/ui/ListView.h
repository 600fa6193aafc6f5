// A recycling list: only the rows in view (plus a margin) have row objects, rebound to new
// indices as the list scrolls.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

class ListView;
class ScrollRect;

// One row object and the views found in it. Subclasses add their fields and fill them in
// CollectViews.
class ListRowHolder {
public:
    virtual ~ListRowHolder() = default;
    int itemIndex = -1;
    Ref<GameObject> root;
    RectTransform* rectTransform() const { return root ? root->rectTransform() : nullptr; }

    // Takes a freshly made row object: places it under the list's content, activates it, sets the
    // index and runs CollectViews.
    void Init(GameObject* rowObject, RectTransform* content, int index);
    // Clones a template under the content, then the same as above.
    void Init(const Prefab& rowTemplate, RectTransform* content, int index);
    virtual void CollectViews() {}
};

// What a list shows. Only CreateRowView makes row objects and only BindRowView fills them.
class ListAdapter {
public:
    virtual ~ListAdapter();
    // Size of a row along the list (height of a vertical list, width of a horizontal one).
    virtual float GetRowHeight(int index) = 0;
    virtual float GetRowWidth(int index) { return GetRowHeight(index); }
    virtual std::unique_ptr<ListRowHolder> CreateRowView(int index) = 0;
    virtual void BindRowView(ListRowHolder& row) = 0;
    // The list gets `count` rows (every row is rebound).
    virtual void SetRowCount(int count);

    int rowCount() const;
    ListView* view() const { return m_view.get(); }
    // Destroys the row objects and leaves the list.
    void Dispose();

private:
    friend class ListView;
    Ref<ListView> m_view;
};

// On the scroll view object. Rows are laid along the content from its top (vertical) or left
// (horizontal) edge: row i starts at padding + the sizes of rows 0..i-1 + i x spacing, and is
// stretched across the content minus the side padding. The content's size along the list is set to
// fit every row. The rows in view are worked out from where the content sits in the viewport, so
// moving content.anchoredPosition by code scrolls the list as a drag does.
class ListView : public Behaviour {
public:
    Ref<ScrollRect> scrollRect;   // none: the ScrollRect on this object
    Ref<RectTransform> content;   // none: the scroll rect's content
    Ref<RectTransform> viewport;  // none: the scroll rect's view
    bool horizontal = false;
    float spacing = 0;
    RectOffset padding;
    int extraRows = 1;  // rows kept bound beyond each edge of the view

    // The adapter is not owned; it leaves the list when it is destroyed.
    void SetAdapter(ListAdapter* adapter);
    ListAdapter* adapter() const { return m_adapter; }

    void SetRowCount(int count);
    int rowCount() const { return m_count; }
    // Sizes asked again, every row unbound and the visible ones bound afresh.
    void ReInitialize();
    // The visible rows bound again in place (their data changed, not their number).
    void Refresh();
    // Where row `index` starts, measured from the content's leading edge.
    float RowOffset(int index) const;
    float contentLength() const;
    // Scrolls so that row `index` starts at the top (left) of the view.
    void ScrollToRow(int index);

    // Row objects made so far, and the holders bound now (any order).
    size_t createdRowCount() const { return m_holders.size(); }
    std::vector<const ListRowHolder*> boundRows() const;
    const ListRowHolder* RowAt(int index) const;

    // Brings the bound rows in line with the scroll position.
    void UpdateVisible();
    static void UpdateAll();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override { UpdateVisible(); }

private:
    friend class ListAdapter;
    RectTransform* Content() const;
    RectTransform* View() const;
    void MeasureRows();
    void Place(ListRowHolder& row);
    void DestroyRows();
    void Detach();

    ListAdapter* m_adapter = nullptr;
    int m_count = 0;
    std::vector<float> m_offsets;  // m_count + 1 prefix sums (without spacing or padding)
    std::vector<std::unique_ptr<ListRowHolder>> m_holders;
};

}  // namespace engine
