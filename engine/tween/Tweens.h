// Tweening under its other common name: the same single include as engine/tween/Tween.h.
#pragma once

#include "engine/tween/Tween.h"
