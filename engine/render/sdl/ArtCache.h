// The back ends' copies of art (uploaded textures, the software path's prepared levels) held to a
// memory budget: copies not drawn for a while go first, oldest first, once all of them pass it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/render/DrawList.h"

namespace engine::sdl {

class ArtCache {
public:
    // A back end's copy of one texture; it counts while it exists.
    class Entry {
    public:
        Entry();
        virtual ~Entry();
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;
        // The memory the copy holds now.
        virtual size_t bytes() const = 0;
        // Frees the copy; it is made again (art rasterised again from its source) when next drawn.
        virtual void DropCopy() = 0;

    private:
        friend class ArtCache;
        uint64_t m_lastListed = 0;
        size_t m_index = 0;
    };

    // A frame's list was drawn (or stood unchanged on screen): its textures are in use; copies
    // not listed for kIdleFrames frames are dropped while the copies pass the budget.
    static void Listed(const DrawList& list);
    static size_t bytes();
    static size_t budget();
    static void SetBudget(size_t bytes);

    static constexpr size_t kDefaultBudget = size_t{40} << 20;
    static constexpr uint64_t kIdleFrames = 300;  // 5 s at 60 frames a second
};

}  // namespace engine::sdl
