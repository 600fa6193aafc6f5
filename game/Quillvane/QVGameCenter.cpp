// The kit's game-center holder: everything it has comes from the singleton base.
#include "Quillvane/QVGameCenter.h"
