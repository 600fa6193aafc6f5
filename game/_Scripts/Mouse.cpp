// The cat marker's arrows.
#include "_Scripts/Mouse.h"

#include <algorithm>

using namespace engine;

// Keeps the directions open to the cat in the active flags of its arrow objects: SetArrow writes
// them, IsMovableDirection reads them back, and ArrowOf finds the object for both.
GameObject* Mouse::ArrowOf(SwipeDirection direction) const {
    switch (direction) {
        case SwipeDirection::Left: return m_left.get();
        case SwipeDirection::Right: return m_right.get();
        case SwipeDirection::Up: return m_top.get();
        case SwipeDirection::Down: return m_bottom.get();
        default: return nullptr;
    }
}

void Mouse::SetArrow(const std::vector<SwipeDirection>& directions) {
    for (SwipeDirection d : {SwipeDirection::Left, SwipeDirection::Right, SwipeDirection::Up, SwipeDirection::Down}) {
        GameObject* arrow = ArrowOf(d);
        if (!arrow) continue;
        // Each call replaces the earlier set: an arrow that is not listed is switched off, and an
        // empty list hides them all.
        bool shown = std::find(directions.begin(), directions.end(), d) != directions.end();
        arrow->SetActive(shown);
    }
}

bool Mouse::IsMovableDirection(SwipeDirection direction) const {
    GameObject* arrow = ArrowOf(direction);
    return arrow && arrow->activeSelf();
}
