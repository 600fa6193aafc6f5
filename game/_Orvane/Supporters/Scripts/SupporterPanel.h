// The publisher's supporters panel: four titles in the system language over a list of supporter
// cards; a relayout with a fade after the screen turns.
#pragma once

#include "Quillvane/QVPopup.h"
#include "engine/loop/Routine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace Orvane {

class SupporterPanel : public QVPopup {
public:
    engine::Ref<engine::Text> txtTitle1, txtTitle2, txtTitle3, txtTitle4;
    engine::Ref<engine::RectTransform> rtPopup;
    // The cards, under a vertical layout group and a content size fitter.
    engine::Ref<engine::GameObject> contents;
    engine::Ref<engine::CanvasGroup> canvasGroup;

    // At creation: the titles.
    void Awake() override;
    // First frame: joins the open popups, then puts the frame back at the centre at full size.
    void Start() override;
    void Close() override;
    void OnBackButtonPressed() override { Close(); }
    // The screen turned: lays the cards out again under a fade.
    void OnOrientationChanged();

    // Fades the group's opacity to `target` on the real clock, so a paused game still ends it.
    engine::Routine alphaFade(float target);
    engine::Routine Relayout();
};

}  // namespace Orvane
