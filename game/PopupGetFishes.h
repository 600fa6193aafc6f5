// The count-up popup of a hint payout: up to ten fish fly to the fish counter, the counter
// counts up as they land, and only then are the hints added and the progress saved.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "_Scripts/_Popup/PopupClose.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"

class PopupGetFishes : public PopupClose {
public:
    std::vector<engine::Ref<engine::Transform>> m_fishes;  // at least ten
    engine::Ref<engine::Text> m_textFishCount;   // the bottom panel's counter
    engine::Ref<engine::Text> m_textFishCount2;  // the top panel's counter
    engine::Ref<engine::Transform> m_endPoint;   // where the fish land on the bottom panel
    engine::Ref<engine::Transform> m_endPoint2;  // the same on the top panel
    engine::Ref<engine::GameObject> m_top;       // the top panel, used on the chapter screen
    engine::Ref<engine::RectTransform> m_bottom;

    // Starts the count-up at once; `callback` runs after the hints are added and saved, right
    // before the popup closes. Called again during the count-up, it adds to the amount paid.
    void SetData(int rewardCount, std::function<void()> callback);

    // The number both counters show.
    int64_t shownCount() const { return m_shown; }
    bool paid() const { return m_paid; }

    void OnDestroy() override;

private:
    void Land(size_t fish);
    void Finish();
    void ShowCount();

    engine::SequencePtr m_seq;
    std::vector<bool> m_landed;
    int64_t m_shown = 0;
    int m_each = 0;
    int m_rewardCount = 0;
    std::function<void()> m_done;
    bool m_paid = false;
};
