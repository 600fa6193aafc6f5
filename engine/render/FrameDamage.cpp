// Comparing a frame's drawn items with the last frame's, and merging what changed into regions.
#include "engine/render/FrameDamage.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

namespace engine {
namespace {

// How far ahead a comparison looks for the item it expected before giving up on order: enough
// for a few things appearing or going at one place (a trail's new piece, a popup's button).
constexpr size_t kLookAhead = 8;
// Regions closer than this join: one rectangle redraws faster than two touching ones.
constexpr int kJoin = 8;

struct Key {
    const void* id;
    uint32_t occurrence;  // the same thing drawn twice (seen by two cameras)
    bool operator==(const Key&) const = default;
};
struct KeyHash {
    size_t operator()(const Key& k) const {
        return std::hash<const void*>()(k.id) ^ (static_cast<size_t>(k.occurrence) * 0x9e3779b97f4a7c15ull);
    }
};

PixelRect Grown(const PixelRect& r, int by) { return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by}; }

bool Contains(const PixelRect& outer, const PixelRect& r) {
    return r.x >= outer.x && r.y >= outer.y && r.x + r.w <= outer.x + outer.w && r.y + r.h <= outer.y + outer.h;
}

}  // namespace

void FrameDamage::Update(const DrawList& list, Result& out, uint32_t splitAt) {
    out.fresh = false;
    out.all.Clear();
    out.lower.Clear();
    out.largest = -1;
    m_out = &out;
    m_split = splitAt;
    m_largestArea = 0;
    const std::vector<DrawItem>& now = list.items();
    if (!m_known || list.width() != m_width || list.height() != m_height) {
        out.fresh = true;
        out.all.whole = out.lower.whole = true;
    } else {
        // What went lies between the items around its old place: taken as at the one before.
        auto here = [](size_t i) { return static_cast<uint32_t>(i > 0 ? i - 1 : 0); };
        size_t i = 0, j = 0;
        while (i < now.size() && j < m_items.size()) {
            if (now[i].id == m_items[j].id) {
                DamageItem(m_items[j], now[i], static_cast<uint32_t>(i), static_cast<uint32_t>(i));
                ++i;
                ++j;
                continue;
            }
            bool found = false;
            for (size_t k = 1; k <= kLookAhead && !found; ++k) {
                if (j + k < m_items.size() && m_items[j + k].id == now[i].id) {
                    for (size_t g = j; g < j + k; ++g) Damage(m_items[g].bounds, here(i));  // gone
                    j += k;
                    found = true;
                } else if (i + k < now.size() && now[i + k].id == m_items[j].id) {
                    for (size_t g = i; g < i + k; ++g) {  // come
                        Damage(now[g].bounds, static_cast<uint32_t>(g));
                        Largest(now[g], static_cast<uint32_t>(g));
                    }
                    i += k;
                    found = true;
                }
            }
            if (!found) {
                Resync(now, i, j);
                i = now.size();
                j = m_items.size();
            }
        }
        for (; j < m_items.size(); ++j) Damage(m_items[j].bounds, here(i));
        for (; i < now.size(); ++i) {
            Damage(now[i].bounds, static_cast<uint32_t>(i));
            Largest(now[i], static_cast<uint32_t>(i));
        }
    }
    if (out.all.whole) out.all.rects.clear();
    if (out.lower.whole) out.lower.rects.clear();
    m_items.assign(now.begin(), now.end());
    m_width = list.width();
    m_height = list.height();
    m_known = true;
    m_out = nullptr;
}

// The rest of both frames matched by identity: whatever drew before in the order it draws now is
// compared; anything new, gone, or out of its old order is damage.
void FrameDamage::Resync(const std::vector<DrawItem>& now, size_t i, size_t j) {
    // Things may have moved past one another here, so every change is taken as low in the
    // drawing order as this part begins.
    const auto from = static_cast<uint32_t>(i > 0 ? i - 1 : 0);
    std::unordered_map<Key, uint32_t, KeyHash> before;
    std::unordered_map<const void*, uint32_t> seen;
    before.reserve(m_items.size() - j);
    for (size_t p = j; p < m_items.size(); ++p)
        before.emplace(Key{m_items[p].id, seen[m_items[p].id]++}, static_cast<uint32_t>(p));
    seen.clear();
    std::vector<bool> matched(m_items.size(), false);
    size_t last = 0;
    bool any = false;
    for (; i < now.size(); ++i) {
        auto it = before.find(Key{now[i].id, seen[now[i].id]++});
        if (it == before.end()) {
            Damage(now[i].bounds, from);
            Largest(now[i], static_cast<uint32_t>(i));
            continue;
        }
        const size_t p = it->second;
        matched[p] = true;
        if (any && p < last) {
            // Drawn in another order: over or under different things now.
            Damage(m_items[p].bounds, from);
            Damage(now[i].bounds, from);
            continue;
        }
        last = p;
        any = true;
        DamageItem(m_items[p], now[i], from, static_cast<uint32_t>(i));
    }
    for (size_t p = j; p < m_items.size(); ++p)
        if (!matched[p]) Damage(m_items[p].bounds, from);
}

void FrameDamage::DamageItem(const DrawItem& before, const DrawItem& now, uint32_t at, uint32_t self) {
    if (before.digest == now.digest && before.bounds == now.bounds) return;
    Damage(before.bounds, at);
    Damage(now.bounds, at);
    Largest(now, self);
}

void FrameDamage::Largest(const DrawItem& now, uint32_t self) {
    if (now.bounds.area() > m_largestArea) {
        m_largestArea = now.bounds.area();
        m_out->largest = static_cast<int>(self);
    }
}

void FrameDamage::Damage(const PixelRect& rect, uint32_t at) {
    m_out->all.Add(rect, m_width, m_height, m_split > 0 ? kWholeShareSplit : kWholeShare);
    if (at < m_split) m_out->lower.Add(rect, m_width, m_height, kWholeShare);
}

void FrameDamage::Regions::Add(const PixelRect& rect, int width, int height, double share) {
    if (whole) return;
    PixelRect r = rect.Intersect({0, 0, width, height});
    if (r.empty()) return;
    std::vector<PixelRect>& rs = rects;
    for (const PixelRect& e : rs)
        if (Contains(e, r)) return;
    // Join whatever it meets (or nearly), again until nothing more meets it.
    for (bool joined = true; joined;) {
        joined = false;
        const PixelRect g = Grown(r, kJoin);
        for (size_t k = 0; k < rs.size(); ++k)
            if (!g.Intersect(rs[k]).empty()) {
                r = r.Union(rs[k]);
                rs[k] = rs.back();
                rs.pop_back();
                joined = true;
                break;
            }
    }
    rs.push_back(r);
    while (rs.size() > kMaxRegions) {
        // Too many to redraw one by one: join the two whose union adds the least.
        size_t ba = 0, bb = 1;
        long long best = std::numeric_limits<long long>::max();
        for (size_t a = 0; a < rs.size(); ++a)
            for (size_t b = a + 1; b < rs.size(); ++b) {
                long long extra = rs[a].Union(rs[b]).area() - rs[a].area() - rs[b].area();
                if (extra < best) {
                    best = extra;
                    ba = a;
                    bb = b;
                }
            }
        rs[ba] = rs[ba].Union(rs[bb]);
        rs[bb] = rs.back();
        rs.pop_back();
    }
    long long area = 0;
    for (const PixelRect& e : rs) area += e.area();
    if (static_cast<double>(area) > share * static_cast<double>(width) * height) {
        whole = true;
        rs.clear();
    }
}

}  // namespace engine
