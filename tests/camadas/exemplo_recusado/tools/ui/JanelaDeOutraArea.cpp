// A window of another area that is not among the shared windows.
#include "entries/ui/LanFicha.h"
#include "registry/ui/CadastroCcu.h"
