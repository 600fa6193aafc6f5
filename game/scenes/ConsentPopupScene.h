// The templates of the consent popups: the Korean terms, the EU consent and the withdrawal's
// question.
#pragma once

struct ConsentPopupScene {
    static void Register(const char* stipulation, const char* stipulationEU, const char* withdrawConsent);
};
