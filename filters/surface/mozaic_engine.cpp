/*
 * Paints a mosaic band by band, giving each cell the average gathered for it. margins runs first:
 * it sets the borders and row step, prepares the map for polygon and gradation shapes and resets
 * the band counter. processRows then wraps the row buffers as a band, and processBand picks the
 * routine for the shape. Squares, triangles and hexagons are described as row spans in footprints
 * and share paintFootprints, while the map shapes go through mapCells. Cell coordinates are
 * relative to the band and may be negative, reaching into the borders that margins asked for.
 */
#include "filters/surface/mozaic_engine.h"

#include <algorithm>
#include <cmath>

namespace {

// The distance between neighbouring triangles for a size of n rows: n = 5 gives 5, 3 and 9 for
// variants 0, 1 and 2. Other variant values use n.
int32_t mozTrianglePitch(int32_t variant, int32_t n) {
    if (variant == 1) return (n + 1) / 2;
    if (variant == 2) return 2 * n - 1;
    return n;
}

// A position bounded for the int conversion of a pitch.
int32_t mozPitch(double v) {
    // The lower bound matters as much as the upper: mapBand steps its cell loop by this pitch, and
    // a step of 0 would never end.
    return static_cast<int32_t>(std::clamp(v, 1.0, double(1 << 24)));
}

}  // namespace

// Returns the first and last column, both inclusive, of row r relative to the triangle's left
// edge. For n = 3, pointing up, variant 0 runs from {2, 2} to {0, 4} and variant 2 from {4, 5} to
// {0, 9}; downward triangles take the same rows in reverse. Variant 1 widens only every second
// row: {1, 2}, {1, 2}, {0, 3}.
std::array<int32_t, 2> mozaicTriangleRow(int32_t variant, int32_t n, bool upward, int32_t r) {
    const int32_t pitch = mozTrianglePitch(variant, n);
    if (variant == 1) {
        const int32_t width = upward ? 2 * ((r + 2) / 2) : 2 * ((n + 1 - r) / 2);
        const int32_t a = upward ? pitch - 1 - r / 2 : (r + n % 2) / 2;
        return {a, a + width - 1};
    }
    if (variant == 2)
        return {upward ? pitch - 1 - 2 * r : 2 * r, upward ? pitch + 2 * r : 4 * n - 3 - 2 * r};
    return {upward ? pitch - 1 - r : r, upward ? pitch - 1 + r : 2 * n - 2 - r};
}

int32_t mozaicTrianglePitch(int32_t variant, int32_t n) {
    return mozTrianglePitch(variant, n);
}

const char* FilterMozaics::displayName() {
    switch (shapeKind) {
        case kMozaicSquare:
            return "モザイク4角形";
        case kMozaicHexagon:
            return "モザイク6角形";
        case kMozaicPolygon:
            return "モザイク多角形";
        case kMozaicGradation:
            return "モザイク階調";
        default:
            return "モザイク3角形";
    }
}

void FilterMozaics::useShape(const MozShape& shape) {
    mapWidth = shape.width;
    mapHeight = shape.height;
    cellMap = shape.regions;
    cellShade = shape.shades;
    // The cell size becomes the shorter side of the scaled map and the other side keeps the
    // proportion: a 200 x 100 map at size 10 becomes 20 x 10, with a step of 10 map pixels each
    // way.
    const int32_t s = std::max(cellSize, 1);
    if (mapWidth > mapHeight) {
        scaledHeight = s;
        scaledWidth = s * mapWidth / mapHeight;
    } else {
        scaledWidth = s;
        scaledHeight = s * mapHeight / mapWidth;
    }
    mapStepX = static_cast<float>(mapWidth) / static_cast<float>(scaledWidth);
    mapStepY = static_cast<float>(mapHeight) / static_cast<float>(scaledHeight);
    if (std::max(mapWidth, mapHeight) <= std::max(scaledWidth, scaledHeight)) {
        mapEnlarged = 1;
        pitchX = mozPitch(shape.pitchA / (static_cast<double>(mapWidth) / scaledWidth));
        pitchY = mozPitch(static_cast<float>(shape.pitchB) / mapStepY);
        // Steps in 16.16 fixed point, widened before the shift so large maps do not overflow. A
        // map 10 wide enlarged to 40 steps by 16384, so column 7 is 114688 >> 16 = map column 1.
        mapFixStepX = static_cast<int32_t>((int64_t{mapWidth} << 16) / scaledWidth);
        mapFixStepY = static_cast<int32_t>((int64_t{mapHeight} << 16) / scaledHeight);
    } else {
        mapEnlarged = 0;
        const float ratioX = static_cast<float>(scaledWidth) / static_cast<float>(mapWidth);
        const float ratioY = static_cast<float>(scaledHeight) / static_cast<float>(mapHeight);
        pitchX = mozPitch(static_cast<float>(shape.pitchA) * ratioX);
        pitchY = mozPitch(static_cast<float>(shape.pitchB) * ratioY);
        mapFixStepX = mapFixStepY = 0;
    }
    // The map position of every cell row and column: gathering walks the float steps; painting
    // the fixed-point steps of an enlarged map, else the float ones. A position at the map's
    // end is its last row or column.
    MozMapPositions at;
    at.gatherRows.resize(static_cast<size_t>(scaledHeight));
    at.paintRows.resize(at.gatherRows.size());
    // The position is built by repeated addition. Computing it as index times step would round
    // differently and could pick another map row for some cells.
    float rowF = 0;
    int64_t rowFix = 0;
    for (size_t i = 0; i < at.gatherRows.size(); ++i, rowF += mapStepY, rowFix += mapFixStepY) {
        const int32_t gathered = std::min(static_cast<int32_t>(rowF), mapHeight - 1);
        const int32_t painted =
            mapEnlarged ? std::min(static_cast<int32_t>(rowFix >> 16), mapHeight - 1) : gathered;
        // Rows are stored as the offset of their first map element, columns as plain indices, so
        // the two add up to a position in the map.
        at.gatherRows[i] = static_cast<size_t>(gathered) * static_cast<size_t>(mapWidth);
        at.paintRows[i] = static_cast<size_t>(painted) * static_cast<size_t>(mapWidth);
    }
    at.gatherColumns.resize(static_cast<size_t>(scaledWidth));
    at.paintColumns.resize(at.gatherColumns.size());
    float colF = 0;
    int64_t colFix = 0;
    for (size_t j = 0; j < at.gatherColumns.size(); ++j, colF += mapStepX, colFix += mapFixStepX) {
        const int32_t gathered = std::min(static_cast<int32_t>(colF), mapWidth - 1);
        at.gatherColumns[j] = static_cast<size_t>(gathered);
        at.paintColumns[j] = static_cast<size_t>(
            mapEnlarged ? std::min(static_cast<int32_t>(colFix >> 16), mapWidth - 1) : gathered);
    }
    mapCells.setMap(cellMap, cellShade, at);
}

void FilterMozaics::margins(JQ::Pinsel::FilterMargins& m) {
    const int32_t n = cellSize;
    switch (shapeKind) {
        case kMozaicSquare:
            m.top = 0;
            m.bottom = n;
            m.left = m.right = cellWidth;
            m.rowStep = n;
            break;
        case kMozaicHexagon: {
            const int32_t b = 4 * n - 2;
            m.top = b;
            m.bottom = 2 * b;
            m.left = m.right = b;
            // Equals 6n - 4, twice the lattice distance 3n - 2 in hexagonBand, whose test for the
            // last band counts on it. For n = 3, b is 10 and the step is 20 - 5 - 1 = 14.
            m.rowStep = 2 * b - b / 2 - 1;
            break;
        }
        case kMozaicPolygon:
        case kMozaicGradation: {
            const MozFileKind kind =
                shapeKind == kMozaicGradation ? MozFileKind::kGradation : MozFileKind::kPolygon;
            // For the map shapes cellWidth is a shape number counted from 1, not a width. The
            // shape must be in use before the lines below, which read the scaled size and pitch it
            // sets.
            useShape(loadMozShape(mozShapeFile(kind), cellWidth - 1, kind));
            m.top = m.bottom = scaledHeight;
            m.left = m.right = scaledWidth + 2;
            m.rowStep = pitchY;
            break;
        }
        default: {
            // The widest triangles start two pitches left of the band and reach 4n - 3 columns.
            const int32_t reach = std::max(2 * n, 2 * mozTrianglePitch(shapeVariant & 3, n));
            m.top = 0;
            m.bottom = n;
            m.left = m.right = reach;
            m.rowStep = n;
            break;
        }
    }
    cellPitch = shapeKind == kMozaicPolygon || shapeKind == kMozaicGradation ? pitchX : cellWidth;
    // Kept as the height of each band for processRows. The counter must restart here because the
    // hexagon and map routines treat band 0 specially.
    cellRows = m.rowStep;
    bandCounter = 0;
}

bool FilterMozaics::processRows(JQ::Pinsel::Engine&, const ::BoundRect& work,
                                const JQ::Pinsel::FilterRows& rows) {
    MozaicBand band;
    band.planes.stride = rows.stride;
    band.planes.width = rows.width;
    band.planes.height = cellRows;
    band.planes.source = rows.source;
    band.planes.sourceOpacity = rows.sourceOpacity;
    band.planes.coverage = rows.coverage;
    band.planes.result = rows.result;
    band.planes.resultOpacity = rows.resultOpacity;
    // May be null, in which case the band routines draw every cell.
    band.columnFlags = rows.active;
    band.workTop = work.top;
    band.workBottom = work.bottom;
    band.bandTop = rows.y - work.top;
    processBand(band);
    return true;
}

int32_t FilterMozaics::bandIndex(const MozaicBand& band, int32_t rows) const {
    // Taken from the band's position rather than from bandCounter, so the alternation of rows
    // depends only on where the band lies in the work rectangle.
    return rows > 0 ? band.bandTop / rows : 0;
}

void FilterMozaics::processBand(const MozaicBand& band) {
    switch (shapeKind) {
        case kMozaicSquare:
            squareBand(band);
            break;
        case kMozaicHexagon:
            hexagonBand(band);
            break;
        case kMozaicPolygon:
        case kMozaicGradation:
            mapBand(band);
            break;
        default:
            triangleBand(band);
            break;
    }
    // Raised after drawing, so the first band sees 0.
    ++bandCounter;
}

void FilterMozaics::paintFootprints(const SurfacePlanes& p, const FootprintTest& test) {
    // All averages are gathered before the first cell is painted. They are looked up by the cell's
    // index, so footprintCells must keep its order between the two loops. The test is asked again
    // for each channel and sees the result planes as the earlier paints left them.
    footprintAverages.reset(p.channels());
    for (const FootprintCell& cell : footprintCells)
        footprintAverages.gather(p, footprints[cell.shape], cell.x, cell.y);
    for (int32_t ch = 0; ch < p.channels(); ++ch)
        for (size_t i = 0; i < footprintCells.size(); ++i) {
            const FootprintCell& cell = footprintCells[i];
            mozPaintFootprint(p, footprints[cell.shape], cell.x, cell.y, ch, footprintAverages, i,
                              test(cell));
        }
}

void FilterMozaics::squareBand(const MozaicBand& band) {
    const SurfacePlanes& p = band.planes;
    const int32_t c = std::max(cellWidth, 1), n = std::max(cellSize, 1);
    // With the phase flag, odd bands start half a cell to the left like brickwork: for c = 10 the
    // cells begin at -5, 5, 15.
    const bool shifted = (shapeVariant & kMozaicPhaseFlag) && bandIndex(band, n) % 2 == 1;
    const int32_t x0 = shifted ? -(c / 2) : 0;
    MozFootprint& block = footprints[0];
    block.clear();
    for (int32_t r = 0; r < n; ++r) block.add({r, 0, c - 1});
    footprintCells.clear();
    for (int32_t x = x0; x < p.width; x += c)
        if (!band.columnFlags || band.columnFlags[x] != 0) footprintCells.push_back({x, 0, 0});
    paintFootprints(p, [](const FootprintCell&) { return uint16_t{0}; });
}

void FilterMozaics::triangleBand(const MozaicBand& band) {
    const SurfacePlanes& p = band.planes;
    const int32_t n = std::max(cellSize, 1);
    // Variant bits of 3 fall back to variant 0, which has the same pitch n that mozTrianglePitch
    // gives for 3.
    const int32_t variant = (shapeVariant & 3) == 3 ? 0 : shapeVariant & 3;
    const int32_t pitch = mozTrianglePitch(variant, n);
    const bool phase = (shapeVariant & kMozaicPhaseFlag) != 0;
    // The first triangle of a band points up, so starting one pitch earlier swaps up and down
    // against the band above. Here the phase flag turns the alternation off, the reverse of its
    // effect on squares.
    const int32_t x0 = !phase && bandIndex(band, n) % 2 == 1 ? -2 * pitch : -pitch;
    // Footprint 0 points up, 1 down; variants 1 and 2 halve the first pixel of some rows.
    for (size_t shape = 0; shape < 2; ++shape) {
        const bool upward = shape == 0;
        MozFootprint& f = footprints[shape];
        f.clear();
        for (int32_t r = 0; r < n; ++r) {
            const auto row = mozaicTriangleRow(variant, n, upward, r);
            const bool half = variant == 2 || (variant == 1 && (upward ? r : n - 1 - r) % 2 == 0);
            f.add({r, row[0], row[1]}, half ? MozFootprint::kHalfFirst : 0);
        }
    }
    footprintCells.clear();
    bool upward = true;
    for (int32_t s = x0; s < p.width; s += pitch, upward = !upward) {
        // A triangle spans about two pitches, so it is skipped only when the flags at its start
        // and one pitch on are both 0.
        if (band.columnFlags && band.columnFlags[s] == 0 && band.columnFlags[s + pitch] == 0)
            continue;
        footprintCells.push_back({s, 0, upward ? 0u : 1u});
    }
    paintFootprints(p, [&](const FootprintCell& cell) {
        // The probed pixel lies in row 0. That row is the tip of an upward triangle, starting at
        // column pitch - 1, and variant 1 probes one column left of it; a downward triangle has
        // its wide edge there and is probed at its first column.
        const int32_t column = cell.shape == 0 ? cell.x + pitch - (variant == 1 ? 2 : 1) : cell.x;
        return p.resultOpacity[p.index(column, 0)];
    });
}

void FilterMozaics::hexagonBand(const MozaicBand& band) {
    const SurfacePlanes& p = band.planes;
    const int32_t n = std::max(cellSize, 1);
    // b is the width and height of a hexagon, e half of that, and lattice the distance between
    // rows of hexagons. lattice is b - n, so the n slanted rows of one hexagon interlock with
    // those of the next: n = 3 gives 10, 5 and 7.
    const int32_t b = 4 * n - 2, e = 2 * n - 1, lattice = 3 * n - 2;
    // True when the work's last row falls within this band. With 14 rows a band and 21 rows of
    // work, 20 < 14 fails for band 0 and 20 < 28 holds for band 1.
    const bool last =
        int64_t{band.workBottom} - band.workTop < int64_t{2} * lattice * (bandCounter + 1);
    // Footprint 0 is a main hexagon, 1 one in between; they differ in the halved ends.
    for (size_t shape = 0; shape < 2; ++shape) {
        const bool between = shape == 1;
        MozFootprint& f = footprints[shape];
        f.clear();
        for (int32_t j = 0; j < b; ++j) {
            // Counts rows from the nearer tip, so top and bottom widen alike: for n = 3 the rows
            // are {4, 5}, {2, 7}, {0, 9}. Rows between the slanted parts use the full width and
            // ignore k.
            const int32_t k = j < n ? j : b - 1 - j;
            const bool pointed = j < n || j >= b - n;
            uint8_t half = 0;
            if (j < n)
                half = between ? MozFootprint::kHalfFirst | MozFootprint::kHalfLast
                               : MozFootprint::kHalfFirst;
            else if (between && j >= b - n)
                half = MozFootprint::kHalfFirst;
            f.add(pointed ? MozSpan{j, e - 1 - 2 * k, e + 2 * k} : MozSpan{j, 0, b - 1}, half);
        }
    }
    footprintCells.clear();
    for (int32_t x = -e; x < p.width; x += b) {
        if (band.columnFlags && band.columnFlags[x] == 0 && band.columnFlags[x + b] == 0) continue;
        footprintCells.push_back({x, 0, 0});
        footprintCells.push_back({x + e, -lattice, 1});
        // The hexagons below are normally painted by the next band, where the same cells lie at
        // -lattice. The last band has no successor and must add them itself.
        if (last) footprintCells.push_back({x + e, lattice, 1});
    }
    const bool first = bandCounter == 0;
    paintFootprints(p, [&](const FootprintCell& cell) {
        return p.resultOpacity[p.index(cell.x, first ? cell.y + b : cell.y)];
    });
}

void FilterMozaics::mapBand(const MozaicBand& band) {
    const SurfacePlanes& p = band.planes;
    const bool seven = shapeKind == kMozaicPolygon && cellWidth == 7;
    if (!seven) {
        // The first band marks all rows of the cell height; later bands begin at pitchY and leave
        // the rows above as they are.
        for (int32_t r = bandCounter == 0 ? 0 : pitchY; r < scaledHeight; ++r)
            std::fill_n(p.resultOpacity + p.index(0, r), p.stride, kMozaicSeamMarker);
    }
    // Cells wholly beyond the margins would only read outside the buffers.
    const int32_t firstX = pitchX > scaledWidth + 1 ? 0 : -pitchX;
    bandCells.clear();
    // When pitch and cell height differ, cells starting above the work can reach into it. Only the
    // first band needs them, since later bands follow one that has already painted the row above.
    // Rows starting higher than the top margin of scaledHeight are left out.
    if (bandCounter == 0 && pitchY != scaledHeight) {
        for (int32_t step = 1; step <= (seven ? 2 : 1); ++step) {
            const int32_t y = -step * pitchY;
            if (y < -scaledHeight) continue;
            for (int32_t x = firstX; x < p.width; x += pitchX) bandCells.push_back({x, y});
        }
    }
    for (int32_t x = firstX; x < p.width; x += pitchX)
        if (!band.columnFlags || band.columnFlags[x] != 0) bandCells.push_back({x, 0});
    // A layer of fewer than three channels closes the seams' opacity on its last channel.
    mapCells.paintBand(p, bandCells, std::min(2, p.channels() - 1));
}
