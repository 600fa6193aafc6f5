// The cat marker: its four direction arrows (the one gate of all input), its sprite and the
// Dark-mode see-through holes.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Gestures.h"

class Mouse : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> m_left;
    engine::Ref<engine::GameObject> m_right;
    engine::Ref<engine::GameObject> m_top;
    engine::Ref<engine::GameObject> m_bottom;
    engine::Ref<engine::Transform> m_pipkin;  // the cat's sprite, run animator on it
    engine::Ref<engine::GameObject> m_reverseMask;
    engine::Ref<engine::GameObject> m_endReverseMask;
    engine::Ref<engine::GameObject> m_giftReverseMask;

    // Shows exactly the arrows of the listed directions; other values are ignored.
    void SetArrow(const std::vector<engine::SwipeDirection>& directions);
    bool IsMovableDirection(engine::SwipeDirection direction) const;

private:
    engine::GameObject* ArrowOf(engine::SwipeDirection direction) const;
};
