// One chapter button of the chapter-select screen: shows how far its chapter is cleared and, on a
// clean tap, opens the chapter's level list.
#pragma once

#include <string>
#include <vector>

#include "_Scripts/_Global/GameTypes.h"
#include "engine/core/GameObject.h"
#include "engine/input/Gestures.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class ButtonChapter : public engine::Behaviour {
public:
    static constexpr const char* kTag = "ButtonChapter";

    GameMode m_gameMode = GameMode::Normal;
    int m_chapterIndex = 0;  // 0-based
    engine::Ref<engine::Image> m_imageComplete;
    engine::Ref<engine::Text> m_textComplete;
    engine::Ref<engine::GameObject> m_imageClear;
    bool m_isDraging = false;
    // The theme the chapter wears; -1 takes the chapter index. The Christmas chapter (index 0)
    // wears the Christmas art of its own.
    int m_themeIndex = -1;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void SetGestureInput(bool enable);

    void OnTouchStart(const engine::GestureEvent& gesture);
    void OnTouchUp(const engine::GestureEvent& gesture);
    void OnDragStart(const engine::GestureEvent& gesture);

    // The chapter's progress text for n cleared levels of 100: "{0}%".
    static std::string ProgressText(int cleared);

private:
    void ShowProgress();
    bool IsMine(const engine::GestureEvent& gesture) const;
    std::vector<int> m_gestureIds;
};
