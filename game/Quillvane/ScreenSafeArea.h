// The screen's safe area.
#pragma once

#include "engine/core/Math.h"

class ScreenSafeArea {
public:
    // x, y, width, height in pixels, origin at the bottom-left.
    static engine::Rect GetSafeArea();
};
