// Number count-up in texts.
#include "Quillvane/QVAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/text/Format.h"

// Runs each count as a coroutine that adds a fixed step per frame until it passes the target.
// Animate and Count work together through two lists: Animate puts an object on the kill list when
// a count on it is still listed as running, and a coroutine of that object that finds the mark on
// resuming takes it and ends. Entries are taken out one at a time, because an object can be listed
// more than once.
void QVAnimation::Awake() { Init(); }

void QVAnimation::Init() {
    _runningObjects.clear();
    _killObjects.clear();
}

void QVAnimation::AnimateNumberUIText(engine::Text* text, int32_t fromValue, int32_t toValue, float duration,
                                      const std::string& format) {
    Animate(text, fromValue, toValue, duration, format);
}

void QVAnimation::AnimateNumberRichText(engine::Text* text, int32_t fromValue, int32_t toValue, float duration,
                                        const std::string& format) {
    Animate(text, fromValue, toValue, duration, format);
}

int32_t QVAnimation::StepFor(int32_t fromValue, int32_t toValue, float duration) {
    // The difference in 64 bits: it may not fit in 32.
    const auto difference = static_cast<float>(static_cast<int64_t>(toValue) - fromValue);
    // From 0 to 1000 in 2 s this is 1000 / 120, about 8.33, so the step becomes 8 and 1000 is
    // reached after 125 frames.
    const float quotient = difference / (duration * 60.0f);
    int32_t step = 0;
    // Range-checked before converting: a float outside the int range may not be cast.
    if (std::isnan(quotient)) step = 0;
    else if (quotient >= 2147483648.0f) step = INT32_MAX;
    else if (quotient <= -2147483648.0f) step = INT32_MIN;
    else step = static_cast<int32_t>(quotient);
    if (step == 0 && fromValue != toValue) step = fromValue < toValue ? 1 : -1;
    return step;
}

// Removes a single entry, so that one mark ends one count and other entries for the same object
// stay.
bool QVAnimation::TakeOne(std::vector<engine::Ref<engine::GameObject>>& list, const engine::Ref<engine::GameObject>& object) {
    auto it = std::find(list.begin(), list.end(), object);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

void QVAnimation::Animate(engine::Text* text, int32_t fromValue, int32_t toValue, float duration,
                          const std::string& format) {
    if (!text || fromValue == toValue) return;
    const engine::Ref<engine::GameObject> object(text->gameObject());
    const bool running = std::find(_runningObjects.begin(), _runningObjects.end(), object) != _runningObjects.end();
    // Marked before the duration test below, so that a target shown at once also stops the older
    // count, which would otherwise write over it on a later frame.
    if (running) _killObjects.push_back(object);
    if (!std::isfinite(duration) || duration <= 0) {
        text->SetText(engine::FormatNumber(toValue, format));
        return;
    }
    _runningObjects.push_back(object);
    StartCoroutine(Count(engine::Ref<engine::Text>(text), object, fromValue, toValue, StepFor(fromValue, toValue, duration),
                         format));
}

engine::Routine QVAnimation::Count(engine::Ref<engine::Text> text, engine::Ref<engine::GameObject> object, int32_t value,
                                   int32_t target, int32_t step, std::string format) {
    for (;;) {
        co_await engine::NextFrame{};
        engine::Text* t = text.get();
        if (!t) co_return;  // its entry stays listed, as the object is gone anyway
        // Tested before the text is written, so a stopped count does not show one more number.
        if (TakeOne(_killObjects, object)) {
            TakeOne(_runningObjects, object);
            co_return;
        }
        // 64-bit sum: a large step must not overflow on its way past the target.
        int64_t next = static_cast<int64_t>(value) + step;
        // The comparison is strict: a sum that lands exactly on the target is shown, and the count
        // ends one frame later, when the next step is cut back to the target.
        const bool finished = (step > 0 && next > target) || (step < 0 && next < target);
        if (finished) next = target;
        t->SetText(engine::FormatNumber(static_cast<int32_t>(next), format));
        if (finished) {
            TakeOne(_runningObjects, object);
            co_return;
        }
        // The cast loses nothing, as an unfinished sum lies between the old value and the target.
        value = static_cast<int32_t>(next);
    }
}
