#pragma once
// Rectangle helpers (left, top, right, bottom).
#include "imgcore/core/imgcore_api.h"
#include "imgcore/core/win_types.h"

// Common part; an empty operand keeps r; disjoint rectangles give all zeros.
void intersectRect(RECT& r, const RECT& other);
RECT intersectRectCopy(const RECT& r, const RECT& other);
void rectRelativeTo(RECT& r, const POINT& p);
// Places a picture of src's size in target keeping its aspect ratio; writes target.
IMGCORE_API void fitRect(RECT& target, const RECT& src, bool enlarge);
// (0, 0, w, h) of r's aspect ratio holding about `count` pixels; r must not be empty.
RECT scaleToArea(const RECT& r, long count);
// Windows MulDiv: a * b / c rounded to nearest (halves away from zero); -1 for c == 0.
IMGCORE_API int MulDiv(int a, int b, int c);
