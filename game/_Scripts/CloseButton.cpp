// The back key's button marker; it holds only its reference.
#include "_Scripts/CloseButton.h"
