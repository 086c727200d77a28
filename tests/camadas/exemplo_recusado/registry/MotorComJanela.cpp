// An engine file never includes a window.
#include "registry/ui/CadastroCcu.h"
