// The level list: rows of five level cells on the recycling list view, one banner row right after
// the row of the level to play next, rebuilt each time the screen opens.
#pragma once

#include <memory>
#include <vector>

#include "_Scripts/LevelList.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollRect.h"

class LevelCell;

class LevelListAdapter : public engine::Behaviour {
public:
    // What the list view needs: the scroll view, its content, spacing and insets, and the row
    // template (a template to clone rows from, and its rectangle to measure them by).
    struct ListParams {
        engine::Ref<engine::ScrollRect> scrollRect;
        engine::Ref<engine::ListView> listView;
        engine::Ref<engine::RectTransform> content;
        float contentSpacing = 0;
        engine::RectOffset contentPadding;
        engine::Ref<engine::Prefab> rowTemplate;
        engine::Ref<engine::RectTransform> m_itemTemplate;
        bool horizontal() const;
    };

    // One row view: the level cells among the row's children, in order.
    class ItemViewHolder : public engine::ListRowHolder {
    public:
        std::vector<engine::Ref<LevelCell>> m_buttons;
        void CollectViews() override { CollectCells(); }
        void CollectCells();
    };

    class RowAdapter : public engine::ListAdapter {
    public:
        float m_templateSize = 0;
        std::vector<float> m_itemsSizessToUse;
        std::vector<LevelList> m_levelList;
        int m_currentLevel = 0;  // the last cleared level of the chapter
        int m_bannerIndex = 0;
        int m_capacity = 100;    // levels in the list; no cell shows a level beyond it

        void InitData(const std::vector<LevelList>& data, const ListParams& parms, int currentLevel);
        void InitSizes();
        float GetRowHeight(int index) override;
        float GetRowWidth(int index) override;
        void SetRowCount(int count) override;
        std::unique_ptr<engine::ListRowHolder> CreateRowView(int itemIndex) override;
        void BindRowView(engine::ListRowHolder& row) override;

    private:
        ListParams m_params;
    };

    engine::Ref<engine::GameObject> m_template;
    engine::Ref<engine::RectTransform> m_contents;
    int m_capacity = 100;
    std::vector<LevelList> m_listData;
    ListParams m_params;
    std::unique_ptr<RowAdapter> m_rowAdapter;

    void OnEnable() override { UpdateItems(); }
    void OnDestroy() override;
    void UpdateItems();

    // The last cleared level of the selected chapter of the current mode, within 0..capacity.
    static int LastClearedLevel(int capacity);
};
