// The screen switcher: one step forward or back between the four main screens under a covering
// transition, with the swap made part-way into it, the music changed and the shared frame, the
// mode decoration and the banner shown or hidden; on the first run the title's start jumps
// straight into the first level.
#pragma once

#include <functional>

#include "_Scripts/_Utils/AnimatorCallback.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

class Switch : public engine::Behaviour {
public:
    engine::Ref<AnimatorCallback> m_animator;  // the transition overlay, active only during a transition
    float m_switchTime = 1;                    // seconds into the transition at which the screens swap
    engine::Ref<engine::Image> m_pipkinFace;   // the cat face on the overlay
    bool m_isSwitching = false;                // set until the transition animation ends

    static constexpr const char* kStateName = "Switch";

    // From screen `index` to index + 1; `done` runs right after the swap. False when refused
    // because a transition runs (then nothing happens and `done` never runs).
    bool OnSwitch(int index, std::function<void()> done);
    // The form the scene's buttons call; leaving the title first lays out the banner.
    bool OnSwitch(int index);
    // From screen `index` to index - 1.
    bool OnReSwitch(int index, std::function<void()> done);
    bool OnReSwitch(int index);

    // The music a transition ends with when it arrives at screen `arrival`: the mode's music at
    // the game screen, else "MainBg"; empty for a mode outside the four.
    static const char* MusicFor(int arrival);

private:
    void PickFace();
    void StartOverlay(std::function<void()> end);
    void ForwardSwap(int index, const std::function<void()>& done);
    void FirstRunSwap(const std::string& map);
    void BackSwap(int index, const std::function<void()>& done);
    void EndTransition(int arrival);
};
