#pragma once
// The framework view the image view derives from.
#include "platform/docview/view.h"

using CZudViewBase = CView;
