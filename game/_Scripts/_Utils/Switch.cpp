// The screen switcher.
#include "_Scripts/_Utils/Switch.h"

// The screens build runs the transition, swaps the canvases and then calls `done`.
void Switch::OnSwitch(int /*index*/, std::function<void()> /*done*/) {}

// The screens build runs the transition, swaps the canvases and then calls `done`.
void Switch::OnReSwitch(int /*index*/, std::function<void()> /*done*/) {}
