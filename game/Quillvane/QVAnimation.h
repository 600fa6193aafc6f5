// Counts a number shown in a text from one value to another, one step a frame, so that the count
// takes about the given time at 60 frames a second. A new count on a text stops the older one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Quillvane/QVSingleton.h"
#include "engine/loop/Routine.h"
#include "engine/ui/Text.h"

class QVAnimation : public QVSingleton<QVAnimation> {
public:
    // Objects whose text is counting (once per count not yet ended), and objects whose older
    // count stops at its next step.
    std::vector<engine::Ref<engine::GameObject>> _runningObjects;
    std::vector<engine::Ref<engine::GameObject>> _killObjects;

    // Only Init: a second QVAnimation placed in a later scene stays.
    void Awake() override;
    void Init();

    // Nothing happens when the values are equal. A duration that is not positive and finite
    // shows the target at once.
    void AnimateNumberUIText(engine::Text* text, int32_t fromValue, int32_t toValue, float duration,
                             const std::string& format = "N0");
    // The engine's text renders rich-text tags itself, so a rich text counts the same way.
    void AnimateNumberRichText(engine::Text* text, int32_t fromValue, int32_t toValue, float duration,
                               const std::string& format = "N0");

    // (to − from) / (duration × 60) in single precision, truncated toward zero and kept inside
    // 32 bits; ±1 when that is 0 and the values differ.
    static int32_t StepFor(int32_t fromValue, int32_t toValue, float duration);

private:
    void Animate(engine::Text* text, int32_t fromValue, int32_t toValue, float duration, const std::string& format);
    engine::Routine Count(engine::Ref<engine::Text> text, engine::Ref<engine::GameObject> object, int32_t value,
                          int32_t target, int32_t step, std::string format);
    static bool TakeOne(std::vector<engine::Ref<engine::GameObject>>& list, const engine::Ref<engine::GameObject>& object);
};
