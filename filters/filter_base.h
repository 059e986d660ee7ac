#pragma once
// The filter command's run interface, deleted through its base by the factory's and the
// recorder's callers.

#include "filters/run/cfilter_base.h"
