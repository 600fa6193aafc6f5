// The popup registry.
#include "_Scripts/_Popup/PopupController.h"

bool PopupController::IsNull() {
    PopupController* pc = _instance.get();
    return pc == nullptr || pc->gameObject() == nullptr;
}
