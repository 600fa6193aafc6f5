// Comparing drawn frames where the back ends may round edges and filter a little apart, and
// keeping the accelerated path's driver loaded for the leak checker.
#pragma once

#include <dlfcn.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "engine/render/Renderer.h"

namespace testing_support {

// The graphics driver is loaded and unloaded with each accelerated frame; kept loaded, what it
// keeps until exit can be told apart from our leaks by the leak checker's suppressions.
inline void KeepGraphicsDriversLoaded() {
    static bool done = false;
    if (done) return;
    done = true;
    for (const char* lib : {"libGL.so.1", "libEGL.so.1", "libEGL_mesa.so.0", "libGLX.so.0", "libglapi.so.0",
                            "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
        dlopen(lib, RTLD_LAZY | RTLD_NODELETE);
}

// A pixel matches when the other frame has a colour close to it at the same place or one pixel
// beside it: the two paths filter textures differently and round edges a pixel apart, which
// moves single edge pixels; a wrong blend or a lost draw moves whole areas.
inline int Unmatched(const engine::Renderer::Pixels& a, const engine::Renderer::Pixels& b, int tolerance) {
    auto close = [&](uint32_t p, uint32_t q) {
        for (int k = 0; k < 24; k += 8)
            if (std::abs(static_cast<int>((p >> k) & 255) - static_cast<int>((q >> k) & 255)) > tolerance) return false;
        return true;
    };
    int bad = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            uint32_t p = a.rgba[static_cast<size_t>(y) * a.width + x];
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy)
                for (int dx = -1; dx <= 1 && !found; ++dx) {
                    int qx = std::clamp(x + dx, 0, b.width - 1), qy = std::clamp(y + dy, 0, b.height - 1);
                    found = close(p, b.rgba[static_cast<size_t>(qy) * b.width + qx]);
                }
            if (!found) ++bad;
        }
    return bad;
}

}  // namespace testing_support
