#include "engine/tree/scan/scan_converter.h"

#include <algorithm>
#include <cmath>

namespace scan {
namespace {

// Points further out than this have no pixel index that the callbacks' int could carry
// through the extent arithmetic.
constexpr float kMaxCoordinate = 1073741824.0f;
// Spans bounded by an edge flatter than this add nothing: their x per row is unstable.
constexpr float kMinSpanEdgeHeight = 0.001f;

// Pixel index of a coordinate: floor after a nudge of 1e-6, so that values a rounding error
// below a pixel border count as the border. Coordinates stay within 2^30 (hasUsablePoints), so
// truncation stepped down for negative fractions is the floor without a library call.
int32_t pixelIndex(double v) {
    const double nudged = v + 1e-6;
    const auto truncated = static_cast<int32_t>(nudged);
    return nudged < truncated ? truncated - 1 : truncated;
}

double xAt(const Edge& edge, double y) {
    return edge.topX + (y - edge.topY) * edge.slope;
}

bool boxesOverlap(float ax0, float ay0, float ax1, float ay1, float bx0, float by0, float bx1,
                  float by1) {
    return ax0 <= bx1 && bx0 <= ax1 && ay0 <= by1 && by0 <= ay1;
}

Box edgeBox(const Edge& e) {
    return {std::min(e.topX, e.bottomX), e.topY, std::max(e.topX, e.bottomX), e.bottomY};
}

int coverageValue(float area) {
    if (!(area > 0.0f)) return 0;
    const double scaled = static_cast<double>(area) * 65536.0;
    return scaled >= 65535.0 ? 0xFFFF : static_cast<int>(scaled);
}

}  // namespace

ScanConverter::ScanConverter(SpanPixelFn pixel, SpanRunFn run, void* user, bool nonZero,
                             int8_t spanStartDirection)
    : m_pixel(pixel),
      m_run(run),
      m_user(user),
      m_nonZero(nonZero),
      m_spanStartDirection(spanStartDirection) {}

bool ScanConverter::hasUsablePoints(const TmpPolygon& polygon) {
    for (const TmpPoint& p : polygon) {
        if (!(std::fabs(p.x) <= kMaxCoordinate && std::fabs(p.y) <= kMaxCoordinate)) return false;
    }
    return true;
}

void ScanConverter::reserve(int64_t points) {
    m_edges.reserve(points);
    m_events.reserve(2 * points);
}

void ScanConverter::addPolygon(const TmpPolygon& polygon) {
    const int32_t n = polygon.count;
    for (int32_t i = 0; i < n; ++i) {
        const TmpPoint& p = polygon[i];
        m_minX = std::min(m_minX, p.x);
        m_maxX = std::max(m_maxX, p.x);
        m_minY = std::min(m_minY, p.y);
        m_maxY = std::max(m_maxY, p.y);
    }
    for (int32_t i = 0; i < n; ++i) {
        const TmpPoint& from = polygon[i];
        const TmpPoint& to = polygon[i + 1 < n ? i + 1 : 0];
        if (i + 1 == n && from.x == to.x && from.y == to.y) break;
        if (from.y == to.y) continue;
        const bool down = to.y > from.y;
        const TmpPoint& top = down ? from : to;
        const TmpPoint& bottom = down ? to : from;
        Edge edge;
        edge.topX = top.x;
        edge.topY = top.y;
        edge.bottomX = bottom.x;
        edge.bottomY = bottom.y;
        edge.dx = bottom.x - top.x;
        edge.dy = bottom.y - top.y;
        edge.slope =
            (static_cast<double>(bottom.x) - top.x) / (static_cast<double>(bottom.y) - top.y);
        edge.direction = down ? 1 : -1;
        const int32_t index = m_edges.size();
        m_edges.push(edge);
        m_events.push({edge.topY, index, -1});
        m_events.push({edge.bottomY, -1, index});
    }
}

// Edges are searched in groups of 64 consecutive table entries with a box per group, so long
// outlines test only the pairs of groups that can meet. Within a pair of groups, runs of 8
// edges carry boxes too, and an edge skips the runs its box misses. The pairs left are tested
// in the same order as before, so the crossing events enter the table in the same order.
void ScanConverter::findEdgeCrossings() {
    constexpr int32_t kGroup = 64;
    constexpr int32_t kRun = 8;
    const int32_t edgeCount = m_edges.size();
    m_edgeBoxes.clear();
    m_edgeBoxes.reserve(edgeCount);
    for (int32_t i = 0; i < edgeCount; ++i) m_edgeBoxes.push(edgeBox(m_edges[i]));
    auto unite = [](const Box& a, const Box& b) {
        return Box{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1),
                   std::max(a.y1, b.y1)};
    };
    auto boxOf = [&](int32_t first, int32_t end) {
        Box box = m_edgeBoxes[first];
        for (int32_t i = first + 1; i < end; ++i) box = unite(box, m_edgeBoxes[i]);
        return box;
    };
    const int32_t runs = (edgeCount + kRun - 1) / kRun;
    m_runBoxes.clear();
    m_runBoxes.reserve(runs);
    for (int32_t r = 0; r < runs; ++r)
        m_runBoxes.push(boxOf(r * kRun, std::min(edgeCount, (r + 1) * kRun)));
    const int32_t groups = (edgeCount + kGroup - 1) / kGroup;
    JQ::InlineArray<Box, 4> boxes;
    for (int32_t g = 0; g < groups; ++g) {
        Box box = m_runBoxes[g * (kGroup / kRun)];
        for (int32_t r = g * (kGroup / kRun) + 1; r < std::min(runs, (g + 1) * (kGroup / kRun));
             ++r)
            box = unite(box, m_runBoxes[r]);
        boxes.push(box);
    }
    auto overlap = [](const Box& a, const Box& b) {
        return boxesOverlap(a.x0, a.y0, a.x1, a.y1, b.x0, b.y0, b.x1, b.y1);
    };
    for (int32_t g1 = 0; g1 < groups; ++g1) {
        const int32_t end1 = std::min(edgeCount, (g1 + 1) * kGroup);
        for (int32_t g2 = g1; g2 < groups; ++g2) {
            if (!overlap(boxes[g1], boxes[g2])) continue;
            const int32_t end2 = std::min(edgeCount, (g2 + 1) * kGroup);
            for (int32_t a = g1 * kGroup; a < end1; ++a) {
                // Table neighbours are tested too: a skipped horizontal edge or the seam
                // between two polygons of an outline separates them, and they may cross.
                const Box& boxA = m_edgeBoxes[a];
                int32_t b = g1 == g2 ? a + 1 : g2 * kGroup;
                while (b < end2) {
                    const int32_t runEnd = std::min(end2, (b / kRun + 1) * kRun);
                    if (overlap(boxA, m_runBoxes[b / kRun])) {
                        for (; b < runEnd; ++b)
                            if (overlap(boxA, m_edgeBoxes[b])) testCrossing(a, b);
                    }
                    b = runEnd;
                }
            }
        }
    }
}

// The boxes of both edges overlap.
void ScanConverter::testCrossing(int32_t a, int32_t b) {
    const Edge& A = m_edges[a];
    const Edge& B = m_edges[b];
    // Edges that share an end point meet only there, where an event exists already.
    auto same = [](float x0, float y0, float x1, float y1) { return x0 == x1 && y0 == y1; };
    if (same(A.topX, A.topY, B.topX, B.topY) || same(A.topX, A.topY, B.bottomX, B.bottomY) ||
        same(A.bottomX, A.bottomY, B.topX, B.topY) ||
        same(A.bottomX, A.bottomY, B.bottomX, B.bottomY))
        return;
    const double cross = static_cast<double>(B.dx) * A.dy - static_cast<double>(A.dx) * B.dy;
    if (cross == 0.0) return;
    const double t = (static_cast<double>(A.dx) * (static_cast<double>(B.topY) - A.topY) -
                      static_cast<double>(A.dy) * (static_cast<double>(B.topX) - A.topX)) /
                     cross;
    if (t < 0.0 || t > 1.0) return;
    m_events.push({static_cast<float>(B.topY + t * B.dy), -1, -1});
}

void ScanConverter::convert() {
    if (m_events.size() == 0) return;
    findEdgeCrossings();
    std::sort(m_events.begin(), m_events.end(),
              [](const Event& a, const Event& b) { return a.y < b.y; });

    const int32_t firstColumn = pixelIndex(m_minX);
    const int64_t width = int64_t{pixelIndex(m_maxX)} - firstColumn + 3;
    if (width > kMaxColumns) JQ::throwError(JQ::errMemory);
    m_rowBase = firstColumn - 1;
    m_rowWidth = static_cast<int32_t>(width);
    m_area.resize(m_rowWidth);
    m_cover.resize(m_rowWidth + 1);
    std::fill_n(m_area.data(), m_rowWidth, 0.0f);
    std::fill_n(m_cover.data(), m_rowWidth + 1, 0.0f);
    m_touched.clear();
    m_touchedMark.assign(static_cast<size_t>(m_rowWidth) + 1, 0);

    const int32_t eventCount = m_events.size();
    int32_t bandBegin = 0;
    while (bandBegin < eventCount) {
        int32_t bandEnd = bandBegin + 1;
        while (bandEnd < eventCount && m_events[bandEnd].y == m_events[bandBegin].y) ++bandEnd;
        if (bandEnd == eventCount) break;  // the last band only closes the one before
        const double top = m_events[bandBegin].y;
        const double bottom = m_events[bandEnd].y;
        updateActiveEdges(bandBegin, bandEnd, (top + bottom) / 2);

        const int32_t lastRow = pixelIndex(bottom);
        // A strip ends a pixel row when it ends on a whole y: every strip but the band's last
        // ends at the next row border, the last at the band's bottom.
        const bool bottomWhole = bottom == std::floor(bottom);
        double y0 = top;
        while (y0 < bottom) {
            const int32_t row = pixelIndex(y0);
            const bool beforeLast = lastRow > row;
            const double y1 = beforeLast ? row + 1.0 : bottom;
            addStripSpans(y0, y1);
            if (beforeLast || bottomWhole) emitCoverageRow(row);
            y0 = y1;
        }
        bandBegin = bandEnd;
    }
    emitCoverageRow(pixelIndex(m_maxY));
}

void ScanConverter::updateActiveEdges(int32_t bandBegin, int32_t bandEnd, double middle) {
    for (int32_t e = bandBegin; e < bandEnd; ++e) {
        const int32_t ending = m_events[e].ending;
        if (ending < 0) continue;
        for (int32_t i = 0; i < m_active.size(); ++i) {
            if (m_active[i].edge == ending) {
                m_active.erase(i);
                break;
            }
        }
    }
    for (ActiveEntry& entry : m_active)
        entry.x = static_cast<float>(xAt(m_edges[entry.edge], middle));
    for (int32_t e = bandBegin; e < bandEnd; ++e) {
        const int32_t starting = m_events[e].starting;
        if (starting >= 0)
            m_active.push({static_cast<float>(xAt(m_edges[starting], middle)), starting});
    }
    // The order changes little from band to band: insertion sort is nearly linear here.
    for (int32_t i = 1; i < m_active.size(); ++i) {
        const ActiveEntry entry = m_active[i];
        int32_t j = i;
        for (; j > 0 && entry.x < m_active[j - 1].x; --j) m_active[j] = m_active[j - 1];
        m_active[j] = entry;
    }
}

void ScanConverter::addStripSpans(double y0, double y1) {
    const int32_t n = m_active.size();
    if (!m_nonZero) {
        for (int32_t i = 0; i + 1 < n; i += 2)
            addTrapezoidCoverage(m_active[i].edge, m_active[i + 1].edge, y0, y1);
        return;
    }
    int winding = 0;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t edge = m_active[i].edge;
        const int8_t direction = m_edges[edge].direction;
        if (winding == 0) {
            winding = direction;
            if (direction == m_spanStartDirection) m_spanLeft = edge;
        } else {
            winding += direction;
            if (winding == 0 && m_spanLeft >= 0) {
                addTrapezoidCoverage(m_spanLeft, edge, y0, y1);
                m_spanLeft = -1;
            }
        }
    }
}

// The area between the edges is the area right of the left edge minus the area right of the
// right edge, both taken over the whole row.
void ScanConverter::addTrapezoidCoverage(int32_t left, int32_t right, double y0, double y1) {
    const Edge& l = m_edges[left];
    const Edge& r = m_edges[right];
    if (l.dy < kMinSpanEdgeHeight || r.dy < kMinSpanEdgeHeight) return;
    addEdgeRightArea(l, y0, y1, 1.0f);
    addEdgeRightArea(r, y0, y1, -1.0f);
}

// Adds sign x the area right of the edge between y0 and y1 in every column: the exact share in
// the columns the edge crosses, the full height h (through the cover steps) right of them.
void ScanConverter::addEdgeRightArea(const Edge& edge, double y0, double y1, float sign) {
    const double h = y1 - y0;
    const double xa = xAt(edge, y0);
    const double xb = xAt(edge, y1);
    // Columns as row indexes, kept inside the row whatever the rounding.
    auto index = [this](double x) {
        return std::clamp(pixelIndex(x) - m_rowBase, 0, m_rowWidth - 1);
    };
    const int32_t ca = index(xa);
    const int32_t cb = index(xb);
    float* area = m_area.data();
    const double base = m_rowBase;
    touchColumns(std::min(ca, cb), std::max(ca, cb) + 1);
    if (ca == cb) {
        area[ca] += sign * static_cast<float>(h * (base + ca + 1 - (xa + xb) / 2));
    } else {
        const double k = h / std::fabs(xb - xa);  // |dy/dx|
        if (ca < cb) {
            // Running right: a triangle in the entry column, a growing share in the columns
            // passed, and all but the triangle left of the edge in the exit column.
            const double enter = base + ca + 1 - xa;
            area[ca] += sign * static_cast<float>(0.5 * enter * enter * k);
            for (int32_t i = ca + 1; i < cb; ++i)
                area[i] += sign * static_cast<float>((base + i + 0.5 - xa) * k);
            const double exit = xb - (base + cb);
            area[cb] += sign * static_cast<float>(h - 0.5 * exit * exit * k);
        } else {
            // Running left: the mirror image.
            const double enter = xa - (base + ca);
            area[ca] += sign * static_cast<float>(h - 0.5 * enter * enter * k);
            for (int32_t i = cb + 1; i < ca; ++i)
                area[i] += sign * static_cast<float>(h - (xa - (base + i) - 0.5) * k);
            const double exit = base + cb + 1 - xb;
            area[cb] += sign * static_cast<float>(0.5 * exit * exit * k);
        }
    }
    m_cover.data()[std::max(ca, cb) + 1] += sign * static_cast<float>(h);
}

void ScanConverter::touchColumns(int32_t first, int32_t last) {
    uint8_t* mark = m_touchedMark.data();
    for (int32_t i = first; i <= last; ++i) {
        if (mark[i]) continue;
        mark[i] = 1;
        m_touched.push_back(i);
    }
}

// Columns with exactly equal coverage go out as one run; a run of one column as a pixel. A
// column no edge wrote holds the running cover sum alone, so the columns between two written
// ones share one value and go out without being visited.
void ScanConverter::emitCoverageRow(int32_t y) {
    float* area = m_area.data();
    float* cover = m_cover.data();
    const int32_t first = 1;
    const int32_t end = m_rowWidth - 1;  // one past the last column reported
    int32_t runBegin = first;
    int32_t runEnd = first;
    float runValue = 0.0f;
    auto flush = [&] {
        if (runEnd == runBegin) return;
        const int coverage = coverageValue(runValue);
        if (runEnd - runBegin == 1) {
            m_pixel(m_user, m_rowBase + runBegin, y, coverage);
        } else {
            m_run(m_user, m_rowBase + runBegin, m_rowBase + runEnd, y, coverage);
        }
        runBegin = runEnd;
    };
    // Columns [from, to) of equal value join the open run when the values compare equal.
    auto feed = [&](int32_t from, int32_t to, float value) {
        from = std::max(from, first);
        to = std::min(to, end);
        if (from >= to) return;
        if (value != value) {  // a NaN equals nothing, not even its neighbour
            for (int32_t i = from; i < to; ++i) {
                flush();
                runBegin = i;
                runEnd = i + 1;
                runValue = value;
            }
            return;
        }
        if (runEnd > runBegin && value == runValue) {
            runEnd = to;
            return;
        }
        flush();
        runBegin = from;
        runEnd = to;
        runValue = value;
    };
    // Runs of columns are noted left to right, so a row's list is often in order already.
    if (!std::is_sorted(m_touched.begin(), m_touched.end()))
        std::sort(m_touched.begin(), m_touched.end());
    float step = 0.0f;
    int32_t next = 0;
    for (const int32_t i : m_touched) {
        if (i >= m_rowWidth) break;
        feed(next, i, step);
        step += cover[i];
        feed(i, i + 1, area[i] + step);
        next = i + 1;
    }
    feed(next, m_rowWidth, step);
    flush();
    for (const int32_t i : m_touched) {
        if (i < m_rowWidth) area[i] = 0.0f;
        cover[i] = 0.0f;
        m_touchedMark[i] = 0;
    }
    m_touched.clear();
}

}  // namespace scan
