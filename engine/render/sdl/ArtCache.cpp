// The budget over the back ends' copies of art.
#include "engine/render/sdl/ArtCache.h"

#include <algorithm>
#include <vector>

#include "engine/render/Texture.h"

namespace engine::sdl {
namespace {

struct Registry {
    std::vector<ArtCache::Entry*> entries;
    uint64_t frame = 0;
    size_t budget = ArtCache::kDefaultBudget;
};

// Never destroyed: textures owned by other statics may be freed after it at exit.
Registry& R() {
    static Registry* r = new Registry;
    return *r;
}

// Checked every this many frames: the sum runs over every copy.
constexpr uint64_t kTrimEvery = 30;

}  // namespace

ArtCache::Entry::Entry() {
    Registry& r = R();
    m_index = r.entries.size();
    m_lastListed = r.frame;
    r.entries.push_back(this);
}

ArtCache::Entry::~Entry() {
    Registry& r = R();
    Entry* last = r.entries.back();
    r.entries[m_index] = last;
    last->m_index = m_index;
    r.entries.pop_back();
}

size_t ArtCache::bytes() {
    size_t total = 0;
    for (const Entry* e : R().entries) total += e->bytes();
    return total;
}

size_t ArtCache::budget() { return R().budget; }
void ArtCache::SetBudget(size_t bytes) { R().budget = bytes; }

void ArtCache::Listed(const DrawList& list) {
    Registry& r = R();
    ++r.frame;
    for (const DrawCommand& c : list.commands())
        if (c.texture)
            if (auto* e = dynamic_cast<Entry*>(c.texture->backend.get())) e->m_lastListed = r.frame;
    if (r.frame % kTrimEvery != 0) return;
    size_t total = bytes();
    if (total <= r.budget) return;
    std::vector<Entry*> idle;
    for (Entry* e : r.entries)
        if (e->m_lastListed + kIdleFrames < r.frame && e->bytes() > 0) idle.push_back(e);
    std::sort(idle.begin(), idle.end(), [](const Entry* a, const Entry* b) { return a->m_lastListed < b->m_lastListed; });
    for (Entry* e : idle) {
        if (total <= r.budget) break;
        total -= std::min(total, e->bytes());
        e->DropCopy();
    }
}

}  // namespace engine::sdl
