// Object ids: a slot table with generations, so liveness is one array read.
#include "engine/core/Object.h"

#include <vector>

namespace engine {
namespace {

struct Registry {
    std::vector<uint32_t> generation;  // current generation of each slot; odd = in use
    std::vector<uint32_t> freeSlots;
    size_t live = 0;
};

// Never destroyed: objects held by other statics (resources, caches) may go after it at exit.
Registry& Reg() {
    static Registry* r = new Registry;
    return *r;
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
        slot = static_cast<uint32_t>(r.generation.size());
        r.generation.push_back(0);
    }
    uint32_t gen = ++r.generation[slot];  // now odd: in use
    m_id = (static_cast<uint64_t>(gen) << 32) | (static_cast<uint64_t>(slot) + 1);
    r.live++;
}

Object::~Object() {
    Registry& r = Reg();
    uint32_t slot = static_cast<uint32_t>((m_id & 0xffffffffu) - 1);
    uint32_t gen = ++r.generation[slot];  // now even: free
    if (gen < 0xfffffffeu) r.freeSlots.push_back(slot);
    r.live--;
}

bool Object::IsAlive(uint64_t id) {
    uint64_t low = id & 0xffffffffu;
    if (low == 0) return false;
    const Registry& r = Reg();
    size_t slot = static_cast<size_t>(low - 1);
    return slot < r.generation.size() && r.generation[slot] == static_cast<uint32_t>(id >> 32);
}

size_t Object::LiveCount() { return Reg().live; }

}  // namespace engine
