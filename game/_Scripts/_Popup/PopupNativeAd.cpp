// The popups' common base; nothing to define.
#include "_Scripts/_Popup/PopupNativeAd.h"
