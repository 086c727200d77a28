// Takes the posting rules: beyond the helpers of core that data may use.
#include "core/Contabiliza.h"
