// Slab storage for the kinds made by the thousand: blocks come back for reuse, and kinds of
// another size keep to the general heap.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "engine/core/Pooled.h"

namespace {

struct Small : engine::Pooled<Small> {
    virtual ~Small() = default;
    uint64_t payload[5] = {1, 2, 3, 4, 5};
};

// Larger than its base: goes to the general heap, and is deleted there through the base.
struct Larger : Small {
    uint64_t more[40] = {};
};

TEST(PooledTest, FreedBlocksAreReusedAndKindsOfAnotherSizeUseTheHeap) {
    std::vector<Small*> first;
    for (int i = 0; i < 5000; ++i) first.push_back(new Small);  // more than one chunk
    std::set<Small*> seen(first.begin(), first.end());
    EXPECT_EQ(seen.size(), first.size());
    for (Small* s : first) {
        const auto at = reinterpret_cast<uintptr_t>(s);
        EXPECT_EQ(at % alignof(std::max_align_t), 0u);
        EXPECT_EQ(s->payload[4], 5u);
    }
    for (Small* s : first) delete s;

    // What was freed is handed out again before anything new is carved.
    std::vector<Small*> second;
    for (int i = 0; i < 5000; ++i) second.push_back(new Small);
    for (Small* s : second) EXPECT_TRUE(seen.count(s)) << "a fresh block while freed ones waited";

    Small* larger = new Larger;
    EXPECT_FALSE(seen.count(larger));
    static_cast<Larger*>(larger)->more[39] = 7;
    delete larger;  // sized delete with the derived size: back to the heap, not to the slab
    for (Small* s : second) delete s;
}

}  // namespace
