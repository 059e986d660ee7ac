/*
 * Checks that expandGrids lays the raw grids out as the wider tables used for interpolation. Each
 * test fills the grids with seeded pseudo-random bytes, expands them once through Expanded, and
 * compares chosen entries with the raw nodes read by grid3 or grid4. RGB tables are indexed by
 * cell and hold all eight corners, while the CMYK planes are indexed by point and hold a square of
 * neighbours in M and Y.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/color/matching/color_match_tables.h"
#include "engine/color/matching/grid_reference.h"

namespace {

using colortest::grid3;
using colortest::grid4;

struct Expanded {
    std::vector<uint8_t> rgbToCmyk = std::vector<uint8_t>(JQ::kCmykCellTableBytes);
    std::vector<uint8_t> roundTrip = std::vector<uint8_t>(JQ::kRgbCellTableBytes);
    std::vector<uint8_t> planes = std::vector<uint8_t>(3 * JQ::kCmykPlaneBytes);
    std::vector<uint8_t> gamut = std::vector<uint8_t>(JQ::kGamutCellTableBytes);
    std::vector<uint8_t> monitor = std::vector<uint8_t>(JQ::kRgbCellTableBytes);
    std::vector<uint8_t> scanner = std::vector<uint8_t>(JQ::kRgbCellTableBytes);
    std::vector<uint8_t> printer = std::vector<uint8_t>(JQ::kRgbCellTableBytes);

    // The member initialisers have run by now, so each buffer already has its full size when it is
    // passed on.
    explicit Expanded(const JQ::ColorMatchTables& t) {
        t.expandGrids({rgbToCmyk, roundTrip, planes, gamut, monitor, scanner, printer});
    }
};

TEST(GridExpand, CellsRepeatTheirEightCornersPerChannel) {
    JQ::ColorMatchTables t;
    colortest::fillPattern(t, 21);
    const Expanded e(t);
    struct Cell {
        int r, g, b;
    };
    for (const Cell c : {Cell{0, 0, 0}, Cell{15, 15, 15}, Cell{3, 9, 14}, Cell{15, 0, 7}}) {
        // There are 16 cells per axis, against 17 nodes: cell {3, 9, 14} is 14 * 256 + 9 * 16 + 3
        // = 3731. Cell 15 is the last, as its far corners already read node 16.
        const int cell = c.b * 256 + c.g * 16 + c.r;
        for (int corner = 0; corner < 8; ++corner) {
            // Corner byte 4 dr + 2 dg + db.
            const int dr = corner >> 2 & 1, dg = corner >> 1 & 1, db = corner & 1;
            // Each channel keeps its eight corners together, so a four-channel cell takes 32 bytes
            // and a three-channel one 24. Corner 6 is dr = 1, dg = 1, db = 0.
            for (int ch = 0; ch < 4; ++ch)
                EXPECT_EQ(e.rgbToCmyk[cell * 32 + ch * 8 + corner],
                          grid3(t.rgbToCmyk, 4, c.r + dr, c.g + dg, c.b + db, ch));
            for (int ch = 0; ch < 3; ++ch) {
                EXPECT_EQ(e.monitor[cell * 24 + ch * 8 + corner],
                          grid3(t.monitorGrid, 3, c.r + dr, c.g + dg, c.b + db, ch));
                EXPECT_EQ(e.scanner[cell * 24 + ch * 8 + corner],
                          grid3(t.scannerGrid, 3, c.r + dr, c.g + dg, c.b + db, ch));
                EXPECT_EQ(e.printer[cell * 24 + ch * 8 + corner],
                          grid3(t.printerGrid, 3, c.r + dr, c.g + dg, c.b + db, ch));
                EXPECT_EQ(e.roundTrip[cell * 24 + ch * 8 + corner],
                          grid3(t.rgbRoundTrip, 3, c.r + dr, c.g + dg, c.b + db, ch));
            }
            EXPECT_EQ(e.gamut[cell * 8 + corner],
                      grid3(t.gamutError, 1, c.r + dr, c.g + dg, c.b + db, 0));
        }
    }
}

TEST(GridExpand, CmykPointsHoldTheirMYSquareAndRepeatEdgesAtEveryKLevel) {
    JQ::ColorMatchTables t;
    colortest::fillPattern(t, 22);
    const Expanded e(t);
    struct Point {
        int c, m, y, k;
        const char* why;
    };
    for (const Point p : {Point{0, 0, 0, 0, "origin"}, Point{5, 6, 7, 8, "inside"},
                          Point{2, 3, 4, 16, "full black layer takes its (M + 1, Y + 1) node"},
                          Point{1, 16, 4, 16, "M at the edge"}, Point{1, 4, 16, 3, "Y at the edge"},
                          Point{16, 16, 16, 16, "far corner"}}) {
        // Points use all 17 nodes per axis, C innermost: {2, 3, 4, 16} is ((16 * 17 + 4) * 17 + 3)
        // * 17 + 2 = 79817.
        const int point = ((p.k * 17 + p.y) * 17 + p.m) * 17 + p.c;
        // Node 16 has no successor, so the edge repeats itself: at M = 16 entry 1 equals entry 0
        // and entry 3 equals entry 2.
        const int m1 = std::min(p.m + 1, 16), y1 = std::min(p.y + 1, 16);
        for (int ch = 0; ch < 3; ++ch) {
            const uint8_t* entry = e.planes.data() + ch * JQ::kCmykPlaneBytes + point * 4;
            EXPECT_EQ(entry[0], grid4(t.cmykToRgb, p.c, p.m, p.y, p.k, ch)) << p.why;
            EXPECT_EQ(entry[1], grid4(t.cmykToRgb, p.c, m1, p.y, p.k, ch)) << p.why;
            EXPECT_EQ(entry[2], grid4(t.cmykToRgb, p.c, p.m, y1, p.k, ch)) << p.why;
            EXPECT_EQ(entry[3], grid4(t.cmykToRgb, p.c, m1, y1, p.k, ch)) << p.why;
        }
    }
}

}  // namespace
