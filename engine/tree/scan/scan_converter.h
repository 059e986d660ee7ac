#pragma once
// The scan converter behind the polygon fills: an edge table and a list of y events (edge ends
// and edge crossings) split the polygon into bands in which the active edges keep their left to
// right order; each band is cut at pixel rows into strips whose spans add their exact area to a
// coverage row, which is reported whenever a pixel row is complete.
// Small polygons (up to ten edges, events and active edges, a row of up to 3000 columns) are
// converted without allocating; larger ones grow the tables on the library heap.

#include <cstdint>
#include <vector>

#include "engine/bitmap/geometry/tmp_polygon.h"
#include "engine/bitmap/runtime/scratch_arrays.h"
#include "engine/tree/scan/inline_array.h"
#include "engine/tree/scan/polygon_spans.h"

namespace scan {

struct Edge {
    float topX, topY, bottomX, bottomY;
    float dx, dy;      // bottom minus top; dy > 0
    double slope;      // dx / dy, so that x at y costs no division
    int8_t direction;  // +1 when the polygon runs down along the edge, -1 up
};

// A y where the band structure changes: an edge starts or ends there, or two edges cross.
struct Event {
    float y;
    int32_t starting;  // edge index or -1
    int32_t ending;    // edge index or -1
};

// An edge's extent: x0 <= x1, y0 <= y1.
struct Box {
    float x0, y0, x1, y1;
};

struct ActiveEntry {
    float x;  // the edge's x at the middle of the current band, the sort key
    int32_t edge;
};

class ScanConverter {
  public:
    static constexpr int32_t kInlineEntries = 10;
    static constexpr int32_t kInlineColumns = 3000;
    // Coverage rows wider than this are refused as out of memory: 64 MB of floats per row.
    static constexpr int64_t kMaxColumns = int64_t{1} << 24;

    // spanStartDirection: under the non-zero rule, the direction of an edge that opens a span.
    ScanConverter(SpanPixelFn pixel, SpanRunFn run, void* user, bool nonZero,
                  int8_t spanStartDirection);

    // False when a point is not finite or too far out for a pixel index.
    static bool hasUsablePoints(const TmpPolygon& polygon);
    // Room for the edges and events of this many points in all.
    void reserve(int64_t points);
    // Enters the polygon's edges, closed from its last point to its first, and its extent.
    void addPolygon(const TmpPolygon& polygon);
    // Reports every row; nothing when no edge was entered.
    void convert();

  private:
    void findEdgeCrossings();
    void testCrossing(int32_t a, int32_t b);
    void updateActiveEdges(int32_t bandBegin, int32_t bandEnd, double middle);
    void addStripSpans(double y0, double y1);
    void addTrapezoidCoverage(int32_t left, int32_t right, double y0, double y1);
    void addEdgeRightArea(const Edge& edge, double y0, double y1, float sign);
    // Notes the columns first..last (inclusive) as written since the last row went out.
    void touchColumns(int32_t first, int32_t last);
    void emitCoverageRow(int32_t y);

    SpanPixelFn m_pixel;
    SpanRunFn m_run;
    void* m_user;
    bool m_nonZero;
    int8_t m_spanStartDirection;
    // Extent over all points; the starting values are part of the reported extent.
    float m_minX = 32767.0f, m_minY = 32767.0f, m_maxX = -32768.0f, m_maxY = -32768.0f;

    JQ::InlineArray<Edge, kInlineEntries> m_edges;
    JQ::InlineArray<Event, kInlineEntries> m_events;
    JQ::InlineArray<ActiveEntry, kInlineEntries> m_active;
    // The crossing search's boxes of every edge and of every run of 8 edges.
    JQ::InlineArray<Box, kInlineEntries> m_edgeBoxes;
    JQ::InlineArray<Box, kInlineEntries> m_runBoxes;
    // Under the non-zero rule, the edge that opened the current span, kept across strips.
    int32_t m_spanLeft = -1;

    // Coverage row: column c of the image is index c - m_rowBase. m_area holds the area each
    // edge leaves in the columns it crosses; m_cover[i] is a step added to every index >= i
    // (the full strip height right of an edge), summed when the row is reported.
    int32_t m_rowBase = 0;
    int32_t m_rowWidth = 0;
    JQ::AlignedScratch<float, kInlineColumns> m_area;
    JQ::AlignedScratch<float, kInlineColumns + 1> m_cover;
    // The indexes of m_area and m_cover written since the last row went out, so that a row
    // costs its edges rather than its width; m_touchedMark flags each index once.
    std::vector<int32_t> m_touched;
    std::vector<uint8_t> m_touchedMark;
};

}  // namespace scan
