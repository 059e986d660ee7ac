#pragma once
// Antialiased coverage of outlines into a new 16-bit plane, built tile by tile. The scan
// converter's rows are gathered one band of 64 rows at a time; a tile whose samples are all
// equal is stored as its uniform value, so the inside of a large shape costs no sample writes.
// The plane holds the same samples and the same compacted tile forms as an even-odd
// fillPolyPolygon of 0xFFFF into an empty plane followed by compactTree.

#include <cstdint>
#include <memory>

#include "engine/bitmap/geometry/tmp_polygon.h"
#include "engine/bitmap/planes/fbitmap16.h"

namespace JQ::Pinsel {

// A width x height plane (tag 1) at offset (0, 0) with the outlines' coverage, holes open.
std::unique_ptr<FBitmap16Bit> rasterCoverage(const TmpPolyPolygon& polygons, int32_t width,
                                             int32_t height);

}  // namespace JQ::Pinsel
