// A text helper of core, which data may use.
#include "core/Textos.h"
