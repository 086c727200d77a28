#pragma once
// A platform header that reaches into core: the layer check must refuse this tree.
#include "platform/text/Formato.h"
#include "core/Datas.h"
