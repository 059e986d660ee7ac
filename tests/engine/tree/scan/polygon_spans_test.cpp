/*
 * Checks the three converters that turn polygons into horizontal spans of coverage, reported
 * through a pixel and a run callback. The fill helper builds the library's polygon types from test
 * points and calls the chosen converter; the sink is either a CallLog, which keeps the exact call
 * sequence, or a CoverageGrid, which keeps a value per pixel and checks the reporting order.
 * Expected values are written out for small shapes, computed from clipped areas for larger ones
 * and sampled for a self-crossing star. The last tests swap the library heap to count allocations
 * and to make them fail.
 */
#include "engine/tree/scan/polygon_spans.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/bitmap/runtime/jq_allocator.h"
#include "engine/bitmap/runtime/jq_err.h"

namespace {

using Points = std::vector<std::pair<float, float>>;

TmpPolygon polygonOf(const Points& points) {
    TmpPolygon polygon(1);
    for (const auto& [x, y] : points) polygon.add(TmpPoint{x, y});
    return polygon;
}

TmpPolyPolygon outlineOf(const std::vector<Points>& polygons) {
    TmpPolyPolygon outline;
    for (const Points& points : polygons) outline.add(polygonOf(points));
    return outline;
}

// Every callback in order, as "p X Y C" and "r X0 X1 Y C" joined by '|'.
struct CallLog {
    std::vector<std::string> calls;

    static void pixel(void* user, int x, int y, int c) {
        std::ostringstream s;
        s << "p " << x << ' ' << y << ' ' << c;
        static_cast<CallLog*>(user)->calls.push_back(s.str());
    }
    // x1 is one past the last column: "r 1 3 1 65535" covers columns 1 and 2 of row 1.
    static void run(void* user, int x0, int x1, int y, int c) {
        std::ostringstream s;
        s << "r " << x0 << ' ' << x1 << ' ' << y << ' ' << c;
        static_cast<CallLog*>(user)->calls.push_back(s.str());
    }
    std::string text() const {
        std::string out;
        for (const std::string& c : calls) out += (out.empty() ? "" : "|") + c;
        return out;
    }
};

// Coverage per pixel, checking the reporting order: rows top down, left to right within a row,
// and no pixel twice.
struct CoverageGrid {
    std::unordered_map<int64_t, int> coverage;  // by key(x, y)
    int lastX = std::numeric_limits<int>::min();
    int lastY = std::numeric_limits<int>::min();
    bool inOrder = true;

    // Takes a half-open range of columns; a single pixel arrives as x to x + 1. A row may come in
    // several pieces, but each must start to the right of the last column of the one before. A
    // violation clears inOrder for good, and the value is stored all the same.
    void put(int x0, int x1, int y, int c) {
        if (y < lastY || (y == lastY && x0 <= lastX) || x1 <= x0 || c < 0 || c > 0xFFFF)
            inOrder = false;
        for (int x = x0; x < x1; ++x) coverage[key(x, y)] = c;
        lastX = x1 - 1;
        lastY = y;
    }
    static void pixel(void* user, int x, int y, int c) {
        static_cast<CoverageGrid*>(user)->put(x, x + 1, y, c);
    }
    static void run(void* user, int x0, int x1, int y, int c) {
        static_cast<CoverageGrid*>(user)->put(x0, x1, y, c);
    }
    // Going through uint32_t keeps a negative y from spreading its sign bits over the half that
    // holds x; otherwise (-2, -1) and (-1, -1) would share one key.
    static int64_t key(int x, int y) { return int64_t(uint64_t(uint32_t(x)) << 32 | uint32_t(y)); }
    // -1 marks a pixel that was not reported, as opposed to one reported with zero coverage.
    int at(int x, int y) const {
        const auto it = coverage.find(key(x, y));
        return it == coverage.end() ? -1 : it->second;
    }
    // Rows y0.. of columns x0..: '#' full, '.' zero, '?' anything else or missing.
    std::string picture(int x0, int y0, int width, int height) const {
        std::string out;
        for (int y = y0; y < y0 + height; ++y) {
            if (y > y0) out += '/';
            for (int x = x0; x < x0 + width; ++x) {
                const int c = at(x, y);
                out += c == 0xFFFF ? '#' : c == 0 ? '.' : '?';
            }
        }
        return out;
    }
};

enum class Converter { polygon, shape, outline };

template <typename Sink>
void fill(Converter converter, const std::vector<Points>& polygons, bool nonZero, Sink& sink) {
    // An outline is one call with its polygons together, so that overlaps and holes combine. The
    // other two converters get one call per polygon into the same sink, so with several polygons
    // the rows may start again.
    if (converter == Converter::outline) {
        fillOutlineSpans(outlineOf(polygons), Sink::pixel, Sink::run, &sink, 0xFFFF, nonZero);
        return;
    }
    for (const Points& points : polygons) {
        const TmpPolygon polygon = polygonOf(points);
        if (converter == Converter::polygon) {
            fillPolygonSpans(polygon, Sink::pixel, Sink::run, &sink, 0xFFFF, nonZero);
        } else {
            fillShapeSpans(polygon, Sink::pixel, Sink::run, &sink, 0xFFFF, nonZero);
        }
    }
}

struct CallCase {
    const char* why;
    Converter converter;
    std::vector<Points> polygons;
    bool nonZero;
    std::string want;
};

const Points kUnitSquare = {{1, 1}, {2, 1}, {2, 2}, {1, 2}};
// The closing edge runs from (1, 3) back to (1, 1), which is upwards as y grows downwards. Only
// the non-zero rule tells this square from kSquareDownLeft.
const Points kSquareUpLeft = {{1, 1}, {3, 1}, {3, 3}, {1, 3}};  // left edge runs upwards
const Points kTriangle = {{0, 0}, {4, 0}, {0, 4}};
const Points kSquareDownLeft = {{1, 1}, {1, 3}, {3, 3}, {3, 1}};  // left edge runs downwards

TEST(PolygonSpans, CallSequencesOfSmallPolygons) {
    // The extent ends at floor(max) in both directions, so a square reaching to 3 also reports
    // column 3 and row 3, with zero coverage.
    const std::string squareFilled = "r 1 3 1 65535|p 3 1 0|r 1 3 2 65535|p 3 2 0|r 1 4 3 0";
    // The slanted edge is x + y = 4. In row 0 it halves pixel 3, giving 0.5 * 65536 = 32768, and
    // leaves column 4 empty; with each row down the half pixel moves one column left. Single
    // columns come as p, wider stretches of one value as r.
    const std::string triangle =
        "r 0 3 0 65535|p 3 0 32768|p 4 0 0|"
        "r 0 2 1 65535|p 2 1 32768|r 3 5 1 0|"
        "p 0 2 65535|p 1 2 32768|r 2 5 2 0|"
        "p 0 3 32768|r 1 5 3 0|"
        "r 0 5 4 0";
    const std::string squareEmpty = "r 1 4 1 0|r 1 4 2 0|r 1 4 3 0";
    // In the bow-tie the lines y = x and x + y = 4 cross at (2, 2), leaving a triangle at the left
    // and one at the right. Row 1 is therefore full in columns 0 and 3 and half covered in 1 and
    // 2. In the negative case floor(-1.5) is -2, where the run starts; rounding towards zero would
    // start it at -1.
    const std::vector<CallCase> cases = {
        {"unit square: the full pixel, its empty right neighbour, then the final row",
         Converter::polygon,
         {kUnitSquare},
         false,
         "p 1 1 65535|p 2 1 0|r 1 3 2 0"},
        {"the same square closed by a repeated first point has no extra edge",
         Converter::polygon,
         {{{1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}}},
         false,
         "p 1 1 65535|p 2 1 0|r 1 3 2 0"},
        {"square shifted by half a pixel covers two columns by half",
         Converter::polygon,
         {{{1.5f, 1}, {2.5f, 1}, {2.5f, 2}, {1.5f, 2}}},
         false,
         "r 1 3 1 32768|r 1 3 2 0"},
        {"right triangle: full runs, half pixels on the diagonal, zeros to the extent",
         Converter::polygon,
         {kTriangle},
         false,
         triangle},
        {"bow-tie: a crossing at y = 2 keeps both triangles",
         Converter::polygon,
         {{{0, 0}, {4, 4}, {4, 0}, {0, 4}}},
         false,
         "p 0 0 32768|r 1 3 0 0|p 3 0 32768|p 4 0 0|"
         "p 0 1 65535|r 1 3 1 32768|p 3 1 65535|p 4 1 0|"
         "p 0 2 65535|r 1 3 2 32768|p 3 2 65535|p 4 2 0|"
         "p 0 3 32768|r 1 3 3 0|p 3 3 32768|p 4 3 0|"
         "r 0 5 4 0"},
        {"non-zero polygon: a span opened by an upward edge stays empty",
         Converter::polygon,
         {kSquareUpLeft},
         true,
         squareEmpty},
        {"non-zero polygon: a span opened by a downward edge is filled",
         Converter::polygon,
         {kSquareDownLeft},
         true,
         squareFilled},
        {"even-odd fills either orientation",
         Converter::polygon,
         {kSquareUpLeft},
         false,
         squareFilled},
        {"non-zero outline: spans open at upward edges",
         Converter::outline,
         {kSquareUpLeft},
         true,
         squareFilled},
        {"non-zero outline: downward-opened spans stay empty",
         Converter::outline,
         {kSquareDownLeft},
         true,
         squareEmpty},
        {"shape converter gives the polygon converter's calls",
         Converter::shape,
         {kTriangle},
         false,
         triangle},
        {"negative coordinates take the pixel below by floor",
         Converter::polygon,
         {{{-1.5f, -1}, {-0.5f, -1}, {-0.5f, 0}, {-1.5f, 0}}},
         false,
         "r -2 0 -1 32768|r -2 0 0 0"},
    };
    for (const CallCase& c : cases) {
        CallLog log;
        fill(c.converter, c.polygons, c.nonZero, log);
        EXPECT_EQ(log.text(), c.want) << c.why;
    }
}

TEST(PolygonSpans, NothingForDegenerateOrUnusablePoints) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The log has to stay empty here, not merely hold zeros. 3e9 is finite but beyond the largest
    // 32-bit int, 2147483647, so it could not become a column index.
    const std::vector<std::pair<const char*, Points>> cases = {
        {"only horizontal edges", {{1, 1}, {3, 1}, {5, 1}}},
        {"a NaN coordinate", {{1, 1}, {3, nan}, {1, 3}}},
        {"an infinite coordinate", {{1, 1}, {inf, 1}, {1, 3}}},
        {"a coordinate beyond any pixel index", {{1, 1}, {3e9f, 1}, {1, 3}}},
    };
    for (const auto& [why, points] : cases) {
        for (Converter converter : {Converter::polygon, Converter::shape, Converter::outline}) {
            CallLog log;
            fill(converter, {points}, false, log);
            EXPECT_EQ(log.text(), "") << why;
        }
    }
    for (Converter converter : {Converter::polygon, Converter::shape}) {
        CallLog log;
        fill(converter, {{{1, 1}, {3, 3}}}, false, log);
        EXPECT_EQ(log.text(), "") << "two points";
    }
    CallLog log;
    fill(Converter::outline, {{{1, 1}, {2, 1}, {2, 2}}, {{1, 1}, {inf, 1}, {1, 3}}}, false, log);
    EXPECT_EQ(log.text(), "") << "one unusable polygon silences the whole outline";
    // In an outline, a polygon of two points runs there and back: its edges cancel.
    CoverageGrid grid;
    fill(Converter::outline, {{{1, 1}, {3, 3}}}, true, grid);
    fill(Converter::outline, {{{1, 1}, {3, 3}}}, false, grid);
    for (const auto& [pixel, c] : grid.coverage) EXPECT_EQ(c, 0);
}

TEST(PolygonSpans, RowWiderThanTheLimitIsRefusedBeforeAllocating) {
    const Points wide = {{0, 0}, {1.0e8f, 0}, {0, 2}};
    for (Converter converter : {Converter::polygon, Converter::shape, Converter::outline}) {
        CallLog log;
        try {
            fill(converter, {wide}, false, log);
            ADD_FAILURE() << "no error";
        } catch (JQ::Err e) {
            EXPECT_EQ(e, JQ::errMemory);
        }
        EXPECT_EQ(log.text(), "");
    }
}

TEST(PolygonSpans, OutlinesOfSeveralPolygons) {
    // a and b share only pixel (2, 2). Even-odd finds it inside both and leaves it empty, so row 2
    // reads #.#. while non-zero gives ###. for the same row.
    const Points a = kSquareUpLeft;
    const Points b = {{2, 2}, {4, 2}, {4, 4}, {2, 4}};
    const Points outer = {{1, 1}, {5, 1}, {5, 5}, {1, 5}};
    const Points hole = {{2, 2}, {2, 4}, {4, 4}, {4, 2}};
    struct Case {
        const char* why;
        std::vector<Points> polygons;
        bool nonZero;
        std::string want;  // columns 1..4 of rows 1..4
    };
    const std::vector<Case> cases = {
        {"overlap of equally turned squares, even-odd: empty",
         {a, b},
         false,
         "##../#.#./.##./...."},
        {"overlap of equally turned squares, non-zero: filled",
         {a, b},
         true,
         "##../###./.##./...."},
        {"hole of the other orientation, even-odd", {outer, hole}, false, "####/#..#/#..#/####"},
        {"hole of the other orientation, non-zero", {outer, hole}, true, "####/#..#/#..#/####"},
        {"empty polygons are skipped", {{}, outer, {}}, false, "####/####/####/####"},
    };
    for (const Case& c : cases) {
        CoverageGrid grid;
        fill(Converter::outline, c.polygons, c.nonZero, grid);
        EXPECT_TRUE(grid.inOrder) << c.why;
        EXPECT_EQ(grid.picture(1, 1, 4, 4), c.want) << c.why;
    }
}

using Vertices = std::vector<std::pair<double, double>>;

// The part of a polygon on one side of the line x = at (axis 0) or y = at (axis 1).
Vertices clipHalfPlane(const Vertices& poly, int axis, double at, bool keepAbove) {
    // Walks the edges p to q, keeps each p that is inside and adds the point where an edge crosses
    // the line. Clipping the triangle (0, 0), (4, 0), (0, 4) to x >= 3 enters at t = 3/4, point
    // (3, 0), keeps (4, 0) and leaves at t = 1/4, point (3, 1). An empty polygon stays empty.
    auto coord = [axis](const std::pair<double, double>& p) { return axis ? p.second : p.first; };
    auto inside = [&](const std::pair<double, double>& p) {
        // Points on the line count as inside for both directions, so neighbouring cells share
        // their border and no area is lost between them.
        return keepAbove ? coord(p) >= at : coord(p) <= at;
    };
    Vertices out;
    for (size_t i = 0; i < poly.size(); ++i) {
        const auto& p = poly[i];
        const auto& q = poly[(i + 1) % poly.size()];
        if (inside(p)) out.push_back(p);
        if (inside(p) != inside(q)) {
            // p and q lie on different sides here, so their coordinates differ and the divisor is
            // not zero; an edge parallel to the line does not get this far.
            const double t = (at - coord(p)) / (coord(q) - coord(p));
            out.emplace_back(p.first + t * (q.first - p.first),
                             p.second + t * (q.second - p.second));
        }
    }
    return out;
}

// Dropping the sign makes the result independent of the orientation, and an empty polygon gives 0.
// It holds for simple polygons only: in a self-crossing one, parts that turn opposite ways would
// cancel.
double shoelaceArea(const Vertices& poly) {
    double sum = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        const auto& p = poly[i];
        const auto& q = poly[(i + 1) % poly.size()];
        sum += p.first * q.second - q.first * p.second;
    }
    return std::fabs(sum) / 2;
}

// A full pixel would be 65536, one more than 16 bits hold, so it clamps to 65535; half a pixel
// gives exactly 32768.
int expectedCoverage(double area) {
    return static_cast<int>(std::clamp(area * 65536.0, 0.0, 65535.0));
}

// Shoelace sign with y growing downwards: negative when the left side runs downwards.
double signedArea(const Points& p) {
    double sum = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const auto& a = p[i];
        const auto& b = p[(i + 1) % p.size()];
        sum += double(a.first) * b.second - double(b.first) * a.second;
    }
    return sum / 2;
}

// Coverage of every pixel of a polygon's extent, from the exact area of each simple piece
// clipped to the pixel: to the pixel's row first, then to its column.
struct ExactCoverage {
    int x0 = 0, y0 = 0, width = 0, height = 0;
    std::vector<int> want;

    // polygon only sets the extent, while the area comes from pieces. These must be simple and
    // must not overlap, because their areas within a pixel are added up; the caller has to split a
    // self-crossing polygon at its crossings.
    ExactCoverage(const Points& polygon, const std::vector<Points>& pieces) {
        float minX = 32767, minY = 32767, maxX = -32768, maxY = -32768;
        for (const auto& [x, y] : polygon) {
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
        x0 = int(std::floor(minX));
        y0 = int(std::floor(minY));
        // The + 1 counts the column that floor(max) falls in: a polygon from 1 to 3 gets columns
        // 1, 2 and 3, the last one empty, just as the converters report it.
        width = int(std::floor(maxX)) - x0 + 1;
        height = int(std::floor(maxY)) - y0 + 1;
        want.assign(size_t(width) * height, 0);
        for (int row = 0; row < height; ++row) {
            std::vector<double> area(size_t(width), 0.0);
            for (const Points& piece : pieces) {
                Vertices band =
                    clipHalfPlane(Vertices(piece.begin(), piece.end()), 1, y0 + row, true);
                band = clipHalfPlane(band, 1, y0 + row + 1, false);
                for (int column = 0; column < width && !band.empty(); ++column) {
                    const Vertices cell = clipHalfPlane(clipHalfPlane(band, 0, x0 + column, true),
                                                        0, x0 + column + 1, false);
                    area[size_t(column)] += shoelaceArea(cell);
                }
            }
            for (int column = 0; column < width; ++column)
                want[size_t(row) * width + column] = expectedCoverage(area[size_t(column)]);
        }
    }

    // Every pixel of the extent must be reported, within 2/65536 of its exact area.
    void expectMatches(const CoverageGrid& grid, const std::string& why) const {
        int worst = 0;
        for (int row = 0; row < height; ++row) {
            for (int column = 0; column < width; ++column) {
                const int got = grid.at(x0 + column, y0 + row);
                // A missing pixel ends only this function, so the calling test goes on with its
                // next check.
                ASSERT_GE(got, 0) << why << ": pixel " << x0 + column << "," << y0 + row
                                  << " not reported";
                worst = std::max(worst, std::abs(got - want[size_t(row) * width + column]));
            }
        }
        EXPECT_LE(worst, 2) << why;
    }
};

TEST(PolygonSpans, RandomConvexPolygonsMatchExactArea) {
    std::mt19937 rng(20261213);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int trial = 0; trial < 300; ++trial) {
        const int n = 3 + int(unit(rng) * 10);
        const float rx = 0.3f + unit(rng) * 25, ry = 0.3f + unit(rng) * 25;
        const float cx = rx + 1 + unit(rng) * 40, cy = ry + 1 + unit(rng) * 40;
        std::vector<float> angles(n);
        for (float& a : angles) a = unit(rng) * 6.2831853f;
        // Points of an ellipse taken in order of angle form a convex polygon, which can then serve
        // as its own single piece in ExactCoverage.
        std::sort(angles.begin(), angles.end());
        Points polygon;
        for (float a : angles) {
            float x = cx + rx * std::cos(a), y = cy + ry * std::sin(a);
            if (trial % 5 == 0) {  // whole and half coordinates, axis-parallel edges
                x = std::round(x * 2) / 2;
                y = std::round(y * 2) / 2;
            }
            polygon.emplace_back(x, y);
        }
        // The sign of the area decides below which outcome is expected; a polygon this thin has no
        // dependable orientation and is skipped.
        if (std::fabs(signedArea(polygon)) < 1e-3) continue;
        // Rising angles give a positive area, so the odd trials are turned to cover the other
        // orientation. The sign is read after the turn.
        if (trial % 2) std::reverse(polygon.begin(), polygon.end());
        const bool opensDownward = signedArea(polygon) < 0;
        const std::string why = "trial " + std::to_string(trial);
        const ExactCoverage exact(polygon, {polygon});
        for (Converter converter : {Converter::polygon, Converter::shape, Converter::outline}) {
            for (bool nonZero : {false, true}) {
                CoverageGrid grid;
                fill(converter, {polygon}, nonZero, grid);
                EXPECT_TRUE(grid.inOrder) << why;
                // Under the non-zero rule the polygon and shape converters fill when the left side
                // runs down, the outline converter when it runs up. In the other orientation the
                // reported pixels must all be zero; even-odd ignores the orientation.
                const bool spanOpens =
                    converter == Converter::outline ? !opensDownward : opensDownward;
                if (!nonZero || spanOpens) {
                    exact.expectMatches(grid, why);
                } else {
                    for (const auto& [pixel, c] : grid.coverage) EXPECT_EQ(c, 0) << why;
                }
            }
        }
    }
}

TEST(PolygonSpans, CrossingsAndLongPolygonsMatchExactArea) {
    // Hexagon: more edges than the shape converter keeps inside the call; it must not lose one.
    const Points hexagon = {{4, 0.5f}, {7.5f, 2}, {7, 6}, {4, 7.5f}, {0.5f, 6}, {1, 2}};
    // Hourglass: its crossing edges are neighbours in the edge table, as the horizontal edge
    // between them is not entered.
    const Points hourglass = {{0.5f, 0.5f}, {4.5f, 4.5f}, {0.5f, 4.5f}, {4.5f, 0.5f}};
    // The diagonals cross at (2.5, 2.5), leaving one triangle above that point and one below. As a
    // single piece the two would turn opposite ways and cancel in the pixel they share.
    const std::vector<Points> hourglassPieces = {{{0.5f, 0.5f}, {4.5f, 0.5f}, {2.5f, 2.5f}},
                                                 {{2.5f, 2.5f}, {4.5f, 4.5f}, {0.5f, 4.5f}}};
    // A 200-point convex polygon: edges in several groups of the crossing search.
    Points round;
    for (int i = 0; i < 200; ++i) {
        const double a = i * 6.283185307179586 / 200;
        round.emplace_back(float(60 + 50 * std::cos(a)), float(60 + 40 * std::sin(a)));
    }
    const ExactCoverage hexagonArea(hexagon, {hexagon});
    const ExactCoverage hourglassArea(hourglass, hourglassPieces);
    const ExactCoverage roundArea(round, {round});
    for (Converter converter : {Converter::polygon, Converter::shape, Converter::outline}) {
        CoverageGrid grid;
        fill(converter, {hexagon}, false, grid);
        hexagonArea.expectMatches(grid, "hexagon");
        CoverageGrid hour;
        fill(converter, {hourglass}, false, hour);
        hourglassArea.expectMatches(hour, "hourglass");
        CoverageGrid big;
        fill(converter, {round}, false, big);
        roundArea.expectMatches(big, "200 points");
    }
    // Coverage within the tolerance is not enough for these two converters: they must make the
    // very same calls.
    CallLog shape, polygon;
    fill(Converter::shape, {hexagon}, false, shape);
    fill(Converter::polygon, {hexagon}, false, polygon);
    EXPECT_EQ(shape.text(), polygon.text());
}

TEST(PolygonSpans, SelfCrossingStarAgreesWithSupersampledEvenOdd) {
    // 150 points around the centre three times with a wobbling radius: crossings between edges
    // far apart in the edge table, in different groups of the crossing search.
    Points star;
    for (int i = 0; i < 150; ++i) {
        // Steps of 3 * 360 / 150 = 7.2 degrees make three turns of 50 points. The radius stays
        // between 18 and 42, so the star lies between 8 and 92, and the sampled square from 5 to
        // 95 holds it with a margin.
        const double a = i * 3 * 6.283185307179586 / 150;
        const double r = 30 + 12 * std::sin(i * 0.9);
        star.emplace_back(float(50 + r * std::cos(a)), float(50 + r * std::sin(a)));
    }
    // Even-odd inside test at 16 x 16 points a pixel: a point is inside when an odd number of the
    // edges crossing its row cross it to its right. The crossings are found once per row of points
    // (the sanitizer build runs this unoptimised, where testing every edge at every point was
    // slow).
    auto crossings = [&star](double y) {
        std::vector<double> xs;
        for (size_t i = 0, j = star.size() - 1; i < star.size(); j = i++) {
            const double xi = star[i].first, yi = star[i].second;
            const double xj = star[j].first, yj = star[j].second;
            // Giving both ends the same strict comparison counts a corner lying exactly on the row
            // once when the outline passes through it, and it skips horizontal edges, which would
            // divide by zero.
            if ((yi > y) != (yj > y)) xs.push_back((xj - xi) * (y - yi) / (yj - yi) + xi);
        }
        return xs;
    };
    std::vector<int> want;
    for (int y = 5; y < 95; ++y) {
        std::vector<int> hits(90, 0);
        for (int sy = 0; sy < 16; ++sy) {
            const std::vector<double> xs = crossings(y + (sy + 0.5) / 16);
            for (int x = 5; x < 95; ++x)
                for (int sx = 0; sx < 16; ++sx) {
                    const double px = x + (sx + 0.5) / 16;
                    bool in = false;
                    for (double xc : xs) in ^= px < xc;
                    hits[x - 5] += in;
                }
        }
        // A pixel has 16 * 16 = 256 samples, so 256 hits give 65535 and 128 give 32767. Rows are
        // appended in the order in which i walks them in the comparison below.
        for (int h : hits) want.push_back(h * 65535 / 256);
    }
    for (Converter converter : {Converter::polygon, Converter::outline}) {
        CoverageGrid grid;
        fill(converter, {star}, false, grid);
        EXPECT_TRUE(grid.inOrder);
        // Pixels outside the reported extent count as 0. The sampled value is itself an estimate,
        // so a difference of up to 4096, a sixteenth of the full range, is accepted.
        int far = 0;
        for (int y = 5, i = 0; y < 95; ++y)
            for (int x = 5; x < 95; ++x, ++i)
                if (std::abs(std::max(grid.at(x, y), 0) - want[size_t(i)]) > 4096) ++far;
        EXPECT_EQ(far, 0);
    }
}

}  // namespace

namespace {

// Counts the library heap's allocations; with failing set, every request fails.
class CountingHeap : public JQ::Heap {
  public:
    int allocations = 0;
    bool failing = false;

    void* allocate(size_t size) override {
        // Counted before the failing check, so refused requests are included;
        // HeapFailureRaisesTheLibraryError depends on that.
        ++allocations;
        return failing ? nullptr : std::malloc(size);
    }
    void* reallocate(void* block, size_t size) override {
        ++allocations;
        return failing ? nullptr : std::realloc(block, size);
    }
    void release(void* block) override { std::free(block); }
};

// Installs a CountingHeap for the lifetime of the object and then puts the former heap back. heap
// must stay declared before previous, whose initialiser hands out its address. Blocks taken from
// this heap should be released before the scope ends.
struct HeapScope {
    CountingHeap heap;
    JQ::Heap* previous = JQ::setHeap(&heap);
    ~HeapScope() { JQ::setHeap(previous); }
};

TEST(PolygonSpans, SmallShapesAllocateNothingAndLargerOnesGrow) {
    const Points pentagon = {{4, 0.5f}, {7.5f, 3}, {6, 7}, {2, 7}, {0.5f, 3}};
    const Points hexagon = {{4, 0.5f}, {7.5f, 2}, {7, 6}, {4, 7.5f}, {0.5f, 6}, {1, 2}};
    const Points wide = {{0.5f, 0.5f}, {3500.5f, 1.5f}, {0.5f, 2.5f}};  // a 3504-column row
    struct Case {
        const char* why;
        Points polygon;
        bool allocates;
    };
    const std::vector<Case> cases = {
        {"five edges in a short row", pentagon, false},
        {"six edges", hexagon, true},
        {"a row of more than 3000 columns", wide, true},
    };
    for (const Case& c : cases) {
        // Built before HeapScope begins, so storage taken for the polygon itself is not counted.
        const TmpPolygon polygon = polygonOf(c.polygon);
        CoverageGrid grid;
        int allocations = 0;
        {
            HeapScope scope;
            fillShapeSpans(polygon, CoverageGrid::pixel, CoverageGrid::run, &grid, 0xFFFF, false);
            allocations = scope.heap.allocations;
        }
        EXPECT_EQ(allocations > 0, c.allocates) << c.why;
        ExactCoverage(c.polygon, {c.polygon}).expectMatches(grid, c.why);
    }
}

TEST(PolygonSpans, HeapFailureRaisesTheLibraryError) {
    // Six edges are needed: the shape converter takes no heap for five edges in a short row, so a
    // pentagon would not reach the failing request.
    const Points hexagon = {{4, 0.5f}, {7.5f, 2}, {7, 6}, {4, 7.5f}, {0.5f, 6}, {1, 2}};
    const TmpPolygon polygon = polygonOf(hexagon);
    const TmpPolyPolygon outline = outlineOf({hexagon});
    using Fill = void (*)(const TmpPolygon&, const TmpPolyPolygon&, CallLog&);
    const std::vector<std::pair<const char*, Fill>> fills = {
        {"polygon",
         [](const TmpPolygon& p, const TmpPolyPolygon&, CallLog& log) {
             fillPolygonSpans(p, CallLog::pixel, CallLog::run, &log, 0xFFFF, false);
         }},
        {"shape",
         [](const TmpPolygon& p, const TmpPolyPolygon&, CallLog& log) {
             fillShapeSpans(p, CallLog::pixel, CallLog::run, &log, 0xFFFF, false);
         }},
        {"outline",
         [](const TmpPolygon&, const TmpPolyPolygon& o, CallLog& log) {
             fillOutlineSpans(o, CallLog::pixel, CallLog::run, &log, 0xFFFF, false);
         }},
    };
    for (const auto& [why, fillWith] : fills) {
        CallLog log;
        // The polygon, outline and log already exist, so the converter is what meets the failing
        // heap. Each converter gets a new scope and a count from zero.
        HeapScope scope;
        scope.heap.failing = true;
        try {
            fillWith(polygon, outline, log);
            ADD_FAILURE() << why << ": no error";
        } catch (JQ::Err e) {
            EXPECT_EQ(e, JQ::errMemory) << why;
        }
        // A count above zero ties errMemory to the refused request rather than to the limit on the
        // row width, which raises the same error.
        EXPECT_GT(scope.heap.allocations, 0) << why;
        EXPECT_EQ(log.text(), "") << why;
    }
}

}  // namespace
