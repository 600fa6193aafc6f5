// What changed on screen since the frame drawn last: its drawn items compared with this one's.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/DrawList.h"

namespace engine {

// The frame as drawn last time, kept as its items, and the rectangles a new frame must redraw
// so that the screen shows it exactly: the old and new bounds of each item that changed, came,
// went or moved in the drawing order. The rectangles are merged into a few; past a share of the
// screen the whole frame is redrawn.
class FrameDamage {
public:
    struct Result {
        bool whole = false;               // redraw everything
        std::vector<PixelRect> regions;   // else these (none: the screen already shows the frame)
        bool unchanged() const { return !whole && regions.empty(); }
    };

    // Compares `list` (finished) with the frame kept and keeps it in its place.
    void Update(const DrawList& list, Result& out);
    // The next frame is drawn whole (the screen's pixels are gone or unknown).
    void Forget() { m_known = false; }

    static constexpr size_t kMaxRegions = 12;
    static constexpr double kWholeShare = 0.5;

private:
    void Damage(const PixelRect& r);
    void DamageItem(const DrawItem& before, const DrawItem& now);
    void Resync(const std::vector<DrawItem>& now, size_t i, size_t j);

    bool m_known = false;
    int m_width = 0, m_height = 0;
    std::vector<DrawItem> m_items;
    Result* m_out = nullptr;
};

}  // namespace engine
