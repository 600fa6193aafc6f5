// The review prompt.
#include "_Scripts/_Popup/PopupReview.h"

#include "_Scripts/ObjectController.h"
#include "_Scripts/_Global/Define.h"
#include "_Scripts/_Global/GameData.h"
#include "engine/core/Application.h"

void PopupReview::OnGoToReview() {
    // Marked first: the player has answered this review id even if the store cannot open.
    GameData::Instance()->SetIsReviewed(true);
    if (ObjectController* hub = ObjectController::Instance()) hub->LogEventForButton("Review", "Go to Review");
    engine::Application::OpenURL(Define::ReviewUrl());
    Close();
}
