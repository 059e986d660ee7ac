#pragma once
// The mosaic engine: flat-coloured cells (squares, three kinds of triangles, hexagons, and the
// polygon and gradation cells of the shape files), each painted with the average colour and
// opacity of the pixels it covers. It works band by band on the buffered base; the margins let
// a cell reach above, below and beside its band.

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/filter/buffered/filter_buff.h"
#include "filters/surface/mozaic_footprint.h"
#include "filters/surface/mozaic_map_cells.h"
#include "filters/surface/mozaic_shape.h"
#include "filters/surface/thorn_kernel.h"

enum MozaicShapeKind : int32_t {
    kMozaicTriangle = 0,
    kMozaicSquare = 1,
    kMozaicHexagon = 2,
    kMozaicPolygon = 3,
    kMozaicGradation = 4,
};

inline constexpr int32_t kMozaicPhaseFlag = 0x4000;

// Columns (first, last) of row r of a triangle cell relative to its start, for variants 0..2.
std::array<int32_t, 2> mozaicTriangleRow(int32_t variant, int32_t n, bool upward, int32_t r);
// The distance between triangle cells of a variant.
int32_t mozaicTrianglePitch(int32_t variant, int32_t n);

// One band as the engine sees it: planes at the band's first point (its width the band's), a
// flag per column (readable in the left and right margins), and the work region's rows.
struct MozaicBand {
    SurfacePlanes planes;
    const uint8_t* columnFlags = nullptr;
    int32_t workTop = 0;
    int32_t workBottom = 0;
    int32_t bandTop = 0;  // the band's first row, in the work region's coordinates
};

class FilterMozaics : public JQ::Pinsel::FilterBuff {
  public:
    int32_t shapeKind = kMozaicPolygon;
    int32_t cellWidth = 1;
    int32_t cellSize = 31;
    int32_t shapeVariant = 0;
    int32_t cellPitch = 0;
    int32_t cellRows = 0;
    int32_t bandCounter = 0;
    int32_t scaledWidth = 0, scaledHeight = 0;
    int32_t pitchX = 0, pitchY = 0;
    int32_t mapWidth = 0, mapHeight = 0;
    float mapStepX = 0, mapStepY = 0;
    int32_t mapFixStepX = 0, mapFixStepY = 0;
    int32_t mapEnlarged = 0;
    std::vector<uint8_t> cellMap;   // region numbers of the loaded map
    std::vector<int8_t> cellShade;  // its shades (all 0 for polygon cells)

    FilterMozaics() : FilterBuff(0, 0) {}
    const char* displayName() override;
    // Loads the shape of the polygon and gradation kinds, answers the band layout and restarts
    // the band count.
    void margins(JQ::Pinsel::FilterMargins& m) override;
    bool processRows(JQ::Pinsel::Engine&, const ::BoundRect& work,
                     const JQ::Pinsel::FilterRows& rows) override;

    // Puts a loaded map in place and scales it to cellSize (tests hand in their own maps).
    void useShape(const MozShape& shape);
    // One band: every channel's cells, then the band count.
    void processBand(const MozaicBand& band);

  private:
    void squareBand(const MozaicBand& band);
    void triangleBand(const MozaicBand& band);
    void hexagonBand(const MozaicBand& band);
    void mapBand(const MozaicBand& band);
    // A square, triangle or hexagon cell of the band: its origin and footprint.
    struct FootprintCell {
        int32_t x, y;
        uint32_t shape;
    };
    // The destination opacity a cell reads before painting a channel: halved ends mix colour
    // only where it is not 0.
    using FootprintTest = std::function<uint16_t(const FootprintCell&)>;
    // Sums the band's footprint cells on every channel, then paints them channel by channel.
    void paintFootprints(const SurfacePlanes& p, const FootprintTest& test);
    int32_t bandIndex(const MozaicBand& band, int32_t rows) const;

    // The square, triangle and hexagon bands' footprints, cells and averages.
    std::array<MozFootprint, 2> footprints;
    std::vector<FootprintCell> footprintCells;
    MozFootprintAverages footprintAverages;
    // The scaled map's cells, and the band's cells by origin in painting order.
    MozMapCells mapCells;
    std::vector<std::array<int32_t, 2>> bandCells;
};

class FilterMozaicWithData : public FilterMozaics {};
