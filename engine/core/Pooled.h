// Storage for a kind of component that is made by the thousand and swept on its own, apart from
// its objects (the board's cells, swept on every level load). The kind takes its memory from
// large slabs of its own, so such a sweep walks a few pages nearly in order instead of jumping
// across the rest of the scene. Kinds that are mostly reached through their objects (images,
// rectangles) are better left next to them on the general heap. Objects are made and destroyed
// on the main thread only, like every engine object.
#pragma once

#include <cstddef>
#include <new>
#include <vector>

namespace engine {
namespace detail {

// Fixed-size blocks carved from large chunks (huge-page backed where the system offers it);
// freed blocks are reused, last freed first. Chunks are never given back: a scene that once held
// 3,000 cells will hold them again.
class Slab {
public:
    explicit Slab(size_t blockSize);
    void* Take();
    void Give(void* block);

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    size_t m_blockSize;
    FreeBlock* m_free = nullptr;
    char* m_chunk = nullptr;
    size_t m_left = 0;            // blocks still uncarved in m_chunk
    std::vector<void*> m_chunks;  // every chunk, kept reachable
};

}  // namespace detail

// Give a class this base to make its objects from its own slab. Only objects of exactly T's
// size use it: a derived class of another size goes to the general heap.
template <class T>
class Pooled {
public:
    static void* operator new(size_t size) { return size == sizeof(T) ? SlabOfKind().Take() : ::operator new(size); }
    static void operator delete(void* p, size_t size) {
        if (!p) return;
        if (size == sizeof(T)) SlabOfKind().Give(p);
        else ::operator delete(p);
    }

private:
    // Never destroyed: objects may be deleted by late static destructors at exit.
    static detail::Slab& SlabOfKind() {
        static detail::Slab* slab = new detail::Slab(sizeof(T));
        return *slab;
    }
};

}  // namespace engine
