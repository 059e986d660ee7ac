#pragma once
// The CP932 conversions live in base/, where the engine's record writers reach them too.

#include "base/text/cp932_convert.h"
