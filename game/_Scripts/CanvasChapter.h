// The chapter-select screen: four pages side by side, one per mode, paged by dragging the strip,
// by two arrows or by a row of tabs; the page shown decides the mode.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Gestures.h"
#include "engine/ui/Button.h"

class CanvasChapter : public engine::Behaviour {
public:
    engine::Ref<engine::RectTransform> m_scrollPanel;
    int m_scrollIndex = 0;  // the page shown; equals the GameMode value
    int m_maxScrollIndex = 4;
    engine::Ref<engine::GameObject> m_btnLeft;
    engine::Ref<engine::GameObject> m_btnRight;
    std::vector<engine::Ref<engine::GameObject>> m_clickedImage;
    std::vector<engine::Ref<engine::Transform>> m_clickedIcon;
    std::vector<engine::Ref<engine::Button>> m_buttonChapters;
    engine::Ref<engine::RectTransform> m_imageOn;
    bool m_isMoving = false;
    engine::Vec2 m_prevPos{0, 0};
    engine::SwipeDirection m_lastDirection = engine::SwipeDirection::None;

    static constexpr float kPageWidth = 800;
    static constexpr float kStripY = -65;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void SetGestureInput(bool enable);

    void OnTouchStart(const engine::GestureEvent& gesture);
    void OnDrag(const engine::GestureEvent& gesture);
    void OnDragEnd(const engine::GestureEvent& gesture);
    void OnDragStart(const engine::GestureEvent&) {}
    void OnTouchUp(const engine::GestureEvent&) {}

    void NextPage();
    void PrevPage();
    void MovePage(int index);
    void SetBottomButtons(int index);
    // Shows the page of `index` at once, without sound or tween (the chapter taps keep the
    // page in step with the mode they choose).
    void ShowPage(int index);

private:
    void MoveToCurrent();
    static engine::Vec2 Finger(const engine::GestureEvent& gesture);
    std::vector<int> m_gestureIds;
};
