#pragma once
// The cellophane's sheets: how many fall on a band for each shape, and the outline of one sheet
// about its centre, drawing the shape's random numbers from runtimeRandom in the shape's order.

#include <cstdint>

#include "engine/bitmap/geometry/tmp_polygon.h"

enum CellophaneShape : int32_t {
    cellophaneTriangle = 0,
    cellophaneSquare = 1,
    cellophaneLine = 2,
    cellophaneCircle = 3,
    cellophaneHalfMoon = 4,
    cellophaneStar = 5,
    cellophaneHeart = 6,
    cellophaneLeaf = 7,
    cellophaneCrystal = 8,
    cellophaneBlob = 9,
};

// Sheets laid per band on an area whose larger side is maxSide, for sheets of size s.
int32_t cellophaneSheetsPerBand(int32_t shape, int32_t maxSide, int32_t s);

// The sheet outline centred at (x, y) with nominal diameter span, as polygon points (curves
// flattened to within a pixel).
TmpPolygon cellophaneOutline(int32_t shape, float x, float y, int32_t span);
