// What changed on screen since the frame drawn last: its drawn items compared with this one's.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/DrawList.h"

namespace engine {

// The frame as drawn last time, kept as its items, and the rectangles a new frame must redraw
// so that the screen shows it exactly: the old and new bounds of each item that changed, came,
// went or moved in the drawing order. The rectangles are merged into a few; past a share of the
// screen the whole frame is redrawn. With a split (see RedrawPlan), the changes below it are
// gathered on their own as well: where the kept lower layer must be drawn again.
class FrameDamage {
public:
    // Rectangles merged as they come, up to a few; past a share of the screen, all of it.
    struct Regions {
        bool whole = false;
        std::vector<PixelRect> rects;
        void Clear() {
            whole = false;
            rects.clear();
        }
        // `share`: the part of the screen past which all of it is redrawn.
        void Add(const PixelRect& r, int width, int height, double share);
    };
    struct Result {
        bool fresh = false;  // nothing known of the screen (a first frame, a new size): all whole
        Regions all;         // what to redraw (none: the screen already shows the frame)
        Regions lower;       // what changed below the split
        int largest = -1;    // the changed item of the largest bounds (index in the new frame)
        bool unchanged() const { return !all.whole && all.rects.empty(); }
    };

    // Compares `list` (finished) with the frame kept and keeps it in its place; `splitAt`: the
    // index in `list`'s items of the first item above the split (0: none).
    void Update(const DrawList& list, Result& out, uint32_t splitAt = 0);
    // The next frame is drawn whole (the screen's pixels are gone or unknown).
    void Forget() { m_known = false; }

    static constexpr size_t kMaxRegions = 12;
    static constexpr double kWholeShare = 0.5;
    // Over a kept lower layer a region costs its copy and the upper layer only, so regions pay
    // over a larger share.
    static constexpr double kWholeShareSplit = 0.8;

private:
    // `at`: where in the new frame's drawing order the change lies.
    void Damage(const PixelRect& r, uint32_t at);
    void DamageItem(const DrawItem& before, const DrawItem& now, uint32_t at, uint32_t self);
    void Resync(const std::vector<DrawItem>& now, size_t i, size_t j);
    void Largest(const DrawItem& now, uint32_t self);

    bool m_known = false;
    int m_width = 0, m_height = 0;
    std::vector<DrawItem> m_items;
    Result* m_out = nullptr;
    uint32_t m_split = 0;
    long long m_largestArea = 0;
};

}  // namespace engine
