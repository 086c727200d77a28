// Models never include reports.
#include "reports/Livros.h"
