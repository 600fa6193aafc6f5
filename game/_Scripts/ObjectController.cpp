// The main-scene hub.
#include "_Scripts/ObjectController.h"

#include "_Scripts/Static.h"
#include "engine/services/Analytics.h"
#include "engine/text/Format.h"

using namespace engine;

bool ObjectController::IsNull() {
    ObjectController* oc = _instance.get();
    return oc == nullptr || oc->gameObject() == nullptr;
}

void ObjectController::Awake() {
    // The first hub stays while it lives; a new scene's hub takes over once it is gone.
    if (!_instance) _instance = this;
}

void ObjectController::SetHintText() {
    const std::string text = Format("{0}", Static::s_hintCount);
    for (Text* t : {m_textTitleHintCount.get(), m_textChapterHintCount.get(), m_textMainHintCount.get()})
        if (t) t->SetText(text);
}

void ObjectController::LogEventForButton(const std::string& eventAction, const std::string& eventLabel) {
    Analytics::LogEvent("ClickEvent", eventAction, eventLabel);
}

void ObjectController::LogEventForLevel(const std::string& eventAction, const std::string& eventLabel) {
    Analytics::LogEvent("GameEvent", eventAction, eventLabel);
}
