// Where a frame is cut into a kept lower layer and the upper one drawn over it each time.
#pragma once

#include <cstdint>

#include "engine/render/DrawList.h"
#include "engine/render/FrameDamage.h"

namespace engine {

// Chooses and follows the split of RedrawPlan: when the same large thing keeps changing over a
// still lower part (a popup's turning burst over the board, the Dark mode's shadow), the split
// goes under it, so its frames redraw only it and what lies above. The split is an item (found
// again each frame by identity) at which the draw list is cut (its draws begin a command of their
// own); it is dropped when it is gone or has not saved anything for a while.
class LayerSplit {
public:
    // The split's item index in `list` (0: none).
    uint32_t Locate(const DrawList& list);
    // The plan for a frame with `damage` (compared with the split from Locate); false when the
    // frame is better drawn whole.
    bool Plan(const DrawList& list, const FrameDamage::Result& damage, uint32_t splitAt, RedrawPlan& plan);
    void Forget();
    // The item a frame is to be cut at (DrawList::SetCut): the split's, or the one it may become.
    const void* cut() const { return m_id ? m_id : m_candidate; }

    static constexpr int kSteadyFrames = 3;    // the same large change this many frames running
    static constexpr int kUselessFrames = 180;  // dropped after this many frames saving nothing

private:
    const void* m_id = nullptr;
    const void* m_candidate = nullptr;
    int m_candidateFrames = 0;
    int m_useless = 0;
};

}  // namespace engine
