// Slabs for Pooled kinds: fixed-size blocks carved from huge-page-sized chunks.
#include "engine/core/Pooled.h"

#include <algorithm>
#include <cstdlib>

#include <sys/mman.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define QP_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define QP_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define QP_POISON(p, n) ((void)(p), (void)(n))
#define QP_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace engine::detail {

namespace {
constexpr size_t kAlign = alignof(std::max_align_t);
constexpr size_t kChunkBytes = size_t{2} << 20;  // one huge page

void* NewChunk() {
    void* chunk = std::aligned_alloc(kChunkBytes, kChunkBytes);
    if (!chunk) throw std::bad_alloc();
#if defined(MADV_HUGEPAGE)
    madvise(chunk, kChunkBytes, MADV_HUGEPAGE);  // a hint; without it the chunk works the same
#endif
    return chunk;
}
}  // namespace

Slab::Slab(size_t blockSize)
    : m_blockSize((std::max(blockSize, sizeof(FreeBlock)) + kAlign - 1) / kAlign * kAlign) {}

void* Slab::Take() {
    if (m_free) {
        FreeBlock* block = m_free;
        QP_UNPOISON(block, m_blockSize);
        m_free = block->next;
        return block;
    }
    if (m_left == 0) {
        m_chunk = static_cast<char*>(NewChunk());
        m_chunks.push_back(m_chunk);
        m_left = std::max<size_t>(1, kChunkBytes / m_blockSize);
        QP_POISON(m_chunk, kChunkBytes);
    }
    void* block = m_chunk;
    m_chunk += m_blockSize;
    --m_left;
    QP_UNPOISON(block, m_blockSize);
    return block;
}

void Slab::Give(void* block) {
    auto* free = static_cast<FreeBlock*>(block);
    free->next = m_free;
    m_free = free;
    // Poisoned while free, so a use after destruction still shows under the address sanitizer.
    QP_POISON(block, m_blockSize);
}

}  // namespace engine::detail
