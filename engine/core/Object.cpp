// Object ids: a slot table with generations, so liveness is one array read.
#include "engine/core/Object.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

struct Registry {
    std::vector<uint32_t> freeSlots;
    size_t live = 0;
};

// Never destroyed: objects held by other statics (resources, caches) may go after it at exit.
Registry& Reg() {
    static Registry* r = new Registry;
    return *r;
}

uint32_t NewSlot() {
    detail::LiveTable& t = detail::g_liveTable;
    if (t.size == t.capacity) {
        const size_t capacity = std::max<size_t>(1024, t.capacity * 2);
        auto* grown = new uint32_t[capacity];
        std::copy(t.generation, t.generation + t.size, grown);
        delete[] t.generation;
        t.generation = grown;
        t.capacity = capacity;
    }
    t.generation[t.size] = 0;
    return static_cast<uint32_t>(t.size++);
}

}  // namespace

// id = generation << 32 | (slot + 1). A slot's generation only grows, so an id never comes back;
// a slot whose generation would wrap is retired.
Object::Object() {
    Registry& r = Reg();
    uint32_t slot;
    if (!r.freeSlots.empty()) {
        slot = r.freeSlots.back();
        r.freeSlots.pop_back();
    } else {
        slot = NewSlot();
    }
    uint32_t gen = ++detail::g_liveTable.generation[slot];  // now odd: in use
    m_id = (static_cast<uint64_t>(gen) << 32) | (static_cast<uint64_t>(slot) + 1);
    r.live++;
}

Object::~Object() {
    Registry& r = Reg();
    uint32_t slot = static_cast<uint32_t>((m_id & 0xffffffffu) - 1);
    uint32_t gen = ++detail::g_liveTable.generation[slot];  // now even: free
    if (gen < 0xfffffffeu) r.freeSlots.push_back(slot);
    r.live--;
}

size_t Object::LiveCount() { return Reg().live; }

}  // namespace engine
