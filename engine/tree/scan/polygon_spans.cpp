#include "engine/tree/scan/polygon_spans.h"

#include "engine/tree/scan/scan_converter.h"

namespace {

// Under the non-zero rule a polygon's spans open at downward edges, an outline's at upward
// ones (glyph outlines run the other way round).
constexpr int8_t kPolygonSpanStart = 1;
constexpr int8_t kOutlineSpanStart = -1;

void fillOnePolygon(const TmpPolygon& polygon, SpanPixelFn pixel, SpanRunFn run, void* user,
                    bool nonZero) {
    if (polygon.count < 3 || !scan::ScanConverter::hasUsablePoints(polygon)) return;
    scan::ScanConverter converter(pixel, run, user, nonZero, kPolygonSpanStart);
    converter.reserve(polygon.count);
    converter.addPolygon(polygon);
    converter.convert();
}

}  // namespace

void fillPolygonSpans(const TmpPolygon& polygon, SpanPixelFn pixel, SpanRunFn run, void* user,
                      int /*ignored*/, bool nonZero) {
    fillOnePolygon(polygon, pixel, run, user, nonZero);
}

void fillShapeSpans(const TmpPolygon& polygon, SpanPixelFn pixel, SpanRunFn run, void* user,
                    int /*ignored*/, bool nonZero) {
    // The converter keeps a small polygon's tables inside the call and grows them for a larger
    // one, so there is no capacity at which edges would be lost.
    fillOnePolygon(polygon, pixel, run, user, nonZero);
}

void fillOutlineSpans(const TmpPolyPolygon& polygons, SpanPixelFn pixel, SpanRunFn run, void* user,
                      int /*ignored*/, bool nonZero) {
    int64_t points = 0;
    for (const TmpPolygon& polygon : polygons) {
        if (!scan::ScanConverter::hasUsablePoints(polygon)) return;
        points += polygon.count;
    }
    scan::ScanConverter converter(pixel, run, user, nonZero, kOutlineSpanStart);
    converter.reserve(points);
    for (const TmpPolygon& polygon : polygons) {
        if (polygon.count > 0) converter.addPolygon(polygon);
    }
    converter.convert();
}
