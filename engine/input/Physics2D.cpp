// Collider registry and point queries.
#include "engine/input/Physics2D.h"

#include <algorithm>

namespace engine {
namespace {
// Keeps a shared list of enabled colliders and answers which of them contain a world point.
// Colliders enter and leave the list through OnEnable and OnDisable, and each entry carries a
// growing serial that records the enabling order. OverlapPointAll filters the list and sorts the
// hits; OverlapPoint takes the first.
struct Entry {
    Ref<Collider2D> collider;
    uint64_t serial;
};
struct Registry {
    std::vector<Entry> entries;
    uint64_t serial = 0;
};
Registry& R() {
    static Registry r;
    return r;
}
}  // namespace

void Collider2D::OnEnable() {
    Registry& r = R();
    // Removing its own old entry keeps one entry per collider, and dead references go at the same
    // time. If A has serial 1 and B has 2, enabling A again gives it 3 and puts it ahead of B at
    // equal z.
    std::erase_if(r.entries, [this](const Entry& e) { return !e.collider || e.collider.get() == this; });
    r.entries.push_back({Ref<Collider2D>(this), ++r.serial});
}

void Collider2D::OnDisable() {
    std::erase_if(R().entries, [this](const Entry& e) { return !e.collider || e.collider.get() == this; });
}

bool BoxCollider2D::OverlapPoint(Vec2 world) const {
    // Testing in local space keeps the check a plain box test under rotation and scale. Size (2,
    // 4) with offset (1, 0) covers x 0 to 2 and y -2 to 2, edges included.
    Vec2 local = transform()->LocalToWorld().Inverse().Apply(world);
    Vec2 d = local - offset;
    return std::abs(d.x) <= size.x * 0.5f && std::abs(d.y) <= size.y * 0.5f;
}

void BoxCollider2D::GetWorldCorners(Vec2 out[4]) const {
    Affine2D m = transform()->LocalToWorld();
    Vec2 h = size * 0.5f;
    out[0] = m.Apply(offset + Vec2{-h.x, -h.y});
    out[1] = m.Apply(offset + Vec2{-h.x, h.y});
    out[2] = m.Apply(offset + Vec2{h.x, h.y});
    out[3] = m.Apply(offset + Vec2{h.x, -h.y});
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 world) {
    struct Hit {
        Collider2D* c;
        float z;
        uint64_t serial;
    };
    std::vector<Hit> hits;
    std::vector<Entry> entries = R().entries;  // copy: the query must not see the list change under it
    for (auto& e : entries) {
        Collider2D* c = e.collider.get();
        if (!c || !c->isActiveAndEnabled() || !c->OverlapPoint(world)) continue;
        hits.push_back({c, c->transform()->position().z, e.serial});
    }
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        if (a.z != b.z) return a.z < b.z;
        // Serials are unique, so equal z still gives one definite order.
        return a.serial > b.serial;
    });
    std::vector<Collider2D*> out;
    for (auto& h : hits) out.push_back(h.c);
    return out;
}

Collider2D* Physics2D::OverlapPoint(Vec2 world) {
    auto all = OverlapPointAll(world);
    return all.empty() ? nullptr : all.front();
}

}  // namespace engine
