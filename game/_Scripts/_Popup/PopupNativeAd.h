// The base of every game popup; it adds nothing of its own.
#pragma once

#include "engine/core/GameObject.h"

class PopupNativeAd : public engine::Behaviour {};
