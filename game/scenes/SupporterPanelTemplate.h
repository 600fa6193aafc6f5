// The supporters panel's template and its holder in the game scene's popup layer. Nothing in the
// game opens it; the developer's script command does.
#pragma once

#include "engine/core/GameObject.h"

class QVAutoLoader;
class BackKeyController;

struct SupporterPanelTemplate {
    static constexpr const char* kPanel = "Popup/SupporterPanel";
    // Registers the template (once per run).
    static void Register();
    // A disabled holder under `popupCanvas`, listed first for the back key when one is given.
    static QVAutoLoader* AddHolder(engine::Transform* popupCanvas, BackKeyController* backKey);
    // The holder of the latest build (empty once its scene is gone).
    static QVAutoLoader* Holder();
    // Builds the panel afresh, closing one already open; false without a holder.
    static bool Open();
};
