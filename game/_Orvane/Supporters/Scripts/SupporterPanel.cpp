// The supporters panel.
#include "_Orvane/Supporters/Scripts/SupporterPanel.h"

#include <algorithm>

#include "_Orvane/Supporters/Scripts/SupporterTexts.h"
#include "engine/loop/Time.h"
#include "engine/ui/LayoutGroup.h"

using namespace engine;

namespace Orvane {

// Writes the titles at creation, centres the frame at start and, when the screen turns, refreshes
// the card list under a fade. Relayout makes the group transparent, starts alphaFade beside itself
// and then refreshes the layout over two frame ends while the opacity climbs. Refs are looked up
// again at each use, so a missing object only drops its own step.
void SupporterPanel::Awake() {
    const TextColumn column = ColumnFor(Application::systemLanguage());
    Ref<Text>* titles[4] = {&txtTitle1, &txtTitle2, &txtTitle3, &txtTitle4};
    for (int i = 0; i < 4; ++i)
        if (Text* t = titles[i]->get()) t->SetText(PanelTitle(column, i));
}

void SupporterPanel::Start() {
    QVPopup::Start();
    if (RectTransform* rt = rtPopup.get()) {
        rt->SetLocalPosition({0, 0, 0});
        rt->SetAnchoredPosition({0, 0});
        rt->SetLocalScale({1, 1, 1});
    }
}

void SupporterPanel::Close() { QVPopup::Close(); }

void SupporterPanel::OnOrientationChanged() { StartCoroutine(Relayout()); }

Routine SupporterPanel::Relayout() {
    if (CanvasGroup* group = canvasGroup.get()) {
        group->alpha = 0;
        StartCoroutine(alphaFade(1));
    }
    co_await WaitForEndOfFrame{};
    if (GameObject* c = contents.get())
        if (auto* layout = c->GetComponent<VerticalLayoutGroup>()) {
            layout->SetEnabled(false);
            layout->SetEnabled(true);
        }
    // The fitter is toggled one frame end after the layout group, so that it sizes the contents
    // from cards already placed.
    co_await WaitForEndOfFrame{};
    if (GameObject* c = contents.get())
        if (auto* fitter = c->GetComponent<ContentSizeFitter>()) {
            fitter->SetEnabled(false);
            fitter->SetEnabled(true);
        }
}

// Each frame covers a share of the distance still left: frame time * elapsed time / 0.3, clamped
// to 0..1. With a 0.02 s frame at 0.3 s elapsed the share is 0.02, so an opacity of 0.5 heading
// for 1 becomes 0.51. The loop ends when the group is gone or its opacity equals the target.
Routine SupporterPanel::alphaFade(float target) {
    const double start = Time::unscaledTimeAsDouble();
    while (true) {
        CanvasGroup* group = canvasGroup.get();
        if (!group || group->alpha == target) break;
        const double t =
            std::clamp(Time::unscaledDeltaTimeAsDouble() * (Time::unscaledTimeAsDouble() - start) / 0.3, 0.0, 1.0);
        // The last step lands on the target itself, not a rounding short of it.
        group->alpha = t >= 1 ? target : group->alpha + static_cast<float>(t) * (target - group->alpha);
        co_await NextFrame{};
    }
}

}  // namespace Orvane
