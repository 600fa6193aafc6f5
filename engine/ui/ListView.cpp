// Recycling list rows: measuring, placing, binding and reusing row objects.
#include "engine/ui/ListView.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/ScrollRect.h"

namespace engine {
namespace {
// Shows a long list with only as many row objects as fit the view plus a margin. Row sizes from
// the adapter become prefix sums in m_offsets; UpdateVisible compares the content's position with
// the view, works out the index range, and hands holders that left it to rows that entered it. A
// changed count or adapter goes through ReInitialize, which measures before it binds. List and
// adapter point at each other, and both links are cleared together. Enabled lists register in a
// static vector that UpdateAll walks.
std::vector<Ref<ListView>>& Views() {
    static std::vector<Ref<ListView>> v;
    return v;
}
}  // namespace

// --- ListRowHolder ---

void ListRowHolder::Init(GameObject* rowObject, RectTransform* content, int index) {
    root = Ref<GameObject>(rowObject);
    itemIndex = index;
    if (!rowObject) return;
    if (content && rowObject->parent() != content->gameObject()) rowObject->SetParent(content->gameObject(), false);
    rowObject->transform()->SetLocalScale({1, 1, 1});
    rowObject->SetActive(true);
    CollectViews();
}

void ListRowHolder::Init(const Prefab& rowTemplate, RectTransform* content, int index) {
    Init(Instantiate(rowTemplate, content), content, index);
}

// --- ListAdapter ---

ListAdapter::~ListAdapter() {
    // Detach clears the list's raw adapter pointer, which would otherwise dangle. The derived
    // adapter is already gone here, so Detach must not call its virtual methods.
    if (ListView* v = m_view.get()) v->Detach();
}

void ListAdapter::SetRowCount(int count) {
    if (ListView* v = m_view.get()) v->SetRowCount(count);
}

int ListAdapter::rowCount() const {
    ListView* v = m_view.get();
    return v ? v->rowCount() : 0;
}

void ListAdapter::Dispose() {
    if (ListView* v = m_view.get()) v->Detach();
}

// --- ListView ---

void ListView::OnEnable() {
    Input::EnsureInstalled();
    auto& v = Views();
    // Removing this list's own entry as well as dead ones keeps it from being registered twice.
    std::erase_if(v, [this](const Ref<ListView>& r) { return !r || r.get() == this; });
    v.emplace_back(this);
}

void ListView::OnDisable() {
    std::erase_if(Views(), [this](const Ref<ListView>& r) { return !r || r.get() == this; });
}

void ListView::OnDestroy() {
    // Unlike Detach, this only drops the holders and does not call Destroy on the row objects.
    if (m_adapter) m_adapter->m_view.reset();
    m_adapter = nullptr;
    m_holders.clear();
}

void ListView::UpdateAll() {
    // Iterates over a copy, because binding runs adapter code that may enable or disable lists and
    // so change the vector.
    std::vector<Ref<ListView>> v = Views();
    for (auto& r : v)
        if (ListView* lv = r.get(); lv && lv->isActiveAndEnabled()) lv->UpdateVisible();
}

void ListView::Detach() {
    DestroyRows();
    if (m_adapter) m_adapter->m_view.reset();
    m_adapter = nullptr;
    m_count = 0;
    // A single zero keeps the rule of m_count + 1 entries for an empty list.
    m_offsets.assign(1, 0);
}

void ListView::DestroyRows() {
    for (auto& h : m_holders)
        if (GameObject* go = h->root.get()) Destroy(go);
    m_holders.clear();
}

void ListView::SetAdapter(ListAdapter* adapter) {
    if (adapter == m_adapter) return;
    // Detach also zeroes the row count, so after a swap the count must be set again. A count set
    // while there was no adapter is kept.
    if (m_adapter) Detach();
    if (adapter) {
        // An adapter serves one list at a time. The other list detaches first, since its Detach
        // resets the adapter's m_view, which is set just below.
        if (ListView* other = adapter->m_view.get(); other && other != this) other->Detach();
        adapter->m_view = Ref<ListView>(this);
    }
    m_adapter = adapter;
    ReInitialize();
}

RectTransform* ListView::Content() const {
    if (RectTransform* c = content.get()) return c;
    ScrollRect* sr = scrollRect ? scrollRect.get() : GetComponent<ScrollRect>();
    return sr ? sr->content.get() : nullptr;
}

RectTransform* ListView::View() const {
    if (RectTransform* v = viewport.get()) return v;
    ScrollRect* sr = scrollRect ? scrollRect.get() : GetComponent<ScrollRect>();
    if (sr) return sr->viewRect();
    return gameObject()->rectTransform();
}

void ListView::SetRowCount(int count) {
    m_count = std::max(0, count);
    ReInitialize();
}

// Sizes 40, 60 and 50 give offsets 0, 40, 100, 150, so row i's size is m_offsets[i + 1] -
// m_offsets[i].
void ListView::MeasureRows() {
    m_offsets.assign(static_cast<size_t>(m_count) + 1, 0);
    for (int i = 0; i < m_count; ++i) {
        float s = m_adapter ? (horizontal ? m_adapter->GetRowWidth(i) : m_adapter->GetRowHeight(i)) : 0;
        // Negative sizes count as 0, so the sums never decrease; the binary searches in
        // UpdateVisible need that order.
        m_offsets[i + 1] = m_offsets[i] + std::max(0.0f, s);
    }
    if (RectTransform* c = Content()) c->SetSizeWithCurrentAnchors(horizontal ? 0 : 1, contentLength());
}

float ListView::RowOffset(int index) const {
    float lead = horizontal ? padding.left : padding.top;
    if (m_offsets.empty()) return lead;
    // Out-of-range indices are clamped. With lead 10, spacing 5 and sizes 40 and 60, row 2 starts
    // at 10 + 100 + 10 = 120.
    int i = std::clamp(index, 0, static_cast<int>(m_offsets.size()) - 1);
    return lead + m_offsets[i] + static_cast<float>(i) * spacing;
}

float ListView::contentLength() const {
    float pad = horizontal ? padding.horizontal() : padding.vertical();
    float rows = m_offsets.empty() ? 0 : m_offsets.back();
    return pad + rows + static_cast<float>(std::max(0, m_count - 1)) * spacing;
}

void ListView::ReInitialize() {
    MeasureRows();
    // Unbound holders keep their objects, and UpdateVisible takes them from its free list and
    // binds them again.
    for (auto& h : m_holders) h->itemIndex = -1;
    UpdateVisible();
}

void ListView::Refresh() {
    MeasureRows();
    if (m_adapter)
        for (auto& h : m_holders)
            if (h->itemIndex >= 0 && h->itemIndex < m_count) {
                // Sizes may have changed with the data, so a row is placed again before it is
                // bound.
                Place(*h);
                m_adapter->BindRowView(*h);
            }
    UpdateVisible();
}

void ListView::Place(ListRowHolder& row) {
    RectTransform* rt = row.rectTransform();
    if (!rt) return;
    int i = row.itemIndex;
    // Needs itemIndex within 0..m_count - 1, as the next offset is read too.
    float size = m_offsets[i + 1] - m_offsets[i];
    Vec2 pivot = rt->pivot();
    if (!horizontal) {
        rt->SetAnchors({0, 1}, {1, 1});
        rt->SetSizeDelta({-padding.horizontal(), size});
        // The pivot terms make up for the stretched width. With left 10, horizontal() 40 and pivot
        // 0.5, x is -10: in a content 200 wide the row is 160 wide and spans 10 to 170.
        rt->SetAnchoredPosition({padding.left - pivot.x * padding.horizontal(), -RowOffset(i) - size * (1 - pivot.y)});
    } else {
        rt->SetAnchors({0, 0}, {0, 1});
        rt->SetSizeDelta({size, -padding.vertical()});
        rt->SetAnchoredPosition({RowOffset(i) + size * pivot.x, padding.bottom - pivot.y * padding.vertical()});
    }
}

void ListView::ScrollToRow(int index) {
    RectTransform* c = Content();
    RectTransform* v = View();
    if (!c || !v) return;
    Affine2D m = v->LocalToWorld().Inverse() * c->LocalToWorld();
    Rect cr = c->rect(), vr = v->rect();
    Vec2 ap = c->anchoredPosition();
    if (!horizontal) {
        float sy = m.d != 0 ? m.d : 1;
        float scrolled = (m.Apply({0, cr.yMax()}).y - vr.yMax()) / sy;
        // With the row at 300, 120 already scrolled and scale 1, the content rises by 180. Nothing
        // limits this to the content's end, so a late row can leave a gap that the ScrollRect then
        // pulls back by its movement type.
        ap.y += (RowOffset(index) - scrolled) * sy;
    } else {
        float sx = m.a != 0 ? m.a : 1;
        float scrolled = (vr.xMin() - m.Apply({cr.xMin(), 0}).x) / sx;
        ap.x -= (RowOffset(index) - scrolled) * sx;
    }
    c->SetAnchoredPosition(ap);
    ScrollRect* sr = scrollRect ? scrollRect.get() : GetComponent<ScrollRect>();
    // Leftover velocity would carry the content away from the row.
    if (sr) sr->StopMovement();
    UpdateVisible();
}

std::vector<const ListRowHolder*> ListView::boundRows() const {
    std::vector<const ListRowHolder*> out;
    for (auto& h : m_holders)
        if (h->itemIndex >= 0) out.push_back(h.get());
    return out;
}

const ListRowHolder* ListView::RowAt(int index) const {
    for (auto& h : m_holders)
        if (h->itemIndex == index && index >= 0) return h.get();
    return nullptr;
}

void ListView::UpdateVisible() {
    if (!m_adapter) return;
    RectTransform* c = Content();
    RectTransform* v = View();
    if (!c || !v) return;
    // The searches and Place read m_offsets up to entry m_count.
    if (m_offsets.size() != static_cast<size_t>(m_count) + 1) MeasureRows();

    // Where the view falls along the content, in content units from its leading edge.
    Affine2D m = v->LocalToWorld().Inverse() * c->LocalToWorld();
    Rect cr = c->rect(), vr = v->rect();
    float from, length;
    if (!horizontal) {
        float sy = m.d != 0 ? m.d : 1;
        from = (m.Apply({0, cr.yMax()}).y - vr.yMax()) / sy;
        length = vr.height / sy;
    } else {
        float sx = m.a != 0 ? m.a : 1;
        from = (vr.xMin() - m.Apply({cr.xMin(), 0}).x) / sx;
        length = vr.width / sx;
    }

    // This empty range stands when there are no rows, so every holder becomes free and none is
    // made.
    int first = 0, last = -1;
    if (m_count > 0) {
        // First row ending after the view's start, last row starting before its end.
        int lo = 0, hi = m_count;
        while (lo < hi) {
            int mid = (lo + hi) / 2;
            float end = RowOffset(mid) + (m_offsets[mid + 1] - m_offsets[mid]);
            if (end > from) hi = mid;
            else lo = mid + 1;
        }
        first = lo;
        lo = 0;
        hi = m_count;
        while (lo < hi) {
            int mid = (lo + hi) / 2;
            if (RowOffset(mid) < from + length) lo = mid + 1;
            else hi = mid;
        }
        last = lo - 1;
        if (first <= last) {
            // Rows of 50 without padding or spacing, seen from 120 over a length of 100, give
            // 2..4, and one extra row makes it 1..5. A view wholly in a gap or beyond the rows
            // gets no margin.
            first = std::max(0, first - extraRows);
            last = std::min(m_count - 1, last + extraRows);
        }
    }

    // Holders outside the range are free for reuse.
    std::vector<ListRowHolder*> free;
    for (auto& h : m_holders) {
        if (!h->root) {
            h->itemIndex = -1;
            // Skipped holders never enter the free list, so erasing them below leaves no stale
            // pointer in it.
            continue;
        }
        if (h->itemIndex < first || h->itemIndex > last || h->itemIndex >= m_count) h->itemIndex = -1;
        if (h->itemIndex < 0) free.push_back(h.get());
    }
    // Holders whose object was destroyed by someone else are dropped.
    std::erase_if(m_holders, [](const std::unique_ptr<ListRowHolder>& h) { return !h->root; });

    size_t nextFree = 0;
    for (int i = first; i <= last; ++i) {
        // Rows still in range keep their holder and are not bound again.
        if (RowAt(i)) continue;
        ListRowHolder* row = nullptr;
        if (nextFree < free.size()) {
            // A free holder may have been made for a different index, so BindRowView has to
            // overwrite whatever the last row left.
            row = free[nextFree++];
            row->itemIndex = i;
            if (!row->root->activeSelf()) row->root->SetActive(true);
        } else {
            std::unique_ptr<ListRowHolder> made = m_adapter->CreateRowView(i);
            if (!made || !made->root) {
                Log::Error("list view: CreateRowView gave no row object");
                // Leaves the remaining rows for a later update, but still hides the unused holders
                // below.
                break;
            }
            made->itemIndex = i;
            if (made->root->parent() != c->gameObject()) made->root->SetParent(c->gameObject(), false);
            row = made.get();
            m_holders.push_back(std::move(made));
        }
        Place(*row);
        m_adapter->BindRowView(*row);
        // Detach empties m_holders, so the pointers in free are dead by now and the loop cannot go
        // on.
        if (!m_adapter) return;  // the adapter left the list while binding
    }
    // Spare rows are hidden, not destroyed, ready for the range to grow again.
    for (size_t k = nextFree; k < free.size(); ++k)
        if (GameObject* go = free[k]->root.get(); go && go->activeSelf()) go->SetActive(false);
}

}  // namespace engine
