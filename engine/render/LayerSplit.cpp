// Choosing the split between a frame's kept lower layer and its upper one.
#include "engine/render/LayerSplit.h"

namespace engine {

// Watches for a large item that keeps changing, then plans redraws around a cut placed under it.
// Locate comes first each frame and gives the item index that the damage comparison and Plan both
// use. Plan either adopts a candidate, follows the current split or drops it, and returns false
// when the whole frame should be drawn without one.
void LayerSplit::Forget() {
    m_id = m_candidate = nullptr;
    m_candidateFrames = m_useless = 0;
}

uint32_t LayerSplit::Locate(const DrawList& list) {
    if (!m_id) return 0;
    const auto& items = list.items();
    // Starts at 1 because 0 means no split, and the first item has nothing below it to keep.
    for (size_t k = 1; k < items.size(); ++k)
        if (items[k].id == m_id && items[k].ownCommand) return static_cast<uint32_t>(k);
    m_id = nullptr;
    return 0;
}

bool LayerSplit::Plan(const DrawList& list, const FrameDamage::Result& damage, uint32_t splitAt, RedrawPlan& plan) {
    plan.regions.clear();
    plan.lower.clear();
    plan.split = 0;
    plan.rebuildLower = false;
    const auto& items = list.items();
    const PixelRect screen{0, 0, list.width(), list.height()};
    auto area = [](const std::vector<PixelRect>& rs) {
        long long a = 0;
        for (const PixelRect& r : rs) a += r.area();
        return a;
    };

    if (splitAt == 0 && damage.largest > 0) {
        // A large change steady over frames: split under it, once the list is cut there.
        const auto c = static_cast<size_t>(damage.largest);
        // At least a tenth of the screen: 207,360 pixels at 1920 x 1080.
        if (items[c].bounds.area() * 10 >= screen.area()) {
            const void* id = items[c].id;
            m_candidateFrames = id && id == m_candidate ? m_candidateFrames + 1 : 1;
            m_candidate = id;
            if (id && m_candidateFrames >= kSteadyFrames && items[c].ownCommand) {
                m_id = id;
                m_useless = 0;
                plan.split = items[c].command;
                plan.rebuildLower = true;
                // The first split frame redraws the whole screen, so that the lower layer gets
                // filled.
                plan.regions.push_back(screen);
                return true;
            }
        }
    }
    if (splitAt == 0) {
        if (damage.all.whole) return false;
        plan.regions = damage.all.rects;
        return true;
    }
    if (damage.lower.whole) {
        // Everything under it changed: this frame is drawn whole and the lower layer kept again.
        plan.split = items[splitAt].command;
        plan.rebuildLower = true;
        plan.regions.push_back(screen);
        ++m_useless;
    } else {
        plan.split = items[splitAt].command;
        if (damage.all.whole) plan.regions.push_back(screen);
        else plan.regions = damage.all.rects;
        plan.lower = damage.lower.rects;
        // A lower area of 30,000 against 100,000 redrawn resets the count; 60,000 adds one.
        m_useless = area(plan.lower) * 2 < area(plan.regions) ? 0 : m_useless + 1;
    }
    if (m_useless > kUselessFrames) {
        m_id = nullptr;
        if (damage.all.whole) return false;
        plan.split = 0;
        plan.rebuildLower = false;
        plan.lower.clear();
        plan.regions = damage.all.rects;
    }
    return true;
}

}  // namespace engine
