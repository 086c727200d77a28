// Where every window is registered: any area's windows.
#include "entries/ui/LanFicha.h"
