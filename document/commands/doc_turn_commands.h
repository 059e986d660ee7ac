#pragma once
// The whole document turned by quarter turns or mirrored, each one edit action.

#include <cstdint>

class CZudDoc;

// 1 right, 2 half, 3 left; the quarter turns tell the views that width and height swapped.
int runDocRotate(CZudDoc& doc, int32_t quarterTurns);
int runDocFlip(CZudDoc& doc, bool topBottom, bool leftRight);
