// One card of the supporters panel: who the supporter is, where they come from and the languages
// they help with, written in the system language when the card is made.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Orvane {

class Supporter : public engine::Behaviour {
public:
    engine::Ref<engine::Image> imgPicture;
    engine::Ref<engine::Text> txtName;
    engine::Ref<engine::Text> txtFrom;
    engine::Ref<engine::Text> txtLanguage;
    std::string strFrom;
    bool isFemale = false;
    // Language codes 0 to 8, in this order.
    bool english = false, filipino = false, spanish = false, chinese = false, malay = false, thai = false,
         french = false, japanese = false, german = false;

    // At creation: the origin and support lines.
    void Awake() override;
    // The name of language `code` (0 to 8) in the system language; "" for any other code.
    std::string GetLanguageName(int code) const;
};

}  // namespace Orvane
